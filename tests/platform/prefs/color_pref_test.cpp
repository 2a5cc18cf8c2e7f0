/*
 * Feeds stored preference text to read_color and compares the colour and the log with what each
 * row expects, then writes colours and reads them back. Text holding four or more floats gives the
 * colour; text that does not decode, has a bad length or a wrong type byte gives a zero colour and
 * one error line. Three floats also give zero, but without a line. The store lives in memory, so
 * no file is involved.
 */
#include "platform/prefs/color_pref.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/prefs/preference_store.h"

namespace platform {
namespace {

struct StoredText {
  const char* name;
  const char* text;  // null: stored as an int instead of a string
  Color expected;
  const char* error;  // the error line, or null for none
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const StoredText& c, std::ostream* os) { *os << c.name; }

class ColorPreference : public ::testing::TestWithParam<StoredText> {};

TEST_P(ColorPreference, ReadsTheStoredText) {
  const StoredText& c = GetParam();
  MemoryPreferenceStore store;
  Log log;
  if (c.text != nullptr)
    store.set_string("Tico(Clone)_CarColor", c.text);
  else
    store.set_int("Tico(Clone)_CarColor", 5);
  // Must run before the log checks below, since the read is what adds the error line.
  EXPECT_EQ(read_color(store, "Tico(Clone)_CarColor", log), c.expected);
  if (c.error == nullptr) {
    EXPECT_TRUE(log.lines().empty());
  } else {
    // ASSERT leaves the test when the count is wrong, so lines()[0] is not reached on an empty
    // log.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.lines()[0].text, c.error);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ColorPreference,
    ::testing::Values(
        StoredText{"OpaqueRed", "AAAAgD8AAAAAAAAAAAAAgD8=", {1, 0, 0, 1}, nullptr},
        StoredText{"TransparentBlack", "AAAAAAAAAAAAAAAAAAAAAAA=", {0, 0, 0, 0}, nullptr},
        // 13 bytes: three floats only.
        StoredText{"ThreeFloats", "AAAAgD8AAAAAAAAAAA==", {0, 0, 0, 0}, nullptr},
        // 21 bytes: the first four of five floats.
        StoredText{"FiveFloats", "AAAAgD8AAAA/AAAAAAAAgD8AAIA/", {1, 0.5f, 0, 1}, nullptr},
        StoredText{"Empty", "", {0, 0, 0, 0}, "Corrupt preference file for Tico(Clone)_CarColor"},
        StoredText{"WrongLength", "AAAAgD8A", {0, 0, 0, 0}, "Corrupt preference file for Tico(Clone)_CarColor"},
        StoredText{"WrongTypeByte", "AQAAgD8AAAAAAAAAAAAAgD8=", {0, 0, 0, 0},
                   "Tico(Clone)_CarColor is not a Float array"},
        StoredText{"NotBase64", "not base64 at all!!", {0, 0, 0, 0},
                   "Corrupt preference file for Tico(Clone)_CarColor"},
        // Found by fuzzing: the Base64 decoder on its own reads bytes from 0x80 up as letters.
        StoredText{"HighByteInFiveFloats", "AAAAgD8AAAA/AAAA\xd7" "AAAgD8AAIA/", {0, 0, 0, 0},
                   "Corrupt preference file for Tico(Clone)_CarColor"},
        StoredText{"Utf8InOpaqueRed", "AAAA\xc3\xa9" "8AAAAAAAAAAAAAgD8=", {0, 0, 0, 0},
                   "Corrupt preference file for Tico(Clone)_CarColor"},
        StoredText{"NonZeroPaddingBits", "AAAAgD8AAAAAAAAAAAAAgD9=", {0, 0, 0, 0},
                   "Corrupt preference file for Tico(Clone)_CarColor"},
        StoredText{"MissingPadding", "AAAAgD8AAAAAAAAAAAAAgD8", {0, 0, 0, 0},
                   "Corrupt preference file for Tico(Clone)_CarColor"},
        StoredText{"StoredAsInt", nullptr, {0, 0, 0, 0}, "Corrupt preference file for Tico(Clone)_CarColor"}),
    [](const ::testing::TestParamInfo<StoredText>& info) { return std::string(info.param.name); });

TEST(ColorPreferenceWrite, ExactTextAndEveryChannelRoundTrips) {
  MemoryPreferenceStore store;
  Log log;
  store.set_float("k", 3.0f);  // a value of another type is replaced
  ASSERT_TRUE(write_color(store, "k", {1, 0, 0, 1}));
  EXPECT_EQ(store.get_string("k"), "AAAAgD8AAAAAAAAAAAAAgD8=");
  const Color c{0.25f, 0.5f, 0.75f, 0.5f};
  write_color(store, "k", c);
  // One type byte and four 4-byte floats make 17 bytes; Base64 turns each started group of 3 bytes
  // into 4 characters, so 6 groups give 24.
  EXPECT_EQ(store.get_string("k").size(), 24u);
  EXPECT_EQ(read_color(store, "k", log), c);
  // A missing key gives the zero colour silently, whereas an int stored under the key logs an
  // error.
  EXPECT_EQ(read_color(store, "missing", log), Color(0, 0, 0, 0));
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace platform
