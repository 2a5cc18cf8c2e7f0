#pragma once
// The scene tree as `cargame tree` prints it, one object a line:
//   Canvas/Mission/Start  active  0,0,0  Button -> uihandle.Start_Mision
#include <string>

namespace platform {
class Runtime;
}

namespace cargame {

// The active scene's objects, then those kept across loads, depth first in child order.
std::string format_tree(platform::Runtime& rt);

// "x,y,z" in metres, at most three decimals, no trailing zeros, never "-0".
std::string format_position(float x, float y, float z);

}  // namespace cargame
