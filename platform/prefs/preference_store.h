#pragma once
// The device's preference store: string keys to int, float or string values.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

namespace platform {

class Log;

using PrefValue = std::variant<int, float, std::string>;

enum class PrefType { Int = 0, Float = 1, String = 2 };

// One hash for a std::string and a string_view, so a read by string_view builds no string.
// Not noexcept on purpose: libstdc++ then keeps each key's hash in its node, and a look-up
// compares hashes before it compares strings.
struct PrefKeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  // A key stored with another type reads as the default. Flags are polled every frame: a read
  // is one hash look-up and allocates nothing (a string read copies its value out).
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
  std::size_t size() const { return values_.size(); }
  // Every key in key order, for listing: a copy, so it stays as it was while the store changes.
  std::map<std::string, PrefValue, std::less<>> all() const;

  // Writes what changed since the last flush. The runtime calls it at the end of every frame
  // and at quit; a store in memory has nothing to write.
  virtual bool flush() { return true; }
  // Folds a backing store's journal into its file; the runtime calls it where a pause is
  // expected anyway (a scene change, quit).
  virtual void checkpoint() {}
  // The same fold, started where the caller must not wait for it (the runtime's scene change);
  // a store that cannot fold aside folds at once.
  virtual void start_checkpoint() { checkpoint(); }
  // Where a backing store writes its error lines; the runtime hands over its own log.
  virtual void attach_log(Log& /*log*/) {}
  // True when something changed since the last flush.
  bool dirty() const { return !changed_.empty(); }

 protected:
  // Keys changed since the last flush; a key missing from values_ was deleted. Each with
  // whether it was absent when first changed, so absent from a backing file too (unless the
  // file holds a row the store could not read): the flush then inserts it first.
  std::unordered_map<std::string, bool, PrefKeyHash, std::equal_to<>> changed_;
  std::unordered_map<std::string, PrefValue, PrefKeyHash, std::equal_to<>> values_;
  // The changed keys in key order, the order in which a flush writes them.
  using Change = std::pair<const std::string, bool>;
  std::vector<const Change*> sorted_changes() const;
  // Called by a backing store that loads its values at open.
  void load_value(std::string key, PrefValue value) { values_.insert_or_assign(std::move(key), std::move(value)); }
  // Key by key: clear() also zeroes every bucket, and the set keeps the buckets of its largest
  // flush, so a frame of a few changes would pay for the biggest one every time.
  void clear_changes() {
    for (auto it = changed_.begin(); it != changed_.end();) it = changed_.erase(it);
  }

 private:
  bool put(std::string_view key, PrefValue value);
};

// A store that lives in memory only: the default for tests.
class MemoryPreferenceStore final : public PreferenceStore {};

std::string_view to_string(PrefType type);
PrefType type_of(const PrefValue& value);

}  // namespace platform
