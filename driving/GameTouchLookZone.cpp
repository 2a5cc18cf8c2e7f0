#include "driving/GameTouchLookZone.h"

#include <cmath>

#include "common/names.h"
#include "platform/core/runtime.h"

void GameTouchLookZone::apply_stored_sensitivity() {
  const platform::PreferenceStore& prefs = rt().prefs();
  if (!prefs.has_key(pref::tppsesnsiv)) return;
  const float v = prefs.get_float(pref::tppsesnsiv, 0.0f);
  // 0 means never set; an infinite or NaN multiplier would spoil the heading for good.
  if (v != 0.0f && std::isfinite(v)) sensitivity_multiplier = v;
}
