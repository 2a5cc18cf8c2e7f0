/*
 * Allows the banner only while the preference reads 0, which is also its default.
 */
#include "ads/GameBanner.h"

#include "common/names.h"
#include "platform/core/runtime.h"

bool GameBanner::banner_allowed() { return rt().prefs().get_int(pref::dezads, 0) == 0; }
