#pragma once
// The car catalogue asset `GameData`, one for the whole run.
#include <memory>

class GameData;

namespace platform {
class Runtime;
}

namespace scenes {

// The run's catalogue, made on first use and kept while the runtime lives: every scene reads
// the same asset, in the order of the car templates, and the cars' `unloked` marks last the run.
std::shared_ptr<GameData> game_data(platform::Runtime& rt);

}  // namespace scenes
