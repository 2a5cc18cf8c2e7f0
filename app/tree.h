#pragma once
// The scene tree as `cargame tree` prints it, one object a line, the handlers bound to its
// controls and then what a player reads on it:
//   Canvas/Mission/Start  active  0,0,0  Button -> uihandle.Start_Mision
//   Canvas/Shop/Buy/Price  inactive  0,0,0  Text  "20"
//   Canvas/Garage/Shop  active  0,0,0  Button -> SceneObject.set_active(Canvas/Shop, on), iconimage.OpenShop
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
