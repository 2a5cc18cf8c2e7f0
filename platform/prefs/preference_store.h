#pragma once
// The device's preference store: string keys to int, float or string values.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class Log;

using PrefValue = std::variant<int, float, std::string>;

enum class PrefType { Int = 0, Float = 1, String = 2 };

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  // A key stored with another type reads as the default.
  int get_int(std::string_view key, int def = 0) const;
  float get_float(std::string_view key, float def = 0.0f) const;
  std::string get_string(std::string_view key, std::string_view def = {}) const;
  // True for a key of any type.
  bool has_key(std::string_view key) const;

  // A write replaces any earlier value of any type. False when the write failed.
  bool set_int(std::string_view key, int value) { return put(key, value); }
  bool set_float(std::string_view key, float value) { return put(key, value); }
  bool set_string(std::string_view key, std::string_view value) { return put(key, std::string(value)); }
  bool delete_key(std::string_view key);

  const PrefValue* find(std::string_view key) const;
  // Every key in key order, for listing.
  const std::map<std::string, PrefValue, std::less<>>& all() const { return values_; }

  // Writes what changed since the last flush. The runtime calls it at the end of every frame
  // and at quit; a store in memory has nothing to write.
  virtual bool flush() { return true; }
  // Where a backing store writes its error lines; the runtime hands over its own log.
  virtual void attach_log(Log& /*log*/) {}
  // True when something changed since the last flush.
  bool dirty() const { return !changed_.empty(); }

 protected:
  // Keys changed since the last flush; a key missing from values_ was deleted.
  std::set<std::string, std::less<>> changed_;
  std::map<std::string, PrefValue, std::less<>> values_;
  // Called by a backing store that loads its values at open.
  void load_value(std::string key, PrefValue value) { values_[std::move(key)] = std::move(value); }
  void clear_changes() { changed_.clear(); }

 private:
  bool put(std::string_view key, PrefValue value);
};

// A store that lives in memory only: the default for tests.
class MemoryPreferenceStore final : public PreferenceStore {};

std::string_view to_string(PrefType type);
PrefType type_of(const PrefValue& value);

}  // namespace platform
