#include "frontend/menulogic.h"

#include "common/names.h"
#include "platform/core/runtime.h"

using namespace platform;

void menulogic::click() {
  PreferenceStore& prefs = rt().prefs();
  // From 3 up (INT_MAX too) the next value would pass 3, so it wraps to 0 without adding.
  const int index = prefs.get_int(pref::index, 0);
  prefs.set_int(pref::index, index >= 3 ? 0 : index + 1);
}

void menulogic::Startus() { rt().load_scene(scene_build::kMenu); }

void menulogic::SetLinks() {
  const std::string link = rt().prefs().get_string(pref::yturl, "");
  for (auto& field : Links) {
    if (InputField* f = field.get()) {
      f->interactable = true;
      f->set_text(link);
    }
  }
}

void menulogic::SaveLinks(Ref<InputField> input) {
  if (InputField* f = input.get()) rt().prefs().set_string(pref::yturl, f->text());
}
