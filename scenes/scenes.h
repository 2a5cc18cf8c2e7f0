#pragma once
// The scene builders, one per build number, registered by register_all.
namespace platform {
class Runtime;
}

namespace scenes {

inline constexpr int kIntroScene = 0;
inline constexpr int kMenuScene = 1;

void build_intro(platform::Runtime& rt);
void build_menu(platform::Runtime& rt);

}  // namespace scenes
