/*
 * Keeps named floats in an ordered map whose transparent comparison looks up a string_view
 * directly, so a std::string key is built only when a property is first set.
 */
#include "platform/render/material.h"

namespace platform {

void Material::set_float(std::string_view property, float value) {
  auto it = floats_.find(property);
  if (it == floats_.end())
    floats_.emplace(std::string(property), value);
  else
    it->second = value;
}

float Material::get_float(std::string_view property) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.0f : it->second;
}

bool Material::has_float(std::string_view property) const { return floats_.find(property) != floats_.end(); }

}  // namespace platform
