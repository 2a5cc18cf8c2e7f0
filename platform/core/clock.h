#pragma once
// The local date, settable so that every run can be repeated.

namespace platform {

struct LocalDate {
  int year = 2026;
  int month = 1;
  int day = 1;
  friend constexpr bool operator==(LocalDate, LocalDate) = default;
};

// Today's date on this machine's local clock.
LocalDate system_today();
// Parses "YYYY-MM-DD"; false for anything else, including impossible dates.
bool parse_date(const char* text, LocalDate& out);

}  // namespace platform
