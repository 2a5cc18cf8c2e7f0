#pragma once
// The colour preference: one colour in one string preference, as the standard Base64 text of
// 17 bytes (type byte 0, then red, green, blue, alpha as little-endian 32-bit floats).
#include <string>
#include <string_view>

#include "platform/math/color.h"

namespace platform {

class Log;
class PreferenceStore;

// Replaces any earlier value of any type; false when the store write fails.
bool write_color(PreferenceStore& store, std::string_view key, Color c);
// Never fails: a missing, short or damaged value reads as (0, 0, 0, 0), damaged ones with an
// error line.
Color read_color(const PreferenceStore& store, std::string_view key, Log& log);

// The stored text of a colour, and its reading, for callers that hold the text themselves.
std::string encode_color(Color c);
Color decode_color(std::string_view text, std::string_view key, Log& log);

}  // namespace platform
