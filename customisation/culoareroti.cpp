/*
 * Ties a car's rim material to the colour picker. Recivecar binds the car and material and
 * attaches the handler; from then on OnChangeColor passes each picked colour to
 * paint_binding::apply, which needs both.
 */
#include "customisation/culoareroti.h"

#include "common/names.h"
#include "customisation/paint_binding.h"
#include "platform/colorpicker/color_picker.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"

using namespace platform;

void culoareroti::Recivecar(MaterialRef culoaremasina, SceneObject& car) {
  // Set before the picker moves, so a colour reported by that move is stored under the new car's
  // name.
  vehicle = car;
  ColorPicker* picker = fcp.get();
  // As the body binder: moving the picker first repaints the rims bound before.
  if (getStartingColorFromMaterial && picker != nullptr && culoaremasina) picker->set_color(culoaremasina->color);
  roata = std::move(culoaremasina);
  if (picker != nullptr)
    picker->on_color_changed.add(*this, [this](Color co) { OnChangeColor(co); }, "culoareroti.OnChangeColor");
}

void culoareroti::OnChangeColor(Color co) { paint_binding::apply(rt(), vehicle, roata, pref::suffix::RimsColor, co); }
