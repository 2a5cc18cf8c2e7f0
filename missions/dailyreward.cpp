/*
 * Keeps the reward panel in one of three states (ready, waiting for a drive, collected), chosen
 * from stored preferences and the day read on waking. on_wake has to run before on_start, because
 * both the amount shown and the day comparison read dateCurrent.
 */
#include "missions/dailyreward.h"

#include <fmt/format.h>

#include "common/names.h"
#include "common/show.h"
#include "missions/trophies.h"
#include "platform/core/runtime.h"
#include "platform/ui/controls.h"

using namespace platform;

void dailyreward::on_wake() { dateCurrent = rt().today(); }

void dailyreward::show_collectable(bool on) {
  for (const auto& o : colectable) show(o, on);
}

void dailyreward::on_start() {
  const PreferenceStore& prefs = rt().prefs();
  const int last_day = prefs.get_int(pref::RwrdDAy, 0);
  rt().log().info(fmt::format("{}", last_day));
  if (Label* label = ammount.get()) label->text = fmt::format("+{}", today_reward());
  const bool ever = prefs.get_int(pref::firstreward, 0) != 0;
  if (ever && dateCurrent.day == last_day) {
    show(waitingforcolectafterstart, false);
    show_collectable(false);
    show(wascolectedtext, true);
    return;
  }
  // Despite its name, a non-zero notStarted is what opens the collection. COllect writes 0, so the
  // waiting notice returns until something sets it again.
  const bool drove = prefs.get_int(pref::notStarted, 0) != 0;
  show_collectable(drove);
  show(waitingforcolectafterstart, !drove);
  show(wascolectedtext, false);
  if (!ever) rt().log().info(fmt::format("CCC{}", dateCurrent.day));
}

void dailyreward::COllect() {
  show(wascolectedtext, true);
  show(waitingforcolectafterstart, false);
  show_collectable(false);
  PreferenceStore& prefs = rt().prefs();
  prefs.set_int(pref::firstreward, 1);
  prefs.set_int(pref::notStarted, 0);
  // Pays by the day read on waking, not a fresh one: 5 on day 7, 3 on day 8.
  add_trophies(prefs, today_reward());
  prefs.set_int(pref::RwrdDAy, dateCurrent.day);
}
