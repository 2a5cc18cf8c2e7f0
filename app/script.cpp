/*
 * Turns the text of a play script into checked lines. read_line takes one bounded line from the
 * stream, parse_line splits it into words with split_words and checks them against the table entry
 * of its verb, and parse_script repeats this up to the first error. The runner's handlers rely on
 * these checks and read their arguments without testing them, so a looser check here needs a
 * matching test there. The word parsers and quoted are shared with the preference commands, so
 * both read and show values alike.
 */
#include "app/script.h"

#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <istream>
#include <limits>
#include <map>
#include <type_traits>

#include <fmt/format.h>

#include "platform/core/clock.h"

// Sections: argument checks · the table of lines · splitting and parsing · words

namespace cargame {

namespace {

// ---- Argument checks --------------------------------------------------------------------------

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

using Args = std::vector<std::string>;
// Returns the problem with a line's arguments, or an empty text when they are well formed.
using Check = std::function<std::string(const Args&)>;

// Long words are shown cut, so a bad line's message stays readable.
constexpr std::size_t kShownBytes = 40;

// The limit counts bytes: a 50-byte word is shown as its first 40 in quotes, followed by "...".
std::string shown(std::string_view word) {
  if (word.size() <= kShownBytes) return quoted(word);
  return quoted(word.substr(0, kShownBytes)) + "...";
}

// Copes with an index past the end, so a message can also say that a word is missing.
std::string found(const Args& a, std::size_t i) { return i < a.size() ? shown(a[i]) : "nothing"; }

// Both limits are inclusive. It has to run before the checks below, which index the arguments
// without looking at their count.
std::string need_count(const Args& a, std::size_t min, std::size_t max, std::string_view form) {
  if (a.size() < min || a.size() > max) return fmt::format("expected {}, found {} word(s)", form, a.size());
  return {};
}

// Every number but a wait's lands in a float: it must be finite as one.
std::string need_number(const Args& a, std::size_t i, std::string_view what) {
  // Handlers parse as double and then cast to float. A word such as 1e39 is a valid double but too
  // large for a float, so it is refused here, before the cast.
  if (!parse_float(a[i])) return fmt::format("expected {}, found {}", what, found(a, i));
  return {};
}

// The range is inclusive and by default starts at 0, so negative numbers are refused unless a
// caller passes a lower `min`.
std::string need_int(const Args& a, std::size_t i, std::string_view what, int min = 0,
                     int max = std::numeric_limits<int>::max()) {
  auto v = parse_int(a[i]);
  if (!v || *v < min || *v > max) return fmt::format("expected {}, found {}", what, found(a, i));
  return {};
}

// Matches the exact spelling, including case. The same list makes the message, as in "expected
// on|off, found "On"".
std::string need_word(const Args& a, std::size_t i, std::initializer_list<std::string_view> words) {
  for (auto w : words)
    if (a[i] == w) return {};
  std::string list;
  for (auto w : words) list += (list.empty() ? "" : "|") + std::string(w);
  return fmt::format("expected {}, found {}", list, found(a, i));
}

// Runs checks in order and keeps the first problem.
std::string first_of(std::initializer_list<std::function<std::string()>> checks) {
  // The checks are passed as functions so that those after the first problem are not run.
  for (const auto& c : checks)
    if (auto e = c(); !e.empty()) return e;
  return {};
}

// Needs the value at type_at + 1, which the caller's word count must ensure. A string takes any
// value; an int, unlike in need_int, may be negative.
std::string check_pref_value(const Args& a, std::size_t type_at) {
  if (auto e = need_word(a, type_at, {"int", "float", "string"}); !e.empty()) return e;
  const std::string& type = a[type_at];
  if (type == "int" && !parse_int(a[type_at + 1])) return fmt::format("expected an int, found {}", found(a, type_at + 1));
  if (type == "float" && !parse_float(a[type_at + 1]))
    return fmt::format("expected a float, found {}", found(a, type_at + 1));
  return {};
}

std::string check_touch(const Args& a) {
  if (a.size() < 2) return "expected FINGER down|move|up ... or PATH down|up|drag ...";
  // An integer makes the first word a finger, so -1 is refused as a finger id instead of being
  // taken for a path.
  if (parse_int(a[0])) {
    if (auto e = need_int(a, 0, "a finger id"); !e.empty()) return e;
    if (a[1] == "down") {
      if (a.size() < 4 || a.size() > 5) return "expected touch FINGER down X Y [TAPS]";
      return first_of({[&] { return need_number(a, 2, "a position x in pixels"); },
                       [&] { return need_number(a, 3, "a position y in pixels"); },
                       [&] { return a.size() == 5 ? need_int(a, 4, "a tap count", 1) : std::string(); }});
    }
    if (a[1] == "move") {
      if (a.size() != 4) return "expected touch FINGER move X Y";
      return first_of({[&] { return need_number(a, 2, "a position x in pixels"); },
                       [&] { return need_number(a, 3, "a position y in pixels"); }});
    }
    if (a[1] == "up") return a.size() == 2 ? std::string() : "expected touch FINGER up";
    return fmt::format("expected down|move|up after the finger, found {}", shown(a[1]));
  }
  if (a[1] == "down" || a[1] == "up") {
    // X and Y come together or not at all: 2 or 4 arguments pass and 3 do not.
    if (a.size() != 2 && a.size() != 4) return fmt::format("expected touch PATH {} [X Y]", a[1]);
    if (a.size() == 4)
      return first_of({[&] { return need_number(a, 2, "a position x in pixels"); },
                       [&] { return need_number(a, 3, "a position y in pixels"); }});
    return {};
  }
  if (a[1] == "drag") {
    if (a.size() != 4) return "expected touch PATH drag DX DY";
    return first_of({[&] { return need_number(a, 2, "a movement x in pixels"); },
                     [&] { return need_number(a, 3, "a movement y in pixels"); }});
  }
  return fmt::format("expected down|up|drag after the path, found {}", shown(a[1]));
}

// Checks the form alone; whether the expectation holds is found when the line runs.
std::string check_expect(const Args& a) {
  if (a.empty()) return "expected pref|scene|active|inactive|text|log after expect";
  const std::string& what = a[0];
  if (what == "pref") {
    if (a.size() == 3 && a[2] == "missing") return {};
    if (a.size() != 4) return "expected expect pref KEY OP VALUE or expect pref KEY missing";
    // The value is not checked against a type here, because that depends on what the key holds
    // when the line runs; compare_pref does it then.
    return need_word(a, 2, {"==", "!=", "<", "<=", ">", ">="});
  }
  if (what == "scene") {
    if (a.size() != 2) return "expected expect scene N";
    return need_int(a, 1, "a build number");
  }
  if (what == "active" || what == "inactive") return a.size() == 2 ? std::string() : fmt::format("expected expect {} PATH", what);
  if (what == "text") return a.size() == 3 ? std::string() : "expected expect text PATH TEXT";
  if (what == "log") return a.size() == 2 ? std::string() : "expected expect log TEXT";
  return fmt::format("expected pref|scene|active|inactive|text|log after expect, found {}", shown(what));
}

// ---- The table of lines ----------------------------------------------------------------------

const std::map<std::string, Check, std::less<>>& checks() {
  // Built once, on the first call. Each check tests the word count first, since what follows reads
  // the arguments by index.
  static const std::map<std::string, Check, std::less<>> table = {
      {"wait",
       [](const Args& a) {
         if (auto e = need_count(a, 1, 1, "wait SECONDS"); !e.empty()) return e;
         // Stays a double, as do_wait uses it. The upper limit also keeps the conversion to whole
         // microseconds in advance_seconds far from overflowing.
         auto v = parse_number(a[0]);
         return v && *v >= 0 && *v <= kMaxWaitSeconds
                    ? std::string()
                    : fmt::format("expected a number of seconds up to {} (a day), found {}", kMaxWaitSeconds, found(a, 0));
       }},
      {"frames",
       [](const Args& a) {
         if (auto e = need_count(a, 1, 1, "frames N"); !e.empty()) return e;
         return need_int(a, 0, fmt::format("a number of frames up to {} (a day at 60 fps)", kMaxFrames), 0, kMaxFrames);
       }},
      {"tap", [](const Args& a) { return need_count(a, 1, 1, "tap PATH"); }},
      {"slide",
       [](const Args& a) {
         if (auto e = need_count(a, 2, 2, "slide PATH VALUE"); !e.empty()) return e;
         return need_number(a, 1, "a slider value");
       }},
      {"toggle",
       [](const Args& a) {
         if (auto e = need_count(a, 2, 2, "toggle PATH on|off"); !e.empty()) return e;
         return need_word(a, 1, {"on", "off"});
       }},
      {"choose",
       [](const Args& a) {
         if (auto e = need_count(a, 2, 2, "choose PATH INDEX"); !e.empty()) return e;
         // Only the lower end is checked; do_choose refuses an index beyond the dropdown's
         // options.
         return need_int(a, 1, "an option index");
       }},
      {"step",
       [](const Args& a) {
         if (auto e = need_count(a, 2, 2, "step PATH next|prev"); !e.empty()) return e;
         return need_word(a, 1, {"next", "prev"});
       }},
      {"type", [](const Args& a) { return need_count(a, 2, 2, "type PATH TEXT"); }},
      {"color",
       [](const Args& a) {
         if (auto e = need_count(a, 4, 5, "color PATH R G B [A]"); !e.empty()) return e;
         // A finger on the picker can only reach colours inside the picker.
         for (std::size_t i = 1; i < a.size(); ++i)
           if (auto v = parse_number(a[i]); !v || *v < 0 || *v > 1)
             return fmt::format("expected a colour component from 0 to 1, found {}", found(a, i));
         return std::string();
       }},
      {"hold",
       [](const Args& a) {
         if (auto e = need_count(a, 2, 2, "hold AXIS VALUE"); !e.empty()) return e;
         // An axis name with a space has to be quoted in the script to arrive as one word.
         if (!is_known_axis(a[0]))
           return fmt::format("expected an axis (Horizontal, Vertical, \"Mouse X\"), found {}", shown(a[0]));
         return need_number(a, 1, "an axis value");
       }},
      {"touch", check_touch},
      {"key",
       [](const Args& a) {
         if (auto e = need_count(a, 1, 1, "key Space|Z"); !e.empty()) return e;
         return need_word(a, 0, {"Space", "Z"});
       }},
      {"place",
       [](const Args& a) {
         if (auto e = need_count(a, 4, 5, "place PATH X Y Z [YAW]"); !e.empty()) return e;
         // Argument 0 is the path, so 1 to 3 are the coordinates and 4 is the optional yaw.
         for (std::size_t i = 1; i < a.size(); ++i)
           if (auto e = need_number(a, i, i == 4 ? "a heading in degrees" : "a coordinate in metres"); !e.empty())
             return e;
         return std::string();
       }},
      {"ads",
       [](const Args& a) {
         if (auto e = need_count(a, 1, 1, "ads fill|fail|close|reward"); !e.empty()) return e;
         return need_word(a, 0, {"fill", "fail", "close", "reward"});
       }},
      {"cloud",
       [](const Args& a) {
         if (auto e = need_count(a, 1, 1, "cloud ok|fail"); !e.empty()) return e;
         return need_word(a, 0, {"ok", "fail"});
       }},
      {"date",
       [](const Args& a) {
         if (auto e = need_count(a, 1, 1, "date YYYY-MM-DD"); !e.empty()) return e;
         // Filled only to test the text; do_date parses it again when the line runs.
         platform::LocalDate d;
         return platform::parse_date(a[0].c_str(), d) ? std::string()
                                                      : fmt::format("expected a date YYYY-MM-DD, found {}", found(a, 0));
       }},
      {"pref",
       [](const Args& a) {
         if (auto e = need_count(a, 3, 3, "pref KEY int|float|string VALUE"); !e.empty()) return e;
         return check_pref_value(a, 1);
       }},
      {"tree", [](const Args& a) { return need_count(a, 0, 0, "tree"); }},
      {"quit", [](const Args& a) { return need_count(a, 0, 0, "quit"); }},
      {"expect", check_expect},
  };
  return table;
}

}  // namespace

// ---- Splitting and parsing --------------------------------------------------------------------

bool split_words(std::string_view text, std::vector<std::string>& words, std::string& error) {
  // Appends to `words` and returns false with `error` set at the first malformed quote; the words
  // split before it stay in the list.
  std::size_t i = 0;
  while (i < text.size()) {
    if (is_space(text[i])) {
      ++i;
      continue;
    }
    // Reached only where a word would start, so `a#b` is one word and `a #b` is `a` with a
    // comment.
    if (text[i] == '#') break;  // a comment runs to the end of the line
    std::string word;
    // A quoted word may be empty: `""` still adds a word, which is how a script writes an empty
    // text.
    if (text[i] == '"') {
      ++i;
      bool closed = false;
      while (i < text.size()) {
        const char c = text[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // A backslash escapes just a quote or another backslash and is otherwise kept: `"a\"b"`
        // gives a"b, while `"a\n"` keeps both the backslash and the n.
        if (c == '\\' && i < text.size() && (text[i] == '"' || text[i] == '\\')) {
          word += text[i++];
          continue;
        }
        word += c;
      }
      if (!closed) {
        error = "a quoted text is not closed";
        return false;
      }
      // Refuses `"a"b`, which could be meant as one word or two. A comment may follow the closing
      // quote directly.
      if (i < text.size() && !is_space(text[i]) && text[i] != '#') {
        error = "a quoted text must be followed by a space";
        return false;
      }
    } else {
      while (i < text.size() && !is_space(text[i])) {
        if (text[i] == '"') {
          error = "a quote inside a word; quote the whole text";
          return false;
        }
        word += text[i++];
      }
    }
    words.push_back(std::move(word));
  }
  return true;
}

// Has three outcomes: an error, a checked line, or neither for a blank or comment line. Callers
// must therefore look at `line` as well as at ok().
ParseResult parse_line(std::string_view text, int number) {
  ParseResult r;
  std::vector<std::string> words;
  ScriptLine line;
  line.number = number;
  std::string error;
  // The result is held back until the source text is ready for the message and control characters
  // have been looked for, as those are reported first.
  const bool split = split_words(text, words, error);
  // The source as shown in messages: up to the comment, trimmed.
  {
    // Scans the raw text again because the words have lost their quotes and may be incomplete
    // after a failed split. `tap "a # b" # go` gives the source `tap "a # b"`, as the first # is
    // inside quotes.
    std::size_t end = text.size();
    bool in_quote = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Skips the escaped character, so that `\"` does not end the quoted part.
      if (text[i] == '\\' && in_quote) {
        ++i;
        continue;
      }
      if (text[i] == '"') in_quote = !in_quote;
      if (!in_quote && text[i] == '#' && (i == 0 || is_space(text[i - 1]))) {
        end = i;
        break;
      }
    }
    std::string_view s = text.substr(0, end);
    while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
    line.source = std::string(s);
  }
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20; the
    // cast lets UTF-8 text through.
    const auto u = static_cast<unsigned char>(c);
    // A NUL would end the text early for a C reader (a date, a path) and let a bad word pass.
    if ((u < 0x20 && c != '\t' && c != '\r' && c != '\n') || u == 0x7f) {
      // The source is left out of this message, so the control character is not printed raw.
      r.error = fmt::format("line {}: a control character (byte 0x{:02x}) in the line", number, u);
      return r;
    }
  }
  if (!split) {
    r.error = line_message(line, error);
    return r;
  }
  if (words.empty()) return r;
  line.verb = words.front();
  line.args.assign(words.begin() + 1, words.end());
  const auto& table = checks();
  auto it = table.find(line.verb);
  if (it == table.end()) {
    r.error = line_message(line, fmt::format("unknown command {}", shown(line.verb)));
    return r;
  }
  if (auto e = it->second(line.args); !e.empty()) {
    r.error = line_message(line, e);
    return r;
  }
  r.line = std::move(line);
  return r;
}

// A last line without a newline is still returned as a line, and the call after it gives End. A
// carriage return stays in the text, where the splitter treats it as a space.
LineRead read_line(std::istream& in, std::string& line) {
  line.clear();
  // Through the stream, not its buffer: a read error then sets badbit instead of throwing.
  for (;;) {
    // Kept as an int, so that a byte of 0xff is not mistaken for the end of the input.
    const int c = in.get();
    if (c == std::char_traits<char>::eof()) return line.empty() ? LineRead::End : LineRead::Line;
    if (c == '\n') return LineRead::Line;
    // Tested after the newline and before appending, so a line of exactly kMaxLineBytes passes. On
    // TooLong the rest of the line is still unread in the stream.
    if (line.size() == kMaxLineBytes) return LineRead::TooLong;
    line += static_cast<char>(c);
  }
}

std::string too_long_message(int number) { return fmt::format("line {}: longer than {} bytes", number, kMaxLineBytes); }

// On an error the lines parsed before it stay in `lines`. `raw`, when given, receives each line
// read, including blank ones, comments and the one that fails to parse, but not one that is too
// long.
bool parse_script(std::istream& in, std::vector<ScriptLine>& lines, std::string& error,
                  std::vector<std::string>* raw) {
  std::string text;
  int number = 0;
  for (LineRead got; (got = read_line(in, text)) != LineRead::End;) {
    if (got == LineRead::TooLong) {
      error = too_long_message(++number);
      return false;
    }
    if (raw != nullptr) raw->push_back(text);
    ParseResult p = parse_line(text, ++number);
    if (!p.ok()) {
      error = std::move(p.error);
      return false;
    }
    if (p.line) lines.push_back(std::move(*p.line));
  }
  return true;
}

// Long sources are cut after 80 bytes. A line with no source text gets the number and message
// alone, without an empty part between colons.
std::string line_message(const ScriptLine& line, std::string_view message) {
  if (line.source.empty()) return fmt::format("line {}: {}", line.number, message);
  constexpr std::size_t kShownSource = 80;
  if (line.source.size() > kShownSource)
    return fmt::format("line {}: {}...: {}", line.number, std::string_view(line.source).substr(0, kShownSource), message);
  return fmt::format("line {}: {}: {}", line.number, line.source, message);
}

// ---- Words ----------------------------------------------------------------------------------

namespace {

// The whole word must be used up, so "12abc" and "3.5" are not ints, and a value outside the
// type's range is refused rather than clamped.
template <class T>
std::optional<T> parse_whole(std::string_view word) {
  // from_chars takes no leading '+', which a script may write.
  if (word.empty()) return std::nullopt;
  if (word.front() == '+') {
    word.remove_prefix(1);
    // Without this test "+-3" would lose its plus and be read as -3.
    if (word.empty() || word.front() == '-') return std::nullopt;
  }
  T v = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
  // from_chars also reads "inf" and "nan", which would pass as numbers.
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

std::optional<double> parse_number(std::string_view word) { return parse_whole<double>(word); }
// Rounds once, straight to float, and refuses words too large for one, such as 1e39, which
// parse_number takes.
std::optional<float> parse_float(std::string_view word) { return parse_whole<float>(word); }
std::optional<int> parse_int(std::string_view word) { return parse_whole<int>(word); }

// Escapes the two characters that split_words unescapes, so a quoted word from a message can be
// pasted into a script and reads back the same.
std::string quoted(std::string_view word) {
  std::string out = "\"";
  for (char c : word) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The spelling must match exactly; "horizontal" is not known.
bool is_known_axis(std::string_view name) {
  static constexpr std::array<std::string_view, 3> kAxes = {"Horizontal", "Vertical", "Mouse X"};
  for (auto a : kAxes)
    if (a == name) return true;
  return false;
}

}  // namespace cargame
