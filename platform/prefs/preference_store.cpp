#include "platform/prefs/preference_store.h"

namespace platform {

const PrefValue* PreferenceStore::find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

int PreferenceStore::get_int(std::string_view key, int def) const {
  const PrefValue* v = find(key);
  if (v == nullptr) return def;
  const int* i = std::get_if<int>(v);
  return i != nullptr ? *i : def;
}

float PreferenceStore::get_float(std::string_view key, float def) const {
  const PrefValue* v = find(key);
  if (v == nullptr) return def;
  const float* f = std::get_if<float>(v);
  return f != nullptr ? *f : def;
}

std::string PreferenceStore::get_string(std::string_view key, std::string_view def) const {
  const PrefValue* v = find(key);
  if (v == nullptr) return std::string(def);
  const std::string* s = std::get_if<std::string>(v);
  return s != nullptr ? *s : std::string(def);
}

bool PreferenceStore::has_key(std::string_view key) const { return find(key) != nullptr; }

bool PreferenceStore::put(std::string_view key, PrefValue value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (it->second == value) return true;
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
  changed_.emplace(key);
  return true;
}

bool PreferenceStore::delete_key(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return true;
  values_.erase(it);
  changed_.emplace(key);
  return true;
}

std::string_view to_string(PrefType type) {
  switch (type) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::String: return "string";
  }
  return "int";
}

PrefType type_of(const PrefValue& value) { return static_cast<PrefType>(value.index()); }

}  // namespace platform
