/*
 * Records the chosen quality level and shadow mode, and the housekeeping requests made; nothing is
 * rendered or freed here. Choosing a level replaces the shadow mode, so a separate shadow choice
 * has to come after it.
 */
#include "platform/render/environment.h"

#include <fmt/format.h>

#include "platform/core/runtime.h"

namespace platform {

QualitySettings::QualitySettings(Runtime& rt)
    : Service(rt), names_{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"} {
  shadows_ = level_shadows(level_);
}

ShadowQuality QualitySettings::level_shadows(int index) {
  if (index <= 1) return ShadowQuality::Disable;
  if (index == 2) return ShadowQuality::HardOnly;
  return ShadowQuality::All;
}

bool QualitySettings::set_level(int index, bool apply_expensive_changes) {
  if (index < 0 || index >= level_count()) {
    rt().log().error(fmt::format("Quality level {} out of range 0..{}", index, level_count() - 1));
    return false;
  }
  level_ = index;
  shadows_ = level_shadows(index);
  last_expensive_ = apply_expensive_changes;
  // Counts every accepted call, even one that picks the current level again.
  ++changes_;
  return true;
}

bool QualitySettings::set_shadows(int code) {
  if (code < 0 || code > 2) {
    rt().log().error(fmt::format("Shadow mode {} unknown", code));
    return false;
  }
  shadows_ = static_cast<ShadowQuality>(code);
  return true;
}

void AssetHousekeeping::unload_unused_assets() {
  ++unloads_;
  // Both kinds of request share this list, as the two counters alone would lose their order.
  calls_.emplace_back("unload");
}

void AssetHousekeeping::collect_garbage() {
  ++collects_;
  calls_.emplace_back("collect");
}

}  // namespace platform
