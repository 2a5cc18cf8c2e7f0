// libFuzzer target for the colour preference's reader. Every input is read two ways: as a
// stored text, checked against a strict Base64 decoder of our own, and as 16 bytes of
// channels, which must survive a write and a read bit for bit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/color_pref.h"
#include "platform/prefs/preference_store.h"

using namespace platform;

namespace {

constexpr std::string_view kKey = "Fuzz(Clone)_CarColor";

// Standard alphabet, padding required, no other characters, unused bits zero.
std::optional<std::vector<unsigned char>> strict_base64(std::string_view t) {
  // An empty text passes here and yields no bytes; check_read refuses it afterwards, together with
  // the wrong sizes.
  if (t.size() % 4 != 0) return std::nullopt;
  // At most two padding signs are taken off. A third, or one in the middle, reaches the alphabet
  // test below and is refused.
  std::size_t pad = 0;
  while (pad < 2 && pad < t.size() && t[t.size() - 1 - pad] == '=') ++pad;
  std::vector<unsigned char> out;
  std::uint32_t acc = 0;
  int bits = 0;
  for (std::size_t i = 0; i < t.size() - pad; ++i) {
    const char c = t[i];
    int v;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    else if (c >= '0' && c <= '9') v = c - '0' + 52;
    else if (c == '+') v = 62;
    else if (c == '/') v = 63;
    else return std::nullopt;
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<unsigned char>(acc >> bits));
      // Keeps only the bits not yet written out, so the accumulator never holds more than twelve
      // bits and cannot overflow on long input.
      acc &= (1u << bits) - 1;
    }
  }
  // "AQ==" gives the values 0 and 16: one byte, 1, with four zero bits left. "AR==" gives the same
  // byte but leaves a 1 behind, so it is refused.
  if (acc != 0) return std::nullopt;  // leftover bits must be zero
  return out;
}

float le_float(const unsigned char* p) {
  // Putting the bytes together by shifts gives the same number on any host byte order.
  std::uint32_t bits = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                       static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

// Compares bits rather than values, so a NaN equals itself and -0 differs from 0, which == would
// get wrong both ways.
bool same_bits(Color a, Color b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void check_read(std::string_view text) {
  Log log;
  const Color got = decode_color(text, kKey, log);

  Color want{0, 0, 0, 0};
  std::string error;
  const auto bytes = strict_base64(text);
  // A valid value is one type byte followed by whole four-byte floats, so 17 bytes carry four
  // channels. With 13 bytes there are three floats: no error is expected, yet the colour stays all
  // zero. Floats beyond the fourth are ignored.
  if (!bytes || bytes->empty() || (bytes->size() - 1) % 4 != 0) {
    error = "Corrupt preference file for " + std::string(kKey);
  } else if ((*bytes)[0] != 0) {
    error = std::string(kKey) + " is not a Float array";
  } else if ((bytes->size() - 1) / 4 >= 4) {
    const unsigned char* p = bytes->data() + 1;
    want = {le_float(p), le_float(p + 4), le_float(p + 8), le_float(p + 12)};
  }

  if (!same_bits(got, want)) std::abort();
  // A line must be logged exactly when an error is expected. An abort is how the fuzzer learns of
  // a failed check.
  if (error.empty() != log.lines().empty()) std::abort();
  if (!error.empty() && (log.lines().size() != 1 || log.lines()[0].text != error ||
                         log.lines()[0].level != LogLevel::Error))
    std::abort();
}

void check_round_trip(const std::uint8_t* data, std::size_t size) {
  if (size < 16) return;
  Color c;
  std::memcpy(&c.r, data, 4);
  std::memcpy(&c.g, data + 4, 4);
  std::memcpy(&c.b, data + 8, 4);
  std::memcpy(&c.a, data + 12, 4);
  MemoryPreferenceStore store;
  Log log;
  if (!write_color(store, kKey, c)) std::abort();
  const std::string text = store.get_string(kKey);
  // Type byte and channels make 17 bytes: six Base64 groups, thus 24 characters, the last group
  // padded by one sign.
  if (text.size() != 24 || text.back() != '=') std::abort();
  if (!same_bits(read_color(store, kKey, log), c) || !log.lines().empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  check_read(std::string_view(reinterpret_cast<const char*>(data), size));
  check_round_trip(data, size);
  return 0;
}
