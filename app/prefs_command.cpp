/*
 * Lists, prints, sets and deletes preferences for the command line, returning 0 on success and 1
 * on a problem. Setting goes through store_pref, which checks the text and writes it into the
 * store but does not flush. The set and delete commands flush afterwards and count a failed flush
 * as a failed command, so a status of 0 from them means that the flush succeeded too.
 */
#include "app/prefs_command.h"

#include <ostream>
#include <variant>

#include <fmt/format.h>

#include "app/script.h"
#include "platform/prefs/preference_store.h"

namespace cargame {

// A missing key gives an empty text, just as a stored empty string does, so a caller that must
// tell them apart has to look the key up first, as prefs_get does.
std::string format_pref_value(const platform::PreferenceStore& store, std::string_view key) {
  const platform::PrefValue* v = store.find(key);
  if (v == nullptr) return {};
  if (const int* i = std::get_if<int>(v)) return fmt::format("{}", *i);
  if (const float* f = std::get_if<float>(v)) return fmt::format("{}", *f);
  return std::get<std::string>(*v);
}

int prefs_list(const platform::PreferenceStore& store, std::ostream& out) {
  for (const auto& [key, value] : store.all())
    out << fmt::format("{}  {}  {}\n", key, platform::to_string(platform::type_of(value)), format_pref_value(store, key));
  return 0;
}

int prefs_get(const platform::PreferenceStore& store, std::string_view key, std::ostream& out, std::ostream& err) {
  if (!store.has_key(key)) {
    err << fmt::format("no preference {}\n", quoted(key));
    return 1;
  }
  out << format_pref_value(store, key) << "\n";
  return 0;
}

// Also serves the script's `pref` line. An unknown type or a value that does not parse returns
// before any setter is called, leaving the store as it was.
std::string store_pref(platform::PreferenceStore& store, std::string_view key, std::string_view type,
                       std::string_view value) {
  if (key.empty()) return "the key is empty";
  bool written = false;
  if (type == "int") {
    auto v = parse_int(value);
    if (!v) return fmt::format("expected an int, found {}", quoted(value));
    written = store.set_int(key, *v);
  } else if (type == "float") {
    auto v = parse_float(value);
    if (!v) return fmt::format("expected a float, found {}", quoted(value));
    written = store.set_float(key, *v);
  } else if (type == "string") {
    written = store.set_string(key, value);
  } else {
    return fmt::format("expected int|float|string, found {}", quoted(type));
  }
  return written ? std::string() : fmt::format("could not store {}", quoted(key));
}

int prefs_set(platform::PreferenceStore& store, std::string_view key, std::string_view type, std::string_view value,
              std::ostream& err) {
  if (auto problem = store_pref(store, key, type, value); !problem.empty()) {
    err << problem << "\n";
    return 1;
  }
  if (!store.flush()) {
    err << "the preference store could not be saved\n";
    return 1;
  }
  return 0;
}

int prefs_delete(platform::PreferenceStore& store, std::string_view key, std::ostream& err) {
  if (!store.has_key(key)) {
    err << fmt::format("no preference {}\n", quoted(key));
    return 1;
  }
  // A failed delete skips the flush, and both failures give the same message.
  if (!store.delete_key(key) || !store.flush()) {
    err << "the preference store could not be saved\n";
    return 1;
  }
  return 0;
}

}  // namespace cargame
