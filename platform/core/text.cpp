#include "platform/core/text.h"

#include <fmt/format.h>

namespace platform {

std::string to_text(Color c) { return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b, c.a); }

}  // namespace platform
