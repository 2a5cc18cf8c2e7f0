#include "frontend/menulogic.h"

#include "platform/core/runtime.h"

using namespace platform;

void menulogic::click() {
  PreferenceStore& prefs = rt().prefs();
  prefs.set_int("index", prefs.get_int("index", 0) + 1);
  if (prefs.get_int("index", 0) > 3) prefs.set_int("index", 0);
}

void menulogic::Startus() { rt().load_scene(1); }

void menulogic::SetLinks() {
  const std::string link = rt().prefs().get_string("yturl", "");
  for (auto& field : Links) {
    if (InputField* f = field.get()) {
      f->interactable = true;
      f->set_text(link);
    }
  }
}

void menulogic::SaveLinks(Ref<InputField> input) {
  if (InputField* f = input.get()) rt().prefs().set_string("yturl", f->text());
}
