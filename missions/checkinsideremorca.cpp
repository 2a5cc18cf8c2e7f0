#include "missions/checkinsideremorca.h"

#include <string_view>

#include <fmt/format.h>

#include "common/names.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider.h"

using namespace platform;

namespace {
// Only the cargo items count falls.
constexpr std::string_view kFalls = "cazut";
}  // namespace

void checkinsideremorca::on_enable() { rt().prefs().set_int(kFalls, 0); }

void checkinsideremorca::on_start() { rt().prefs().set_int(kFalls, 0); }

void checkinsideremorca::on_update() { rt().log().info(fmt::format("{}", rt().prefs().get_int(kFalls, 0))); }

void checkinsideremorca::on_trigger_exit(Collider& other) {
  if (!other.object().compare_tag(tag::inremorca)) return;
  rt().log().info("a cazut");
  PreferenceStore& prefs = rt().prefs();
  // A stored count at the top stays there rather than wrapping to a negative one.
  const int falls = add_saturated(prefs.get_int(kFalls, 0), 1);
  prefs.set_int(kFalls, falls);
  if (falls != numaarpermissacada) return;
  prefs.set_int(pref::lostmis, 1);
  prefs.set_int(kFalls, 0);
  rt().destroy(object(), 2);
}
