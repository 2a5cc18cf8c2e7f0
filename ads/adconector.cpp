/*
 * Forwards a banner request to the live YD_admeneger, or logs an error without one.
 */
#include "ads/adconector.h"

#include "ads/YD_admeneger.h"
#include "platform/core/runtime.h"

void adconector::LoadBanner() {
  if (YD_admeneger* m = YD_admeneger::instance(rt()).get())
    m->LoadBanner();
  else
    rt().log().error("adconector: no YD_admeneger in the scene");
}
