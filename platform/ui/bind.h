#pragma once
// Binding a scene's handler to a control's event, the way the editor does it: the listener is
// tied to the handler's component and keeps the handler's name ("uihandle.Start_Mision") so
// that the scene tree can show what each control does.
//
//   UI_BIND(start.on_click, mgr, uihandle, Start_Mision);            // event's own argument, if any
//   UI_BIND(fps30.on_click, settings, setting_manager, Set_framerate, 0);  // fixed argument
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace platform {

// Components whose events scenes bind list the names of the bound handlers.
class HandlerSource {
 public:
  virtual ~HandlerSource() = default;
  virtual std::vector<std::string> bound_handlers() const = 0;
  // The same names as the tree prints them, with the target and value of an activation call:
  // "SceneObject.set_active(Canvas/Daily, on)".
  virtual std::vector<std::string> bound_calls() const { return bound_handlers(); }
};

namespace bind_detail {
template <class A>
std::string arg_text(const A& a) {
  if constexpr (std::is_same_v<A, bool>)
    return a ? "on" : "off";
  else
    return std::to_string(a);
}
}  // namespace bind_detail

// Calls target.method with the event's arguments, with none, or with the fixed arguments given
// (a method bound with fixed arguments ignores the event's own). Pass std::ref(x) to bind an
// object itself, e.g. a dropdown handed to its own handler. `name` is kept, not copied: a literal.
template <class... EvArgs, class T, class C, class R, class... MArgs, class... Fixed>
ListenerId bind(Event<EvArgs...>& event, T& target, R (C::*method)(MArgs...), const char* name, Fixed... fixed) {
  static_assert(std::is_base_of_v<C, T>, "the handler must be a method of the target");
  C* self = &target;
  typename Event<EvArgs...>::Detail detail;
  if constexpr (std::is_same_v<C, SceneObject> && sizeof...(Fixed) > 0 && (std::is_integral_v<Fixed> && ...)) {
    // An object switched by the engine's own call: the tree names the object and the value,
    // written out only when the tree prints.
    detail = [obj = Ref<SceneObject>(&target), fixed...] {
      const SceneObject* o = obj.get();
      std::string text = "(" + (o != nullptr ? o->path() : std::string("gone"));
      ((text += ", " + bind_detail::arg_text(fixed)), ...);
      return text + ")";
    };
  }
  auto call = [self, method, args = std::tuple<Fixed...>(std::move(fixed)...)]([[maybe_unused]] EvArgs... ev) {
    if constexpr (sizeof...(Fixed) > 0)
      std::apply([&](const auto&... a) { (self->*method)(a...); }, args);
    else if constexpr (sizeof...(MArgs) == 0)
      (self->*method)();
    else
      (self->*method)(ev...);
  };
  if constexpr (std::is_base_of_v<Handled, T>)
    return event.add_named(static_cast<const Handled&>(target), std::move(call), name, std::move(detail));
  else
    return event.add_named(std::move(call), name, std::move(detail));
}

}  // namespace platform

#define UI_BIND(event, target, Class, Method, ...) \
  ::platform::bind(event, target, &Class::Method, #Class "." #Method __VA_OPT__(, ) __VA_ARGS__)
