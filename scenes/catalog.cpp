#include "scenes/catalog.h"

#include "platform/core/runtime.h"

namespace scenes {

void register_all(platform::Runtime& rt) {
  // Scene builders register here as they arrive.
  (void)rt;
}

}  // namespace scenes
