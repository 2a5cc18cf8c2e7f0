/*
 * Checks the script parser at two levels: parse_line on single lines, and parse_script on whole
 * streams. One table pairs accepted lines with the verb and words they must split into, the other
 * pairs refused lines with the exact error text, and each row runs as its own test. A result has
 * three outcomes the tests keep apart: a parsed line, success with nothing to run, or an error.
 * The stream tests then cover what a single line cannot show: line numbers, stopping at the first
 * error, and the cap on line length for input that never ends a line.
 */
#include <gtest/gtest.h>

#include <array>
#include <istream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/script.h"

namespace cargame {
namespace {

// One accepted line and its expected split. The args are compared as text, after quotes and
// escapes are resolved, and do not include the verb.
struct Good {
  const char* text;
  std::string verb;  // empty for a line with nothing to run
  std::vector<std::string> args;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Good.
// Without it, a failing row would be shown as a dump of the struct's bytes instead of the script
// line.
void PrintTo(const Good& g, std::ostream* os) { *os << g.text; }

class GoodLines : public ::testing::TestWithParam<Good> {};

TEST_P(GoodLines, ParseIntoVerbAndWords) {
  ParseResult r = parse_line(GetParam().text, 1);
  // Stops the test on a refused line and prints the parser's own message, so the checks below only
  // look at a successful result.
  ASSERT_TRUE(r.ok()) << r.error;
  // A blank or comment-only line is a success without a line: ok() holds, yet the optional is
  // empty. A caller has to test both before using the result.
  if (GetParam().verb.empty()) {
    EXPECT_FALSE(r.line.has_value());
    return;
  }
  // Must be an ASSERT, because the next two lines dereference the optional.
  ASSERT_TRUE(r.line.has_value());
  EXPECT_EQ(r.line->verb, GetParam().verb);
  EXPECT_EQ(r.line->args, GetParam().args);
}

INSTANTIATE_TEST_SUITE_P(
    Script, GoodLines,
    ::testing::Values(Good{"", "", {}}, Good{"   # only a comment", "", {}}, Good{"wait 3", "wait", {"3"}},
                      Good{"  wait 0.5   # half a second", "wait", {"0.5"}}, Good{"frames 0", "frames", {"0"}},
                      Good{"tap Canvas/Mission/Start", "tap", {"Canvas/Mission/Start"}},
                      Good{"tap \"Canvas/Main Menu/Play\"", "tap", {"Canvas/Main Menu/Play"}},
                      Good{"slide Options/Density -2.5e1", "slide", {"Options/Density", "-2.5e1"}},
                      Good{"toggle Options/Smoke off", "toggle", {"Options/Smoke", "off"}},
                      Good{"choose Options/Sky 2", "choose", {"Options/Sky", "2"}},
                      Good{"step Settings/Quality prev", "step", {"Settings/Quality", "prev"}},
                      Good{"type Tuning/TopSpeed \" 250 \"", "type", {"Tuning/TopSpeed", " 250 "}},
                      Good{"type Account/Name \"\"", "type", {"Account/Name", ""}},
                      Good{"color Garage/Paint 1 0.5 0", "color", {"Garage/Paint", "1", "0.5", "0"}},
                      Good{"color Garage/Paint 0 0 1 0.5", "color", {"Garage/Paint", "0", "0", "1", "0.5"}},
                      Good{"type Account/Name \"say \\\"hi\\\" \\\\o/\"", "type", {"Account/Name", "say \"hi\" \\o/"}},
                      Good{"hold \"Mouse X\" -1", "hold", {"Mouse X", "-1"}},
                      Good{"hold Vertical +1", "hold", {"Vertical", "+1"}},
                      Good{"key Space", "key", {"Space"}},
                      Good{"touch 0 down 100 200 2", "touch", {"0", "down", "100", "200", "2"}},
                      Good{"touch 1 move 10.5 20", "touch", {"1", "move", "10.5", "20"}},
                      Good{"touch 1 up", "touch", {"1", "up"}},
                      Good{"touch Canvas/Drag down", "touch", {"Canvas/Drag", "down"}},
                      Good{"touch Canvas/Drag drag 5 -3", "touch", {"Canvas/Drag", "drag", "5", "-3"}},
                      Good{"place Player 1 2 3", "place", {"Player", "1", "2", "3"}},
                      Good{"place Player 1 2 3 90", "place", {"Player", "1", "2", "3", "90"}},
                      Good{"wait 86400", "wait", {"86400"}}, Good{"frames 5184000", "frames", {"5184000"}},
                      Good{"hold Vertical 3.4e38", "hold", {"Vertical", "3.4e38"}},
                      Good{"wait 1\r", "wait", {"1"}},
                      Good{"ads reward", "ads", {"reward"}}, Good{"cloud fail", "cloud", {"fail"}},
                      Good{"date 2024-02-29", "date", {"2024-02-29"}},
                      Good{"pref Sky#1 string \"a # b\"", "pref", {"Sky#1", "string", "a # b"}},
                      Good{"pref fps float 0.05", "pref", {"fps", "float", "0.05"}}, Good{"tree", "tree", {}},
                      Good{"quit", "quit", {}}, Good{"expect pref Trofee >= 10", "expect", {"pref", "Trofee", ">=", "10"}},
                      Good{"expect pref name == \"Ana Maria\"", "expect", {"pref", "name", "==", "Ana Maria"}},
                      Good{"expect pref st1 missing", "expect", {"pref", "st1", "missing"}},
                      Good{"expect scene 1", "expect", {"scene", "1"}},
                      Good{"expect inactive Canvas/Shop", "expect", {"inactive", "Canvas/Shop"}},
                      Good{"expect text Canvas/Coins \"12 trophies\"", "expect", {"text", "Canvas/Coins", "12 trophies"}},
                      Good{"expect log \"failed to load\"", "expect", {"log", "failed to load"}}));

// One refused line and the whole message expected for it, so a change of wording in the parser
// shows up here.
struct Bad {
  const char* text;
  std::string error;
};

// Same purpose as the printer for Good: a failing row is named by its script line.
void PrintTo(const Bad& b, std::ostream* os) { *os << b.text; }

class BadLines : public ::testing::TestWithParam<Bad> {};

TEST_P(BadLines, NameTheLineAndWhatWasFound) {
  ParseResult r = parse_line(GetParam().text, 7);
  // An error and a parsed line exclude each other: a refused line must leave nothing a caller
  // could run.
  EXPECT_FALSE(r.line.has_value());
  EXPECT_EQ(r.error, GetParam().error);
}

// The messages show the order of the checks: the word count comes before the values, and the verb
// is not counted. So "hold Mouse X 1" fails with 3 words, not with a bad axis. Limits are tried
// just past the edge: 86400 s at 60 fps is 5184000 frames, so 5184001 is refused. 1e13 s would be
// 1e19 microseconds, above the 9.2e18 a signed 64-bit count holds, and 1e39 is above the largest
// float, about 3.4e38. Dates follow the calendar: 2023 has no 29 February.
INSTANTIATE_TEST_SUITE_P(
    Script, BadLines,
    ::testing::Values(
        Bad{"jump 3", "line 7: jump 3: unknown command \"jump\""},
        Bad{"wait", "line 7: wait: expected wait SECONDS, found 0 word(s)"},
        Bad{"wait abc", "line 7: wait abc: expected a number of seconds up to 86400 (a day), found \"abc\""},
        Bad{"wait -1", "line 7: wait -1: expected a number of seconds up to 86400 (a day), found \"-1\""},
        Bad{"wait inf", "line 7: wait inf: expected a number of seconds up to 86400 (a day), found \"inf\""},
        Bad{"wait 1,5", "line 7: wait 1,5: expected a number of seconds up to 86400 (a day), found \"1,5\""},
        // Past a day of game time, or a count whose microseconds would overflow.
        Bad{"wait 86400.5", "line 7: wait 86400.5: expected a number of seconds up to 86400 (a day), found \"86400.5\""},
        Bad{"wait 1e13", "line 7: wait 1e13: expected a number of seconds up to 86400 (a day), found \"1e13\""},
        Bad{"wait nan", "line 7: wait nan: expected a number of seconds up to 86400 (a day), found \"nan\""},
        Bad{"frames 5184001",
            "line 7: frames 5184001: expected a number of frames up to 5184000 (a day at 60 fps), found \"5184001\""},
        Bad{"frames 2147483647",
            "line 7: frames 2147483647: expected a number of frames up to 5184000 (a day at 60 fps), found "
            "\"2147483647\""},
        // Numbers that would be infinite as the float they set.
        Bad{"hold Vertical 1e300", "line 7: hold Vertical 1e300: expected an axis value, found \"1e300\""},
        Bad{"place P 1e39 0 0", "line 7: place P 1e39 0 0: expected a coordinate in metres, found \"1e39\""},
        Bad{"slide A -1e39", "line 7: slide A -1e39: expected a slider value, found \"-1e39\""},
        Bad{"touch 0 down 1e39 5", "line 7: touch 0 down 1e39 5: expected a position x in pixels, found \"1e39\""},
        Bad{"frames 2.5", "line 7: frames 2.5: expected a number of frames up to 5184000 (a day at 60 fps), found \"2.5\""},
        Bad{"tap", "line 7: tap: expected tap PATH, found 0 word(s)"},
        Bad{"tap A B", "line 7: tap A B: expected tap PATH, found 2 word(s)"},
        Bad{"slide A fast", "line 7: slide A fast: expected a slider value, found \"fast\""},
        Bad{"toggle A yes", "line 7: toggle A yes: expected on|off, found \"yes\""},
        Bad{"choose A -1", "line 7: choose A -1: expected an option index, found \"-1\""},
        Bad{"step A forward", "line 7: step A forward: expected next|prev, found \"forward\""},
        Bad{"type A", "line 7: type A: expected type PATH TEXT, found 1 word(s)"},
        Bad{"color A 1 0", "line 7: color A 1 0: expected color PATH R G B [A], found 3 word(s)"},
        Bad{"color A 1 0 1.5", "line 7: color A 1 0 1.5: expected a colour component from 0 to 1, found \"1.5\""},
        Bad{"color A 1 0 0 -1", "line 7: color A 1 0 0 -1: expected a colour component from 0 to 1, found \"-1\""},
        Bad{"color A red 0 0", "line 7: color A red 0 0: expected a colour component from 0 to 1, found \"red\""},
        Bad{"hold vertical 1",
            "line 7: hold vertical 1: expected an axis (Horizontal, Vertical, \"Mouse X\"), found \"vertical\""},
        Bad{"hold Mouse X 1", "line 7: hold Mouse X 1: expected hold AXIS VALUE, found 3 word(s)"},
        Bad{"key Enter", "line 7: key Enter: expected Space|Z, found \"Enter\""},
        Bad{"touch 0 down 5", "line 7: touch 0 down 5: expected touch FINGER down X Y [TAPS]"},
        Bad{"touch 0 down 5 5 0", "line 7: touch 0 down 5 5 0: expected a tap count, found \"0\""},
        Bad{"touch -1 up", "line 7: touch -1 up: expected a finger id, found \"-1\""},
        Bad{"touch 0 press", "line 7: touch 0 press: expected down|move|up after the finger, found \"press\""},
        Bad{"touch Canvas/Drag drag 5", "line 7: touch Canvas/Drag drag 5: expected touch PATH drag DX DY"},
        Bad{"touch Canvas/Drag click", "line 7: touch Canvas/Drag click: expected down|up|drag after the path, found \"click\""},
        Bad{"place P 1 2", "line 7: place P 1 2: expected place PATH X Y Z [YAW], found 3 word(s)"},
        Bad{"place P 1 2 z", "line 7: place P 1 2 z: expected a coordinate in metres, found \"z\""},
        Bad{"place P 1 2 3 east", "line 7: place P 1 2 3 east: expected a heading in degrees, found \"east\""},
        Bad{"ads show", "line 7: ads show: expected fill|fail|close|reward, found \"show\""},
        Bad{"cloud", "line 7: cloud: expected cloud ok|fail, found 0 word(s)"},
        Bad{"date 2023-02-29", "line 7: date 2023-02-29: expected a date YYYY-MM-DD, found \"2023-02-29\""},
        Bad{"pref a bool 1", "line 7: pref a bool 1: expected int|float|string, found \"bool\""},
        Bad{"pref a int 1.5", "line 7: pref a int 1.5: expected an int, found \"1.5\""},
        Bad{"pref a int 99999999999", "line 7: pref a int 99999999999: expected an int, found \"99999999999\""},
        Bad{"pref a float x", "line 7: pref a float x: expected a float, found \"x\""},
        Bad{"tree now", "line 7: tree now: expected tree, found 1 word(s)"},
        Bad{"expect", "line 7: expect: expected pref|scene|active|inactive|text|log after expect"},
        Bad{"expect score 1", "line 7: expect score 1: expected pref|scene|active|inactive|text|log after expect, found \"score\""},
        Bad{"expect pref a = 1", "line 7: expect pref a = 1: expected ==|!=|<|<=|>|>=, found \"=\""},
        Bad{"expect pref a ==", "line 7: expect pref a ==: expected expect pref KEY OP VALUE or expect pref KEY missing"},
        Bad{"expect scene menu", "line 7: expect scene menu: expected a build number, found \"menu\""},
        Bad{"expect text A hello world", "line 7: expect text A hello world: expected expect text PATH TEXT"},
        Bad{"expect log \"unclosed", "line 7: expect log \"unclosed: a quoted text is not closed"},
        Bad{"type A \"x\"y", "line 7: type A \"x\"y: a quoted text must be followed by a space"},
        Bad{"type A x\"y\"", "line 7: type A x\"y\": a quote inside a word; quote the whole text"}));

// The length 20 is given by hand: 15 characters of command, the NUL and the 4 of junk. Built from
// the literal alone, the string would end at the NUL and the test would see a valid date.
TEST(ParseLine, RefusesControlCharactersAndCutsLongWordsInItsMessage) {
  // A NUL would end the date early for a C reader, and the line would pass as 2024-02-29.
  EXPECT_EQ(parse_line(std::string("date 2024-02-29\0junk", 20), 3).error,
            "line 3: a control character (byte 0x00) in the line");
  // Quotes do not let a control character through. The message gives the byte as hex and leaves
  // the line out, so the escape sequence is not echoed to a terminal.
  EXPECT_EQ(parse_line("tap \"A\x1b[2J\"", 3).error, "line 3: a control character (byte 0x1b) in the line");
  // Two cuts apply to the message. The quoted line keeps 80 characters, here "wait " (5) plus 75
  // of the x, and the found word keeps 40. The dots for the word stand after its closing quote.
  const std::string word(300, 'x');
  EXPECT_EQ(parse_line("wait " + word, 3).error,
            "line 3: wait " + std::string(75, 'x') + "...: expected a number of seconds up to 86400 (a day), found \"" +
                std::string(40, 'x') + "\"...");
}

// Input that never ends a line, as /dev/zero or a binary file gives.
class Endless : public std::streambuf {
 public:
  // The whole buffer holds one character, so no newline ever turns up as long as fill is not one.
  explicit Endless(char fill) { buf_.fill(fill); }
  // Bytes handed out so far, counted in whole buffers: it grows by 1024 per refill, whether or not
  // the reader uses them all.
  std::size_t served = 0;

 protected:
  // The stream calls this when its read area is used up. Pointing the area at the start of the
  // same buffer serves those bytes again, and end of file is never returned, so a reader that
  // waits for a newline would not come back. to_int_type keeps a character from being taken for
  // the end-of-file value.
  int_type underflow() override {
    served += buf_.size();
    setg(buf_.data(), buf_.data(), buf_.data() + buf_.size());
    return traits_type::to_int_type(buf_[0]);
  }

 private:
  // The stream reads straight from this array through the pointers set in underflow, so it has to
  // live as long as the stream buffer.
  std::array<char, 1024> buf_{};
};

TEST(ParseScript, RefusesALineLongerThanTheCapWithoutReadingTheRest) {
  // The NUL is also a refused control character, yet both fills must give the length error, so the
  // cap is applied first.
  for (char fill : {'\0', 'a'}) {
    Endless source(fill);
    std::istream in(&source);
    std::vector<ScriptLine> lines;
    std::string error;
    EXPECT_FALSE(parse_script(in, lines, error));
    EXPECT_EQ(error, "line 1: longer than 4096 bytes");
    // Eight refills at most, twice the cap named in the message. The slack allows for buffering
    // while still proving that reading stopped soon after the limit.
    EXPECT_LE(source.served, 8192u);
  }
  // The 6 covers the text around the filler: tap, a space and the opening quote make 5, the
  // closing quote 1. The line is then exactly kMaxLineBytes long, which shows that the cap itself
  // is allowed and that the newline does not count towards it.
  std::istringstream fits("tap \"" + std::string(kMaxLineBytes - 6, 'p') + "\"\n");
  std::vector<ScriptLine> lines;
  std::string error;
  EXPECT_TRUE(parse_script(fits, lines, error)) << error;
}

TEST(ParseScript, StopsAtTheFirstBadLineAndCountsEveryLine) {
  // The bad line is the fourth only if the comment and the empty line are counted too, so the
  // number matches what an editor shows.
  std::istringstream in("# demo\nwait 1\n\nwait x\nquit\n");
  std::vector<ScriptLine> lines;
  std::string error;
  EXPECT_FALSE(parse_script(in, lines, error));
  EXPECT_EQ(error, "line 4: wait x: expected a number of seconds up to 86400 (a day), found \"x\"");

  std::istringstream good("# demo\nwait 1\n\nquit # done\n");
  // The size check below must count the second script alone, whatever the failed parse left in the
  // vector.
  lines.clear();
  ASSERT_TRUE(parse_script(good, lines, error));
  // Four lines of text give two entries, as the comment and the empty line produce none.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].number, 4);
  // The source kept with an entry has the comment and the space before it removed.
  EXPECT_EQ(lines[1].source, "quit");
}

}  // namespace
}  // namespace cargame
