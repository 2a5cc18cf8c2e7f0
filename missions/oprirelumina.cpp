/*
 * Deactivates the whole object that carries the component, not just the component.
 */
#include "missions/oprirelumina.h"

#include "platform/core/object.h"

void oprirelumina::Disablecircle() { object().set_active(false); }
