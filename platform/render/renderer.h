#pragma once
// Renderers as recorded state: which materials an object is drawn with, and where.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/vec.h"
#include "platform/render/bounds.h"
#include "platform/render/material.h"
#include "platform/ui/sprite.h"

namespace platform {

class Renderer : public Component {
 public:
  // The model's extent in its object's local space (a 1 m cube unless the model says).
  Bounds local_bounds{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};

  // The first material slot. Materials are shared, never copied (see material.h).
  MaterialRef material() const { return materials_.empty() ? nullptr : materials_.front(); }
  void set_material(MaterialRef m);
  const std::vector<MaterialRef>& materials() const { return materials_; }
  void set_materials(std::vector<MaterialRef> m) { materials_ = std::move(m); }

  // World-space box around the local bounds as the object's transform places them.
  Bounds bounds() const;
  // Drawn: enabled on an active object.
  bool is_visible() const { return is_active_and_enabled(); }

  std::string class_name() const override { return "Renderer"; }

 protected:
  virtual Bounds model_bounds() const { return local_bounds; }

 private:
  std::vector<MaterialRef> materials_;
};

class SpriteRenderer : public Renderer {
 public:
  SpriteRef sprite;
  Vec2 size{1, 1};  // the sprite's width and height in metres at scale 1, centred on the object
  Color color = Color::white();

  std::string class_name() const override { return "SpriteRenderer"; }

 protected:
  Bounds model_bounds() const override { return {{0, 0, 0}, {size.x * 0.5f, size.y * 0.5f, 0}}; }
};

// Play and stop as recorded state. Like the engine's, it plays when enabled if play_on_awake.
class ParticleSystem : public Component {
 public:
  bool play_on_awake = true;

  void play() { playing_ = true; ++plays_; }
  void stop() { playing_ = false; }
  bool is_playing() const { return playing_ && is_active_and_enabled(); }
  int play_count() const { return plays_; }

  std::string class_name() const override { return "ParticleSystem"; }

 protected:
  void on_enable() override {
    if (play_on_awake) play();
  }
  void on_disable() override { playing_ = false; }

 private:
  bool playing_ = false;
  int plays_ = 0;
};

}  // namespace platform
