// Scenes may include the game and the platform.
#include "driving/uihandle.h"
#include "platform/core/runtime.h"
