/*
 * Reads today's local date from the system clock and parses dates strictly, checking the text's
 * shape before its calendar.
 */
#include "platform/core/clock.h"

#include <cstring>
#include <ctime>
#include <initializer_list>

namespace platform {

LocalDate system_today() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

bool parse_date(const char* text, LocalDate& out) {
  // The length is tested first: the fixed indexes would read past a short string.
  if (text == nullptr || std::strlen(text) != 10 || text[4] != '-' || text[7] != '-') return false;
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (text[i] < '0' || text[i] > '9') return false;
  const int y = (text[0] - '0') * 1000 + (text[1] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0');
  const int m = (text[5] - '0') * 10 + (text[6] - '0');
  const int d = (text[8] - '0') * 10 + (text[9] - '0');
  // February gets 29 here; the leap test below refuses it in years such as 1900.
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12 || d < 1 || d > kDays[m - 1]) return false;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (m == 2 && d == 29 && !leap) return false;
  // Written last, so a refused text leaves the caller's date unchanged.
  out = {y, m, d};
  return true;
}

}  // namespace platform
