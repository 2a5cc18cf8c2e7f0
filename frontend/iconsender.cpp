#include "frontend/iconsender.h"

#include <fmt/format.h>

#include "common/names.h"
#include "platform/core/runtime.h"

namespace {
constexpr std::string_view kIcon = "icon";  // written for the record; nothing reads it
}  // namespace

void iconsender::on_update() {
  if (!ok) return;
  platform::PreferenceStore& prefs = rt().prefs();
  rt().log().info(fmt::format("{}", prefs.get_int(pref::index, 0)));
  prefs.set_int(kIcon, icon);
  ok = false;
}
