#pragma once
// Scenes by build number, and the handle of a background load.
#include <functional>
#include <string>
#include <vector>

namespace platform {

class Runtime;
class SceneObject;

class Scene {
 public:
  Scene(int build_index, std::string name) : build_index_(build_index), name_(std::move(name)) {}
  int build_index() const { return build_index_; }
  const std::string& name() const { return name_; }
  const std::vector<SceneObject*>& roots() const { return roots_; }
  // First root object with this name, or null.
  SceneObject* find_root(std::string_view name) const;

 private:
  friend class Runtime;
  int build_index_;
  std::string name_;
  std::vector<SceneObject*> roots_;
};

// Builds one scene's objects. Objects created with no parent become roots of the new scene.
using SceneBuilder = std::function<void(Runtime&)>;

struct SceneEntry {
  std::string name;
  SceneBuilder build;
};

// A background load: progress climbs to 0.9 while loading; when its turn among the scene
// requests comes the scene activates and the load reports done (progress 1). A refused load
// stays at 0 and never finishes.
class SceneLoadOp {
 public:
  float progress() const { return progress_; }
  bool is_done() const { return done_; }
  bool refused() const { return refused_; }
  int build_index() const { return build_index_; }

 private:
  friend class Runtime;
  int build_index_ = -1;
  int frames_loaded_ = 0;
  float progress_ = 0;
  bool done_ = false;
  bool refused_ = false;
  bool loaded_ = false;  // waiting for its turn to activate
};

}  // namespace platform
