/*
 * Looks cars up with a range check; growing vehiculs can invalidate a returned pointer.
 */
#include "garage/GameData.h"

Vehicul* GameData::at(int n) {
  if (n < 0 || static_cast<std::size_t>(n) >= vehiculs.size()) return nullptr;
  return &vehiculs[static_cast<std::size_t>(n)];
}

const Vehicul* GameData::at(int n) const { return const_cast<GameData*>(this)->at(n); }
