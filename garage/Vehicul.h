#pragma once
// One car of the catalogue. Ownership is never stored here: it follows from the car's unlock
// counter in the preference store.
#include <string>

#include "platform/core/template.h"

namespace platform {
class PreferenceStore;
}

struct Vehicul {
  std::string CarSaveName;        // key of the unlock counter, and the car's child in the cloud profile
  platform::TemplateRef masina;   // the preview's template; its name is the car model name
  int price = 0;                  // trophies, when the shop sells the car for them
  int UnlockPrice = 1;            // the counter owns the car from this value on
  int StartLevelPrice = 1;        // base price of the car's upgrades
  bool unlockwithads = false;
  bool unloked = false;           // set by the garage once the car was owned during the run
  bool findonmap = false;

  // The unlock counter; a missing key reads 0.
  int unlock_counter(const platform::PreferenceStore& prefs) const;
  bool owned(const platform::PreferenceStore& prefs) const;
};
