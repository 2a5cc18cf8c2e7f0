#pragma once
// Pays trophies: the stored balance may sit at the int limit, so the sum stops there rather
// than wrapping to a negative balance.
namespace platform {
class PreferenceStore;
}

void add_trophies(platform::PreferenceStore& prefs, int amount);
