#pragma once
// The car catalogue: a car's position here is its catalogue number, by which the whole game
// names it ("SpawnIndex", the garage's lists, the map spawner's models).
#include <vector>

#include "garage/Vehicul.h"

class GameData {
 public:
  std::vector<Vehicul> vehiculs;

  // The record at catalogue number n, or null when n names no car.
  Vehicul* at(int n);
  const Vehicul* at(int n) const;
};
