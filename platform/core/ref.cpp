#include "platform/core/ref.h"

namespace platform {

HandleTable::Id HandleTable::acquire() {
  if (!free_slots_.empty()) {
    const std::uint32_t slot = free_slots_.back();
    free_slots_.pop_back();
    return {slot, gens_[slot]};
  }
  gens_.push_back(1);
  return {static_cast<std::uint32_t>(gens_.size() - 1), 1};
}

void HandleTable::release(Id id) {
  // Generation 0 never matches a live id; skip it on wrap-around.
  if (++gens_[id.slot] == 0) gens_[id.slot] = 1;
  free_slots_.push_back(id.slot);
}

}  // namespace platform
