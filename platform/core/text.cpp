#include "platform/core/text.h"

#include <cmath>
#include <cstdint>
#include <iterator>

#include <fmt/format.h>

namespace platform {

void append_fixed3(std::string& out, double v) {
  // Every log line and colour text has such numbers: the usual ones (not negative, not huge)
  // are rounded here, the rest by the formatter. t * 1000 is p + e exactly; e is far smaller
  // than the margin kept from a tie, so the nearest integer is told by p alone, and a tie or a
  // near one goes to the formatter.
  constexpr double kLimit = 1e12;       // p below 2^40: e at most 2^-13
  constexpr double kMargin = 1.0 / 4096;
  if (v >= 0 && v < kLimit / 1000 && !std::signbit(v)) {
    const double p = v * 1000.0;
    const double whole = std::floor(p);
    const double frac = p - whole;  // exact
    if (std::fabs(frac - 0.5) > kMargin) {
      const auto m = static_cast<std::uint64_t>(whole) + (frac > 0.5 ? 1 : 0);
      char digits[24];
      char* end = digits + sizeof digits;
      char* at = end;
      std::uint64_t n = m;
      for (int i = 0; i < 3; ++i) {
        *--at = static_cast<char>('0' + n % 10);
        n /= 10;
      }
      *--at = '.';
      do {
        *--at = static_cast<char>('0' + n % 10);
        n /= 10;
      } while (n != 0);
      out.append(at, end);
      return;
    }
  }
  fmt::format_to(std::back_inserter(out), "{:.3f}", v);
}

std::string to_text(Color c) {
  std::string s = "RGBA(";
  append_fixed3(s, c.r);
  s += ", ";
  append_fixed3(s, c.g);
  s += ", ";
  append_fixed3(s, c.b);
  s += ", ";
  append_fixed3(s, c.a);
  s += ')';
  return s;
}

}  // namespace platform
