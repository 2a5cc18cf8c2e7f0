/*
 * Turns a colour into Base64 text and back, and keeps that text in a preference store. Writing
 * goes through encode_color to set_string; reading checks the key, fetches the string and hands it
 * to decode_color, where every rejected input ends as the zero colour.
 */
#include "platform/prefs/color_pref.h"

#include <sodium.h>

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/preference_store.h"

namespace platform {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";

void put_float(unsigned char* out, float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, 4);
  // Shifting fixes the byte order whatever the host's: 1.0f, bits 0x3F800000, is written as 00 00
  // 80 3F.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(bits >> (8 * i));
}

float get_float(const unsigned char* in) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(in[i]) << (8 * i);
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

}  // namespace

std::string encode_color(Color c) {
  unsigned char bytes[17] = {0};
  put_float(bytes + 1, c.r);
  put_float(bytes + 5, c.g);
  put_float(bytes + 9, c.b);
  put_float(bytes + 13, c.a);
  // 17 bytes make 24 characters, 25 with the terminating zero.
  char text[32];
  sodium_bin2base64(text, sizeof text, bytes, sizeof bytes, sodium_base64_VARIANT_ORIGINAL);
  return text;
}

Color decode_color(std::string_view text, std::string_view key, Log& log) {
  std::vector<unsigned char> bytes(text.size() / 4 * 3 + 3);
  std::size_t len = 0;
  const char* end = nullptr;
  const int rc = sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &len, &end,
                                   sodium_base64_VARIANT_ORIGINAL);
  // Text that is not Base64 is as damaged as a value of the wrong size. The decoder takes some
  // bytes outside the alphabet (those from 0x80 up) for letters, so the alphabet is checked here.
  if (rc != 0 || end != text.data() + text.size() || text.find_first_not_of(kAlphabet) != std::string_view::npos)
    len = 0;
  // Accepts the type byte plus whole floats: 17 bytes pass (16 % 4 is 0), 16 do not (15 % 4 is 3).
  if (len == 0 || (len - 1) % 4 != 0) {
    log.error("Corrupt preference file for " + std::string(key));
    return {0, 0, 0, 0};
  }
  if (bytes[0] != 0) {
    log.error(std::string(key) + " is not a Float array");
    return {0, 0, 0, 0};
  }
  // Too few floats is no corruption, so nothing is logged; extra floats are ignored.
  if ((len - 1) / 4 < 4) return {0, 0, 0, 0};
  return {get_float(&bytes[1]), get_float(&bytes[5]), get_float(&bytes[9]), get_float(&bytes[13])};
}

bool write_color(PreferenceStore& store, std::string_view key, Color c) {
  return store.set_string(key, encode_color(c));
}

Color read_color(const PreferenceStore& store, std::string_view key, Log& log) {
  // Without this test a missing key would read as empty text and be logged as corrupt, as a key of
  // another type still is.
  if (!store.has_key(key)) return {0, 0, 0, 0};
  return decode_color(store.get_string(key), key, log);
}

}  // namespace platform
