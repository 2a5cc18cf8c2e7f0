/*
 * Renders a runtime's scene objects as text, one line each. The walk starts at the roots of the
 * active scene, then those of the persistent scene, and recurses into children, with every call
 * appending to one shared string. The number and position helpers keep the text compact, so equal
 * rounded values print the same.
 */
#include "app/tree.h"

#include <fmt/format.h>

#include "platform/colorpicker/color_picker.h"
#include "platform/core/runtime.h"
#include "platform/core/text.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/ui/bind.h"
#include "platform/ui/controls.h"
#include "platform/ui/on_screen.h"
#include "platform/ui/pack/saved_widgets.h"

namespace cargame {

namespace {

// The fixed three decimals guarantee a point in finite values, so stripping zeros stops there: 20
// gives "20.000", then "20.", then "20".
std::string format_number(float v) {
  std::string s = fmt::format("{:.3f}", v);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A small negative such as -0.0004 rounds to "-0.000" and is stripped to "-0".
  if (s == "-0") s = "0";
  return s;
}

// A text in double quotes, kept on one line.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char ch : text) {
    // Escaping the backslash as well keeps a typed backslash followed by n distinct from a real
    // line break.
    if (ch == '"' || ch == '\\') out += '\\';
    if (ch == '\n') {
      out += "\\n";
      continue;
    }
    out += ch;
  }
  return out + "\"";
}

// What a player reads on the component, or "" when it shows nothing readable.
std::string shown_by(const platform::Component& c) {
  using namespace platform;
  // The first matching type decides, and its result ends the search even when it is empty, as for
  // an Image without a sprite.
  if (const auto* l = dynamic_cast<const Label*>(&c)) return quoted(l->text);
  if (const auto* f = dynamic_cast<const InputField*>(&c)) return quoted(f->shown_text());
  if (const auto* s = dynamic_cast<const Slider*>(&c)) return "value " + format_number(s->value());
  if (const auto* t = dynamic_cast<const Toggle*>(&c)) return t->is_on() ? "on" : "off";
  if (const auto* d = dynamic_cast<const Dropdown*>(&c)) return fmt::format("index {}", d->value());
  if (const auto* h = dynamic_cast<const SavedSelector*>(&c)) return fmt::format("index {}", h->index());
  if (const auto* w = dynamic_cast<const SavedSwitch*>(&c)) return w->is_on ? "on" : "off";
  if (const auto* i = dynamic_cast<const Image*>(&c)) return i->sprite ? "sprite " + i->sprite->name : "";
  if (const auto* p = dynamic_cast<const ColorPicker*>(&c)) return to_text(p->color());
  if (const auto* o = dynamic_cast<const OnScreen*>(&c)) return o->on_screen();
  // The draw distances that the settings set, in metres.
  if (const auto* cam = dynamic_cast<const Camera*>(&c)) return "far " + format_number(cam->far_clip_plane);
  if (const auto* t = dynamic_cast<const Terrain*>(&c))
    return fmt::format("grass {} trees {}", format_number(t->detail_object_distance), format_number(t->tree_distance));
  return {};
}

void append(const platform::SceneObject& obj, std::string& out) {
  // Returning here drops the whole subtree, since children are reached only through their parent.
  if (obj.destroyed()) return;
  const platform::Vec3 p = obj.transform().position();
  std::string line = fmt::format("{}  {}  {}", obj.path(), obj.active_in_hierarchy() ? "active" : "inactive",
                                 format_position(p.x, p.y, p.z));
  std::string components;
  std::string shown;
  for (const auto& c : obj.components()) {
    if (c->destroyed()) continue;
    components += (components.empty() ? "" : " ") + c->class_name();
    if (const auto* src = dynamic_cast<const platform::HandlerSource*>(c.get())) {
      const auto calls = src->bound_calls();
      // Calls follow their own component's name, so two of them read "Button -> a, b".
      for (std::size_t i = 0; i < calls.size(); ++i) components += (i == 0 ? " -> " : ", ") + calls[i];
    }
    // Collected apart from the class names, so that the readable values follow the complete
    // component list.
    if (std::string s = shown_by(*c); !s.empty()) shown += "  " + s;
  }
  if (!components.empty()) line += "  " + components;
  out += line + shown + "\n";
  // Inactive objects are descended into as well.
  for (std::size_t i = 0; i < obj.child_count(); ++i)
    if (const platform::SceneObject* child = obj.child(i)) append(*child, out);
}

}  // namespace

std::string format_position(float x, float y, float z) {
  return fmt::format("{},{},{}", format_number(x), format_number(y), format_number(z));
}

std::string format_tree(platform::Runtime& rt) {
  std::string out;
  for (const platform::SceneObject* root : rt.active_scene().roots()) append(*root, out);
  for (const platform::SceneObject* root : rt.persistent_scene().roots()) append(*root, out);
  return out;
}

}  // namespace cargame
