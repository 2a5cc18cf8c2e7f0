/*
 * Keeps the values in one hash map and, beside it, a record of the keys touched since the last
 * flush. The getters go through find(); put() and delete_key() change both maps together, so a
 * backing store's flush can work from changed_ alone.
 */
#include "platform/prefs/preference_store.h"

#include <algorithm>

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

std::map<std::string, PrefValue, std::less<>> PreferenceStore::all() const {
  return {values_.begin(), values_.end()};
}

std::vector<const PreferenceStore::Change*> PreferenceStore::sorted_changes() const {
  std::vector<const Change*> keys;
  keys.reserve(changed_.size());
  // The pointers lead into changed_ itself, so they hold only until those entries are erased.
  for (const Change& change : changed_) keys.push_back(&change);
  std::sort(keys.begin(), keys.end(), [](const Change* a, const Change* b) { return a->first < b->first; });
  return keys;
}

bool PreferenceStore::put(std::string_view key, PrefValue value) {
  auto it = values_.find(key);
  const bool absent = it == values_.end();
  if (!absent) {
    // An equal value leaves nothing to flush. The type counts too: int 1 over float 1.0 is a
    // change.
    if (it->second == value) return true;
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
  // The first record stands: a stored key deleted and then set again keeps false, since the
  // backing file still has its row.
  if (changed_.find(key) == changed_.end()) changed_.emplace(key, absent);
  return true;
}

bool PreferenceStore::delete_key(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return true;
  values_.erase(it);
  if (changed_.find(key) == changed_.end()) changed_.emplace(key, false);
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

// Relies on PrefValue listing its types in PrefType's numeric order; reordering either one would
// mislabel values.
PrefType type_of(const PrefValue& value) { return static_cast<PrefType>(value.index()); }

}  // namespace platform
