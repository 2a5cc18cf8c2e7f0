#pragma once
// Materials are shared: every renderer (and every clone of a model) that uses one holds the
// same object, so a colour set through one user is seen by all of them.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/color.h"

namespace platform {

class Material {
 public:
  explicit Material(std::string name_ = {}, Color color_ = Color::white()) : name(std::move(name_)), color(color_) {}

  std::string name;
  Color color = Color::white();  // the main colour

  // Named float properties ("_Metallic", "_Glossiness"); a missing one reads 0.
  void set_float(std::string_view property, float value);
  float get_float(std::string_view property) const;
  bool has_float(std::string_view property) const;

 private:
  std::map<std::string, float, std::less<>> floats_;
};

using MaterialRef = std::shared_ptr<Material>;

inline MaterialRef make_material(std::string name, Color color = Color::white()) {
  return std::make_shared<Material>(std::move(name), color);
}

}  // namespace platform
