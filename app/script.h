#pragma once
// Play scripts: one command a line, `#` starts a comment, texts with spaces in double quotes.
// The parser checks each line's form completely, so a script with a typo is refused before
// anything runs; what a line does is the runner's business.
#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cargame {

struct ScriptLine {
  int number = 0;
  std::string source;             // the line without its comment, trimmed
  std::string verb;               // "wait", "tap", "expect", ...
  std::vector<std::string> args;  // the words after the verb, quotes removed
};

struct ParseResult {
  std::optional<ScriptLine> line;  // empty for a blank or comment-only line
  std::string error;               // set when the line is malformed
  bool ok() const { return error.empty(); }
};

// What a script can mean: no wait or run of frames past a day of game time (at 60 frames a
// second for `frames`), and no line longer than a screen of text.
inline constexpr double kMaxWaitSeconds = 86400;
inline constexpr int kMaxFrames = 86400 * 60;
inline constexpr std::size_t kMaxLineBytes = 4096;

enum class LineRead { Line, End, TooLong };
// One line without its newline. Stops after kMaxLineBytes, so input that never ends a line
// (a device, a binary file) is refused at once instead of filling the memory.
LineRead read_line(std::istream& in, std::string& line);
// "line N: longer than 4096 bytes".
std::string too_long_message(int number);

// Splits a line into words. False (with `error`) for an unterminated or misplaced quote.
bool split_words(std::string_view text, std::vector<std::string>& words, std::string& error);

ParseResult parse_line(std::string_view text, int number);

// Every line of a script; false at the first malformed one, with its message in `error`, so
// reading stops there. `raw` (when given) receives the lines as read.
bool parse_script(std::istream& in, std::vector<ScriptLine>& lines, std::string& error,
                  std::vector<std::string>* raw = nullptr);

// "line N: SOURCE: MESSAGE", the form of every script error and failed expectation.
std::string line_message(const ScriptLine& line, std::string_view message);

// ---- Words ------------------------------------------------------------------------------------
// Invariant culture; the whole word must be the number.
std::optional<double> parse_number(std::string_view word);
std::optional<float> parse_float(std::string_view word);
std::optional<int> parse_int(std::string_view word);
// A word is shown back quoted when it is not a plain word.
std::string quoted(std::string_view word);

// The axes that `hold` can set.
bool is_known_axis(std::string_view name);

}  // namespace cargame
