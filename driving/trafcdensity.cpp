#include "driving/trafcdensity.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "platform/core/runtime.h"
#include "platform/traffic/traffic_system.h"
#include "platform/ui/controls.h"

using namespace platform;

namespace {
constexpr std::string_view kDensity = "cardensity";

// Toward zero, as a cast would, but a value past the int range stops at its limit.
int truncate_to_int(float v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}
}  // namespace

void trafcdensity::on_start() {
  PreferenceStore& prefs = rt().prefs();
  // Setting the slider raises its change event, which runs the handler as a player's move would.
  if (Slider* s = cardensity.get()) s->set_value(static_cast<float>(prefs.get_int(kDensity, 0)));
  if (prefs.get_int(kDensity, 0) == 0)
    if (SceneObject* root = trafic.get()) root->set_active(false);
  set_density(prefs.get_int(kDensity, 0));
  start_routine(reapply());
}

Routine trafcdensity::reapply() {
  co_await wait_seconds(kReapplySeconds);
  CarDEnsityslider();
}

void trafcdensity::CarDEnsityslider() {
  Slider* s = cardensity.get();
  if (s == nullptr) {
    rt().log().error("trafcdensity: no density slider");
    return;
  }
  const int n = truncate_to_int(s->value());
  // Only switched on here: a slider moved back to 0 leaves the root on until the next map.
  if (n > 0)
    if (SceneObject* root = trafic.get()) root->set_active(true);
  set_density(n);
  rt().prefs().set_int(kDensity, n);
}

void trafcdensity::set_density(int vehicles) {
  // The system lives on its root, switched off or not.
  SceneObject* root = trafic.get();
  if (TrafficSystem* system = root != nullptr ? root->get<TrafficSystem>() : nullptr) system->set_density(vehicles);
}
