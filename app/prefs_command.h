#pragma once
// `cargame prefs`: reads and changes the preference store as the game sees it.
#include <iosfwd>
#include <string>
#include <string_view>

namespace platform {
class PreferenceStore;
}

namespace cargame {

// A stored value as the commands print it: ints in decimal, floats in their shortest form.
std::string format_pref_value(const platform::PreferenceStore& store, std::string_view key);

// Each returns the exit status; results go to `out`, problems to `err`.
int prefs_list(const platform::PreferenceStore& store, std::ostream& out);
int prefs_get(const platform::PreferenceStore& store, std::string_view key, std::ostream& out, std::ostream& err);
// `type` is int, float or string; the value must parse as that type. Flushes the store.
int prefs_set(platform::PreferenceStore& store, std::string_view key, std::string_view type, std::string_view value,
              std::ostream& err);
int prefs_delete(platform::PreferenceStore& store, std::string_view key, std::ostream& err);

// Stores `value` as `type`; returns the problem, or an empty text.
std::string store_pref(platform::PreferenceStore& store, std::string_view key, std::string_view type,
                       std::string_view value);

}  // namespace cargame
