/*
 * Checks that UI_BIND ties a control's event to a method of a named class and records a printable
 * name for it. The fixture owns the runtime, a trace and one handler component; each test binds
 * handlers to a control, drives the control from code and compares the trace, or reads back the
 * names the control lists. The last test also shows that a binding tolerates the loss of its
 * target object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/core/runtime.h"
#include "platform/ui/bind.h"
#include "platform/ui/controls.h"

namespace platform {
namespace {

using Trace = std::vector<std::string>;

// A scene's handler component, the way the game writes them.
class uihandle : public Component {
 public:
  // Has to point at a live trace before an event fires, as the handlers below use it without a
  // null check.
  Trace* trace = nullptr;
  void Start_Mision() { trace->push_back("Start_Mision"); }
  void Set_framerate(int fps) { trace->push_back(fmt::format("Set_framerate {}", fps)); }
  void Set_density(float v) { trace->push_back(fmt::format("Set_density {}", v)); }
  void Set_Sky(Dropdown& d) { trace->push_back(fmt::format("Set_Sky {}", d.value())); }
};

class Bind : public ::testing::Test {
 protected:
  // Declaration order matters: the initializer of mgr calls make_handler, which uses both rt and
  // trace, so these two must be constructed first.
  Runtime rt;
  Trace trace;
  uihandle& mgr = make_handler();
  uihandle& make_handler() {
    auto& h = rt.create_object("meneger").add<uihandle>();
    h.trace = &trace;
    return h;
  }
};

TEST_F(Bind, RecordsTheHandlerNamesForTheTree) {
  auto& b = rt.create_object("Start").add<Button>();
  UI_BIND(b.on_click, mgr, uihandle, Start_Mision);
  UI_BIND(b.on_click, mgr, uihandle, Set_framerate, 60);
  b.on_click.add([] {});  // a listener from code has no name and is not shown
  EXPECT_EQ(b.bound_handlers(), (std::vector<std::string>{"uihandle.Start_Mision", "uihandle.Set_framerate"}));
  b.tap();
  EXPECT_EQ(trace, (Trace{"Start_Mision", "Set_framerate 60"}));
}

// The tree's form names the object an activation call switches, read when printed; the handler
// names stay bare for the scene tests, and a handler with fixed arguments on a component shows
// only its name.
TEST_F(Bind, ActivationCallsNameTheirObjectAndValueWherePrinted) {
  SceneObject& canvas = rt.create_object("Canvas");
  SceneObject& panel = rt.create_object("Daily", &canvas);
  auto& b = rt.create_object("Open").add<Button>();
  UI_BIND(b.on_click, panel, SceneObject, set_active, true);
  UI_BIND(b.on_click, panel, SceneObject, set_active, false);
  UI_BIND(b.on_click, mgr, uihandle, Set_framerate, 60);
  EXPECT_EQ(b.bound_handlers(),
            (std::vector<std::string>{"SceneObject.set_active", "SceneObject.set_active", "uihandle.Set_framerate"}));
  EXPECT_EQ(b.bound_calls(), (std::vector<std::string>{"SceneObject.set_active(Canvas/Daily, on)",
                                                       "SceneObject.set_active(Canvas/Daily, off)",
                                                       "uihandle.Set_framerate"}));
  // Moving the panel to the root shortens its printed path from Canvas/Daily to Daily without
  // binding again. After the destroy, the path reads "gone" while the bound value still prints as
  // "on".
  panel.transform().set_parent(nullptr);
  EXPECT_EQ(b.bound_calls().front(), "SceneObject.set_active(Daily, on)");
  rt.destroy(panel);
  EXPECT_EQ(b.bound_calls().front(), "SceneObject.set_active(gone, on)");
}

TEST_F(Bind, PassesTheEventsValueOrTheFixedArguments) {
  auto& s = rt.create_object("Density").add<Slider>();
  s.set_max_value(100);
  UI_BIND(s.on_value_changed, mgr, uihandle, Set_density);
  UI_BIND(s.on_value_changed, mgr, uihandle, Start_Mision);  // no argument: the value is dropped
  // A fixed argument replaces the event's value, so one change to 40 gives 40 to the first binding
  // and 7.5 to this one.
  UI_BIND(s.on_value_changed, mgr, uihandle, Set_density, 7.5f);
  s.set_value(40);
  EXPECT_EQ(trace, (Trace{"Set_density 40", "Start_Mision", "Set_density 7.5"}));
}

TEST_F(Bind, HandsAControlItselfToItsHandler) {
  auto& d = rt.create_object("Sky").add<Dropdown>();
  d.options = {"a", "b", "c"};
  // std::ref hands over the dropdown itself instead of a copy. Set_Sky then reads 2 from it, so
  // the new value is stored before the event is raised.
  UI_BIND(d.on_value_changed, mgr, uihandle, Set_Sky, std::ref(d));
  d.set_value(2);
  EXPECT_EQ(trace, (Trace{"Set_Sky 2"}));
}

TEST_F(Bind, SkipsAHandlerWhoseComponentIsGone) {
  auto& b = rt.create_object("Start").add<Button>();
  UI_BIND(b.on_click, mgr, uihandle, Start_Mision);
  // The binding must notice the loss both before and after the runtime steps, hence a tap on each
  // side of rt.step. From here on mgr must not be used.
  rt.destroy(mgr.object());
  b.tap();
  rt.step(0.02);
  b.tap();
  EXPECT_TRUE(trace.empty());
}

}  // namespace
}  // namespace platform
