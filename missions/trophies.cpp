#include "missions/trophies.h"

#include <climits>

#include "common/names.h"
#include "platform/prefs/preference_store.h"

void add_trophies(platform::PreferenceStore& prefs, int amount) {
  const long long sum = static_cast<long long>(prefs.get_int(pref::misiuni, 0)) + amount;
  prefs.set_int(pref::misiuni, static_cast<int>(sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : sum));
}
