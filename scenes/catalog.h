#pragma once
// Every scene of the game by build number, and the run-wide assets, registered on a runtime.
namespace platform {
class Runtime;
}

namespace scenes {

// Registers the builders of every scene in the build. Safe to call once per runtime.
void register_all(platform::Runtime& rt);

}  // namespace scenes
