/*
 * Ownership is recomputed from the stored counter at enable and start; a missing counter reads as
 * 0.
 */
#include "garage/savecar.h"

#include <fmt/format.h>

#include "common/names.h"
#include "platform/core/runtime.h"

void savecar::on_enable() {
  rt().log().info(fmt::format("{}", rt().prefs().get_int(pref::firstlogin, 0)));
  refresh();
}

void savecar::on_start() { refresh(); }

void savecar::refresh() { unlok = rt().prefs().get_int(nume, 0) >= adsnumber; }
