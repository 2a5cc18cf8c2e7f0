/*
 * Each line written is stamped with its level and game time, shown to the sink and then kept. The
 * queries scan the kept lines from the start, so what they can find ends with a clear.
 */
#include "platform/core/log.h"

#include <algorithm>

namespace platform {

std::string_view to_string(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  // Reached only by a value outside the enum, which then reads as info.
  return "info";
}

void Log::write(LogLevel level, std::string_view text) {
  LogLine line{level, std::string(text), clock_ ? clock_() : 0.0};
  // The sink comes first because the next step moves the line's text away; a sink that searches
  // the log does not find this line yet.
  if (sink_) sink_(line);
  lines_.push_back(std::move(line));
}

bool Log::has(std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; });
}

bool Log::has(LogLevel level, std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.level == level && l.text == text; });
}

std::size_t Log::count(std::string_view text) const {
  return static_cast<std::size_t>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

bool Log::contains(std::string_view fragment) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

}  // namespace platform
