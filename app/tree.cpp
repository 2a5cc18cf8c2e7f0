#include "app/tree.h"

#include <fmt/format.h>

#include "platform/core/runtime.h"
#include "platform/ui/bind.h"

namespace cargame {

namespace {

std::string format_metres(float v) {
  std::string s = fmt::format("{:.3f}", v);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

void append(const platform::SceneObject& obj, std::string& out) {
  if (obj.destroyed()) return;
  const platform::Vec3 p = obj.transform().position();
  std::string line = fmt::format("{}  {}  {}", obj.path(), obj.active_in_hierarchy() ? "active" : "inactive",
                                 format_position(p.x, p.y, p.z));
  std::string components;
  for (const auto& c : obj.components()) {
    if (c->destroyed()) continue;
    components += (components.empty() ? "" : " ") + c->class_name();
    if (const auto* src = dynamic_cast<const platform::HandlerSource*>(c.get())) {
      const auto names = src->bound_handlers();
      for (std::size_t i = 0; i < names.size(); ++i) components += (i == 0 ? " -> " : ", ") + names[i];
    }
  }
  if (!components.empty()) line += "  " + components;
  out += line + "\n";
  for (std::size_t i = 0; i < obj.child_count(); ++i)
    if (const platform::SceneObject* child = obj.child(i)) append(*child, out);
}

}  // namespace

std::string format_position(float x, float y, float z) {
  return fmt::format("{},{},{}", format_metres(x), format_metres(y), format_metres(z));
}

std::string format_tree(platform::Runtime& rt) {
  std::string out;
  for (const platform::SceneObject* root : rt.active_scene().roots()) append(*root, out);
  for (const platform::SceneObject* root : rt.persistent_scene().roots()) append(*root, out);
  return out;
}

}  // namespace cargame
