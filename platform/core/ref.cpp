#include "platform/core/ref.h"

namespace platform {

std::vector<std::uint32_t>& HandleTable::gens() {
  static std::vector<std::uint32_t> g;
  return g;
}

std::vector<std::uint32_t>& HandleTable::free_slots() {
  static std::vector<std::uint32_t> f;
  return f;
}

HandleTable::Id HandleTable::acquire() {
  auto& g = gens();
  auto& f = free_slots();
  if (!f.empty()) {
    const std::uint32_t slot = f.back();
    f.pop_back();
    return {slot, g[slot]};
  }
  g.push_back(1);
  return {static_cast<std::uint32_t>(g.size() - 1), 1};
}

void HandleTable::release(Id id) {
  auto& g = gens();
  // Generation 0 never matches a live id; skip it on wrap-around.
  if (++g[id.slot] == 0) g[id.slot] = 1;
  free_slots().push_back(id.slot);
}

}  // namespace platform
