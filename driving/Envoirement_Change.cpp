/*
 * Restores a map's sky and sun from the preferences at start, then stores and applies each new
 * pick. Both ways to a sky end in changesky, which takes no index but reads the stored one, so
 * Set_Sky has to write the preference before calling it. The sun needs no loading: its value goes
 * straight to the light that on_wake found, which is why that lookup comes before on_start.
 */
#include "driving/Envoirement_Change.h"

#include <cmath>
#include <cstddef>

#include "common/names.h"
#include "customisation/DataBasejok.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/render/environment.h"
#include "platform/render/light.h"
#include "platform/ui/controls.h"

using namespace platform;

std::string Envoirement_Change::sky_key() const { return "Sky" + rt().active_scene().name(); }
std::string Envoirement_Change::sun_key() const { return "SunIntensity" + rt().active_scene().name(); }

void Envoirement_Change::on_wake() {
  if (SceneObject* sun = rt().find_with_tag(tag::SunLight)) Sun_light = sun->get<Light>();
}

void Envoirement_Change::on_start() {
  PreferenceStore& prefs = rt().prefs();
  if (prefs.has_key(sky_key())) {
    const int index = prefs.get_int(sky_key(), 0);
    // Without data the count is 0, so any stored index is refused and the dropdown is left alone.
    const std::size_t skies = data ? data->skys.size() : 0;
    if (index < 0 || static_cast<std::size_t>(index) >= skies)
      rt().log().error("Envoirement_Change: stored sky " + std::to_string(index) + " names no sky");
    else if (Dropdown* dropdown = skydselect.get())
      // A different index raises the change event, whose handler applies the sky; the same
      // index keeps the sky the scene was built with.
      dropdown->set_value(index);
  }
  // A map with no stored intensity keeps the one its light was built with.
  if (prefs.has_key(sun_key())) {
    const float intensity = prefs.get_float(sun_key(), 0.0f);
    if (!std::isfinite(intensity))
      rt().log().error("Envoirement_Change: stored sun intensity is not a number");
    else if (Light* sun = Sun_light.get())
      sun->intensity = intensity;
  }
}

void Envoirement_Change::Set_Sky(Dropdown& dr) {
  rt().prefs().set_int(sky_key(), dr.value());
  changesky();
}

void Envoirement_Change::changesky() {
  // A released load delivers nothing, so only the last choice is applied.
  opHandle.release();
  const int index = rt().prefs().get_int(sky_key(), 0);
  if (!data || index < 0 || static_cast<std::size_t>(index) >= data->skys.size()) {
    rt().log().error("Envoirement_Change: sky " + std::to_string(index) + " names no sky");
    return;
  }
  // Kept in the member so that the next call can release this load if another sky is picked first.
  opHandle = rt().service<AssetLoader>().load(data->skys[static_cast<std::size_t>(index)]);
  opHandle.on_completed(*this, [this](const LoadHandle<Material>& done) {
    if (done.status() == LoadStatus::Succeeded)
      rt().service<RenderSettings>().set_skybox(done.result());
    else
      rt().log().error("Failed to load material: " + done.error());
  });
}

void Envoirement_Change::Set_Sun_Light(Slider& slider) {
  // The value is stored even when no light was found, so a later start that does find one applies
  // it.
  if (Light* sun = Sun_light.get()) sun->intensity = slider.value();
  rt().prefs().set_float(sun_key(), slider.value());
}
