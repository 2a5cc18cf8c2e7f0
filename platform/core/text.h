#pragma once
// Text forms shared by the game's log lines and labels (invariant culture).
#include <string>

#include "platform/math/color.h"

namespace platform {

// "True" / "False".
inline const char* to_text(bool b) { return b ? "True" : "False"; }
// "RGBA(1.000, 0.000, 0.000, 1.000)".
std::string to_text(Color c);
// Appends `v` with three decimals, exactly as the format "{:.3f}" writes it.
void append_fixed3(std::string& out, double v);

}  // namespace platform
