#pragma once
// The scene builders, one per build number, registered by register_all.
namespace platform {
class Runtime;
}

namespace scenes {

void build_intro(platform::Runtime& rt);
void build_menu(platform::Runtime& rt);

}  // namespace scenes
