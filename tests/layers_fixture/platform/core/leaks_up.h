#pragma once
// A platform header that knows the game: the layer check must reject it.
#include "platform/core/component.h"
#include "driving/uihandle.h"
