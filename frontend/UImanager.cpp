#include "frontend/UImanager.h"

#include "common/names.h"
#include "customisation/nrinmatriculare.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/math/mathf.h"
#include "platform/ui/controls.h"

using namespace platform;

void UImanager::on_start() {
  const bool plates_off = rt().prefs().get_int(pref::aplate, 0) == 1;
  if (SceneObject* o = onplate.get()) o->set_active(plates_off);
  if (SceneObject* o = offplate.get()) o->set_active(!plates_off);
  Setharta_byindex(sub_saturated(rt().prefs().get_int(pref::harta, 1), 1));
}

// An index outside the list shows no map and is still stored; the loading screen then refuses
// a map that does not exist.
void UImanager::Setharta_byindex(int index) {
  for (std::size_t j = 0; j < harti.size(); ++j)
    if (SceneObject* o = harti[j].get()) o->set_active(static_cast<int>(j) == index);
  rt().prefs().set_int(pref::harta, add_saturated(index, 1));
}

void UImanager::SEtharta1() { rt().prefs().set_int(pref::harta, 1); }
void UImanager::SEtharta2() { rt().prefs().set_int(pref::harta, 2); }
void UImanager::SEtharta3() { rt().prefs().set_int(pref::harta, 3); }
void UImanager::SEtharta4() { rt().prefs().set_int(pref::harta, 4); }
void UImanager::SEtharta5() { rt().prefs().set_int(pref::harta, 5); }

void UImanager::set_menu(bool on) {
  for (const auto& m : menuUI)
    if (SceneObject* o = m.get()) o->set_active(on);
}

void UImanager::find_plates() {
  nuumber.clear();
  for (SceneObject* p : rt().find_all_with_tag(tag::plate)) nuumber.emplace_back(p);
}

void UImanager::SetPLateNUMBER() {
  const InputField* field = plate.get();
  rt().prefs().set_string(pref::inmatriculare, field != nullptr ? field->text() : std::string());
  find_plates();
  for (const auto& p : nuumber)
    if (SceneObject* o = p.get())
      if (auto* label = o->get<nrinmatriculare>()) label->Changenumber();
}

void UImanager::DezactivatePlate() {
  find_plates();
  for (const auto& p : nuumber)
    if (SceneObject* o = p.get()) o->set_active(false);
  rt().prefs().set_int(pref::aplate, 1);
}

// Plates switched on must not stay hidden: bring back every plate of the scene that is hidden
// itself, whether this menu or its own label hid it.
void UImanager::ActivatePlate() {
  rt().prefs().set_int(pref::aplate, 0);
  std::vector<nrinmatriculare*> labels;
  for (SceneObject* root : rt().active_scene().roots())
    for (nrinmatriculare* l : root->get_all_in_children<nrinmatriculare>(true)) labels.push_back(l);
  for (nrinmatriculare* l : labels) {
    SceneObject& o = l->object();
    if (o.compare_tag(tag::plate) && !o.active_self()) o.set_active(true);
  }
}

void UImanager::Openlink(std::string url) { rt().open_url(std::move(url)); }
