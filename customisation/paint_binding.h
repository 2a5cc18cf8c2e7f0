#pragma once
// What the body and rim binders share: storing a picked colour under the bound car's key.
#include <string_view>

#include "platform/core/ref.h"
#include "platform/math/color.h"
#include "platform/render/material.h"

namespace platform {
class Runtime;
class SceneObject;
}  // namespace platform

namespace paint_binding {

// Paints `bound` with `co`, stores it as the colour preference car name + `suffix`, then the
// floats "g", "b", "r". With the bound car gone there is no key to store under: nothing happens.
void apply(platform::Runtime& rt, const platform::Ref<platform::SceneObject>& vehicle,
           const platform::MaterialRef& bound, std::string_view suffix, platform::Color co);

}  // namespace paint_binding
