// libFuzzer target for the play-script reader: any bytes, as one line and as a whole script.
// A line is either refused with a message that names it, or accepted with a known verb; a
// message stays short however long the line; reading never takes more than the line cap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/script.h"

using namespace cargame;

namespace {

constexpr std::size_t kLongestMessage = 512;

void check_line(std::string_view text) {
  const ParseResult r = parse_line(text, 12);
  if (r.ok() == !r.error.empty()) std::abort();
  if (!r.ok()) {
    if (r.line || r.error.rfind("line 12: ", 0) != 0 || r.error.size() > kLongestMessage) std::abort();
    return;
  }
  if (!r.line) return;  // blank or a comment
  if (r.line->verb.empty() || r.line->number != 12 || r.line->source.size() > text.size()) std::abort();
  // Accepted words parse again to the same line.
  std::vector<std::string> words;
  std::string error;
  if (!split_words(text, words, error) || words.size() != r.line->args.size() + 1) std::abort();
}

void check_script(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::vector<ScriptLine> lines;
  std::vector<std::string> raw;
  std::string error;
  const bool ok = parse_script(in, lines, error, &raw);
  if (ok != error.empty()) std::abort();
  for (const std::string& line : raw)
    if (line.size() > kMaxLineBytes) std::abort();
  if (!ok && error.size() > kLongestMessage) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = text.find('\n');
  check_line(newline == std::string_view::npos ? text : text.substr(0, newline));
  check_script(text);
  return 0;
}
