/*
 * Keeps float and bool parameters in two separate maps, so one name can hold a value of each kind;
 * both setters share one insert-or-overwrite helper.
 */
#include "platform/render/animator.h"

namespace platform {

namespace {
template <class Map, class V>
void put(Map& m, std::string_view name, V value) {
  // Searches with the view itself; a std::string is built only for a new name.
  auto it = m.find(name);
  if (it == m.end())
    m.emplace(std::string(name), value);
  else
    it->second = value;
}
}  // namespace

void Animator::set_float(std::string_view name, float value) { put(floats_, name, value); }
void Animator::set_bool(std::string_view name, bool value) { put(bools_, name, value); }

float Animator::get_float(std::string_view name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

bool Animator::get_bool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

}  // namespace platform
