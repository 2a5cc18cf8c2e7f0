/*
 * Gates full-screen ads behind stored preferences, and adds to stored ints without overflow.
 */
#include "ads/ad_rules.h"

#include "common/names.h"
#include "platform/core/runtime.h"
#include "platform/math/mathf.h"

bool full_screen_rule(platform::Runtime& rt, int adsnumber, const std::function<void()>& attempt) {
  platform::PreferenceStore& prefs = rt.prefs();
  if (prefs.get_int(pref::st1, 0) == 1) return false;
  if (prefs.get_int(pref::dezads, 0) != 0) {
    rt.log().info("adsdezactivated");
    return false;
  }
  // With adsnumber 3, a count of 2 stops here and 3 goes on; with 0, a missing count already
  // passes.
  if (prefs.get_int(pref::ads, 0) < adsnumber) return false;
  attempt();
  prefs.set_int(pref::ads, 0);
  return true;
}

int add_to_pref(platform::PreferenceStore& prefs, std::string_view key, int n) {
  const int sum = platform::add_saturated(prefs.get_int(key, 0), n);
  prefs.set_int(key, sum);
  return sum;
}
