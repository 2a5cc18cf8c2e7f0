#pragma once
// Object templates: a name and a builder that fills a fresh root. Clones are named name + "(Clone)".
#include <functional>
#include <memory>
#include <string>

namespace platform {

class SceneObject;

struct ObjectTemplate {
  std::string name;
  // Fills `root` (already named) with components and children. Runs with callbacks held back.
  std::function<void(SceneObject& root)> build;
};

using TemplateRef = std::shared_ptr<const ObjectTemplate>;

inline TemplateRef make_template(std::string name, std::function<void(SceneObject&)> build) {
  return std::make_shared<const ObjectTemplate>(ObjectTemplate{std::move(name), std::move(build)});
}

}  // namespace platform
