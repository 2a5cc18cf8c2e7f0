/*
 * Gives the component a handler that returns without touching any state.
 */
#include "frontend/loadingscreen.h"

void loadingscreen::LoadingPanell() {}
