/*
 * Builds and tests 32-bit layer sets. A layer outside 0..31 maps to no bit, so a list drops it and
 * no mask contains it, not even everything(): of({0, 3, 40}) gives 1 | 8 = 9.
 */
#pragma once
// Layer masks: one bit per object layer (0..31), as the editor sets them.
#include <cstdint>
#include <initializer_list>

namespace platform {

struct LayerMask {
  std::uint32_t value = 0xFFFFFFFFu;

  static constexpr LayerMask everything() { return {0xFFFFFFFFu}; }
  static constexpr LayerMask nothing() { return {0u}; }
  static constexpr LayerMask of(int layer) {
    return {layer >= 0 && layer < 32 ? (1u << static_cast<unsigned>(layer)) : 0u};
  }
  static constexpr LayerMask of(std::initializer_list<int> layers) {
    LayerMask m{0u};
    for (int l : layers) m.value |= of(l).value;
    return m;
  }
  constexpr bool contains(int layer) const { return (of(layer).value & value) != 0; }
  friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

}  // namespace platform
