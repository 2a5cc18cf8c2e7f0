#pragma once
// Shows or hides an editor-set object; an unset or destroyed reference does nothing.
#include "platform/core/object.h"
#include "platform/core/ref.h"

inline void show(const platform::Ref<platform::SceneObject>& o, bool on) {
  if (platform::SceneObject* obj = o.get()) obj->set_active(on);
}
