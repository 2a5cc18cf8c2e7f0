#pragma once
// The game's log: info, warning and error lines, kept for tests and echoed to a sink.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;
  double time = 0;  // game time in seconds when the line was written
};

std::string_view to_string(LogLevel level);

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  void info(std::string_view text) { write(LogLevel::Info, text); }
  void warning(std::string_view text) { write(LogLevel::Warning, text); }
  void error(std::string_view text) { write(LogLevel::Error, text); }
  void write(LogLevel level, std::string_view text);

  const std::vector<LogLine>& lines() const { return lines_; }
  // True when some line's text is exactly `text` (and, if given, at that level).
  bool has(std::string_view text) const;
  bool has(LogLevel level, std::string_view text) const;
  std::size_t count(std::string_view text) const;
  // True when some line contains `fragment`.
  bool contains(std::string_view fragment) const;
  void clear() { lines_.clear(); }

  void set_sink(Sink sink) { sink_ = std::move(sink); }
  // Game time is stamped on every line; the runtime keeps this pointing at its clock.
  void set_clock(std::function<double()> clock) { clock_ = std::move(clock); }

 private:
  std::vector<LogLine> lines_;
  Sink sink_;
  std::function<double()> clock_;
};

}  // namespace platform
