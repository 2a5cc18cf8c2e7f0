/*
 * Derives ownership from the stored counter: with UnlockPrice 5, a counter of 4 is locked and 5
 * owned.
 */
#include "garage/Vehicul.h"

#include "platform/prefs/preference_store.h"

int Vehicul::unlock_counter(const platform::PreferenceStore& prefs) const { return prefs.get_int(CarSaveName, 0); }

bool Vehicul::owned(const platform::PreferenceStore& prefs) const { return unlock_counter(prefs) >= UnlockPrice; }
