/*
 * Adds an amount to the trophy balance under pref::misiuni, taking a missing balance as 0.
 */
#include "missions/trophies.h"

#include "common/names.h"
#include "platform/math/mathf.h"
#include "platform/prefs/preference_store.h"

void add_trophies(platform::PreferenceStore& prefs, int amount) {
  prefs.set_int(pref::misiuni, platform::add_saturated(prefs.get_int(pref::misiuni, 0), amount));
}
