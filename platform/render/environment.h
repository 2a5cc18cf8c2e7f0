#pragma once
// The scene's look and the device's quality, as recorded state that tests read.
//   RenderSettings    the active scene's sky material (each scene brings its own)
//   QualitySettings   quality level by index, with names, and the shadow mode
//   Terrain           grass (detail) and tree draw distances of one terrain
//   PostProcessVolume post-processing, switched with the component's enabled flag
//   AssetHousekeeping release of unreferenced assets and forced collections, counted
// The target frame rate lives on the Runtime (set_target_frame_rate).
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/service.h"
#include "platform/render/material.h"

namespace platform {

class RenderSettings : public Service {
 public:
  explicit RenderSettings(Runtime& rt) : Service(rt) {}

  MaterialRef skybox() const { return skybox_; }
  void set_skybox(MaterialRef m) { skybox_ = std::move(m); }

  // Render settings belong to a scene: the next one starts without the old sky.
  void before_scene_unload() override { skybox_.reset(); }

 private:
  MaterialRef skybox_;
};

enum class ShadowQuality { Disable = 0, HardOnly = 1, All = 2 };

class QualitySettings : public Service {
 public:
  // Six levels, "Very Low" to "Ultra"; the device starts at "Medium" (2).
  explicit QualitySettings(Runtime& rt);

  const std::vector<std::string>& names() const { return names_; }
  int level_count() const { return static_cast<int>(names_.size()); }
  int level() const { return level_; }
  const std::string& level_name() const { return names_[static_cast<std::size_t>(level_)]; }
  // At once; `apply_expensive_changes` is recorded. An index out of range logs an error
  // and changes nothing. The level brings its own shadow mode.
  bool set_level(int index, bool apply_expensive_changes = true);
  bool last_applied_expensive() const { return last_expensive_; }
  int level_changes() const { return changes_; }

  ShadowQuality shadows() const { return shadows_; }
  void set_shadows(ShadowQuality s) { shadows_ = s; }
  // The game's codes: none 0, hard only 1, all 2; others log an error and change nothing.
  bool set_shadows(int code);
  // The shadow mode a level brings.
  static ShadowQuality level_shadows(int index);

 private:
  std::vector<std::string> names_;
  int level_ = 2;
  ShadowQuality shadows_ = ShadowQuality::HardOnly;
  bool last_expensive_ = false;
  int changes_ = 0;
};

class Terrain : public Component {
 public:
  float detail_object_distance = 80.0f;  // grass, metres
  float tree_distance = 5000.0f;         // metres
  std::string class_name() const override { return "Terrain"; }
};

class PostProcessVolume : public Component {
 public:
  std::string class_name() const override { return "PostProcessVolume"; }
};

class AssetHousekeeping : public Service {
 public:
  explicit AssetHousekeeping(Runtime& rt) : Service(rt) {}

  void unload_unused_assets();
  void collect_garbage();
  int unload_count() const { return unloads_; }
  int collect_count() const { return collects_; }
  // "collect" and "unload", in the order they were asked for.
  const std::vector<std::string>& calls() const { return calls_; }

 private:
  int unloads_ = 0;
  int collects_ = 0;
  std::vector<std::string> calls_;
};

}  // namespace platform
