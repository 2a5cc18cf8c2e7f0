#include "missions/firststart.h"

#include <string_view>

#include "missions/trophies.h"
#include "platform/core/runtime.h"

namespace {
constexpr std::string_view kPaid = "primul";
}  // namespace

// Both writes land in the same frame, and so in the same write to disk: a kill leaves either
// both or neither, never the bonus without its mark.
void firststart::on_start() {
  platform::PreferenceStore& prefs = rt().prefs();
  if (prefs.get_int(kPaid, 0) != 0) return;
  add_trophies(prefs, 6);
  prefs.set_int(kPaid, 1);
}
