#pragma once
// The car templates, in catalogue order. The garage's catalogue, the menu's previews and the
// maps' spawners all clone these same templates, so a car bears the same object name
// ("e36(Clone)") everywhere and finds the same per-car keys.
#include <string>
#include <vector>

#include "platform/core/template.h"

namespace scenes {

inline constexpr int kCarCount = 8;

// "Tico", "e36", "Daciapr", "Politie", "autobuz", "Trophycar", "Adscar", "Hiddencar".
const std::vector<platform::TemplateRef>& car_templates();

// The streamed-asset address of the car at a catalogue index, as the maps' spawners name it.
std::string car_address(int index);

}  // namespace scenes
