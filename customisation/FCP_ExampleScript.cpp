#include "customisation/FCP_ExampleScript.h"

#include "common/names.h"
#include "customisation/paint_binding.h"
#include "platform/colorpicker/color_picker.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"

using namespace platform;

void FCP_ExampleScript::Recivecar(MaterialRef culoaremasina, SceneObject& car) {
  vehicle = car;
  ColorPicker* picker = fcp.get();
  // Moving the picker runs the handlers of earlier bindings: they paint the material bound
  // before with this colour and store it under the new car's key.
  if (getStartingColorFromMaterial && picker != nullptr && culoaremasina) picker->set_color(culoaremasina->color);
  bodycl = std::move(culoaremasina);
  if (picker != nullptr)
    picker->on_color_changed.add(*this, [this](Color co) { OnChangeColor(co); }, "FCP_ExampleScript.OnChangeColor");
}

void FCP_ExampleScript::OnChangeColor(Color co) { paint_binding::apply(rt(), vehicle, bodycl, pref::suffix::CarColor, co); }

void FCP_ExampleScript::Changemetalic(float value) {
  rt().log().warning("MMM");
  if (bodycl) bodycl->set_float(material_property::Metallic, value);
}

void FCP_ExampleScript::SetMat(float value) {
  if (bodycl) bodycl->set_float(material_property::Glossiness, value);
}
