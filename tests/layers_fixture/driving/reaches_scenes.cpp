// A subsystem that reaches into the scene builders: the layer check must reject it.
#include "driving/uihandle.h"
#include "missions/misiunescript.h"
#include "scenes/map_scene.h"
