/*
 * The last enter or exit by a collider without the walker's tag decides the flag; until the first
 * such event it keeps its initial true.
 */
#include "driving/checkground.h"

#include "common/names.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"

namespace {
// The walker's own collider is not ground.
bool is_walker(const platform::Collider& c) { return c.object().compare_tag(tag::character); }
}  // namespace

void checkground::on_trigger_enter(platform::Collider& other) {
  if (!is_walker(other)) isoground = true;
}

void checkground::on_trigger_exit(platform::Collider& other) {
  if (!is_walker(other)) isoground = false;
}
