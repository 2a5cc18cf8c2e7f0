/*
 * Pins down when controls raise events, for changes made by code and for actions of the player.
 * Tables run the shared rules over several controls, and single tests cover what is special to one
 * of them. Most tests build a fresh runtime, add listeners that count or record, then compare the
 * outcome with the expected events. Two rules recur: a setter raises its change event only when
 * the stored value really changes, and player actions report through their return value whether
 * the control accepted them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/core/runtime.h"
#include "platform/render/camera.h"
#include "platform/ui/controls.h"
#include "platform/ui/pack/progress_bar.h"
#include "platform/ui/widget.h"

namespace platform {
namespace {

using Trace = std::vector<std::string>;

// ---- Change events: one table for every control ------------------------------------------

// How one kind of control is driven: set a value from code, record its change events.
struct ControlCase {
  // Becomes the suffix of the generated test name, so it must be unique within the table and use
  // only letters, digits or underscores.
  const char* name;
  // Builds the control on `obj`, records each change event into `t`, and returns a setter
  // that sets the n-th test value (0 and 1 differ from the control's start value and from
  // each other).
  std::function<std::function<void(int)>(SceneObject& obj, Trace& t)> make;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name when a case
// fails, instead of dumping the bytes of the struct.
void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }

class ChangeEvents : public ::testing::TestWithParam<ControlCase> {
 protected:
  Runtime rt;
  Trace trace;
};

TEST_P(ChangeEvents, RaiseOnlyOnAnActualChange) {
  auto set = GetParam().make(rt.create_object("C"), trace);
  set(0);
  set(0);  // the same value again raises nothing
  set(1);
  // An ASSERT rather than an EXPECT, because the next line indexes two entries and must not run on
  // a shorter trace.
  ASSERT_EQ(trace.size(), 2u) << ::testing::PrintToString(trace);
  EXPECT_NE(trace[0], trace[1]);
}

TEST_P(ChangeEvents, ReachAnInactiveControlFromCode) {
  auto& obj = rt.create_object("C");
  auto set = GetParam().make(obj, trace);
  // Deactivated only after the listener is attached. A setter called from code still raises its
  // event then, unlike the player's actions, which PlayerReach shows being refused on a hidden
  // object.
  obj.set_active(false);
  set(0);
  EXPECT_EQ(trace.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, ChangeEvents,
    ::testing::Values(
        ControlCase{"Slider",
                    [](SceneObject& o, Trace& t) -> std::function<void(int)> {
                      // The returned setter keeps a reference to the component, so it may be
                      // called only while the runtime that owns the object is alive.
                      auto& s = o.add<Slider>();
                      s.on_value_changed.add([&t](float v) { t.push_back(fmt::format("{}", v)); });
                      return [&s](int n) { s.set_value(n == 0 ? 0.25f : 0.75f); };
                    }},
        ControlCase{"Toggle",
                    [](SceneObject& o, Trace& t) -> std::function<void(int)> {
                      auto& s = o.add<Toggle>();
                      s.on_value_changed.add([&t](bool v) { t.push_back(v ? "on" : "off"); });
                      // Case 0 switches the toggle on, since a new toggle is off and setting it
                      // off first would raise nothing.
                      return [&s](int n) { s.set_is_on(n == 0); };
                    }},
        ControlCase{"Dropdown",
                    [](SceneObject& o, Trace& t) -> std::function<void(int)> {
                      auto& s = o.add<Dropdown>();
                      s.options = {"a", "b", "c"};
                      s.on_value_changed.add([&t](int v) { t.push_back(std::to_string(v)); });
                      // Shifted by one because the dropdown starts at 0: the test values 0 and 1
                      // become entries 1 and 2, both real changes.
                      return [&s](int n) { s.set_value(n + 1); };
                    }},
        ControlCase{"InputField", [](SceneObject& o, Trace& t) -> std::function<void(int)> {
                      auto& s = o.add<InputField>();
                      s.on_value_changed.add([&t](std::string v) { t.push_back(v); });
                      return [&s](int n) { s.set_text(n == 0 ? "200" : "250"); };
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Slider range --------------------------------------------------------------------------

struct SliderCase {
  const char* name;
  float min, max;
  bool whole;
  // Applied after the range and the rounding mode, so it has to be a value that those settings
  // leave alone.
  float start;  // set without an event
  float set;
  float expected;
  int events;
};

void PrintTo(const SliderCase& c, std::ostream* os) { *os << c.name; }

class SliderRange : public ::testing::TestWithParam<SliderCase> {};

// The new value is clamped and rounded first and only then compared with the current one. The
// listener is added after the setup, so changes caused by setting the range or the start value are
// not counted.
TEST_P(SliderRange, ClampsAndRoundsBeforeComparing) {
  const auto& c = GetParam();
  Runtime rt;
  auto& s = rt.create_object("S").add<Slider>();
  s.set_max_value(c.max);
  s.set_min_value(c.min);
  s.set_whole_numbers(c.whole);
  s.set_value_without_notify(c.start);
  int events = 0;
  // No case expects -1, so a listener that never ran cannot pass for one that delivered the right
  // value.
  float seen = -1;
  s.on_value_changed.add([&](float v) {
    ++events;
    seen = v;
  });
  s.set_value(c.set);
  EXPECT_EQ(s.value(), c.expected);
  EXPECT_EQ(events, c.events);
  if (c.events > 0) {
    EXPECT_EQ(seen, c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, SliderRange,
    ::testing::Values(SliderCase{"InRange", 0, 10, false, 1, 2.5f, 2.5f, 1},
                      SliderCase{"AboveMaxClamps", 0, 10, false, 1, 50, 10, 1},
                      SliderCase{"BelowMinClamps", 2, 10, false, 5, -1, 2, 1},
                      SliderCase{"AboveMaxWhileAtMaxIsSilent", 0, 10, false, 10, 11, 10, 0},
                      SliderCase{"WholeNumbersRoundHalfToEven", 0, 10, true, 0, 2.5f, 2, 1},
                      SliderCase{"WholeNumbersRoundUp", 0, 10, true, 0, 3.5f, 4, 1},
                      SliderCase{"RoundsToCurrentIsSilent", 0, 10, true, 3, 3.4f, 3, 0},
                      SliderCase{"NotANumberGoesToMin", 1, 10, false, 5, NAN, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Lowering the maximum to 3 pulls the value from 8 down to 3 and raises one event. Raising it to 5
// afterwards does not bring back the old 8, as the slider keeps only the clamped value.
TEST(Slider, NewMaximumBelowTheValueMovesItAndRaises) {
  Runtime rt;
  auto& s = rt.create_object("S").add<Slider>();
  s.set_max_value(10);
  s.set_value(8);
  std::vector<float> seen;
  s.on_value_changed.add([&](float v) { seen.push_back(v); });
  s.set_max_value(3);
  s.set_max_value(5);  // the value stays at 3
  EXPECT_EQ(seen, std::vector<float>{3});
  EXPECT_EQ(s.value(), 3);
}

// ---- Listeners --------------------------------------------------------------------------------

TEST(Listeners, RunInOrderAddedAndTwiceWhenAddedTwice) {
  Runtime rt;
  auto& b = rt.create_object("B").add<Button>();
  Trace t;
  // Added twice below to show that the event does not merge equal listeners: each add is one more
  // call, at its own place in the order.
  auto first = [&] { t.push_back("first"); };
  b.on_click.add(first);
  b.on_click.add([&] { t.push_back("second"); });
  b.on_click.add(first);
  EXPECT_TRUE(b.tap());
  EXPECT_EQ(t, (Trace{"first", "second", "first"}));
}

TEST(Listeners, HandlerChangingAnotherControlRunsItsListenersInside) {
  Runtime rt;
  auto& toggle = rt.create_object("T").add<Toggle>();
  auto& slider = rt.create_object("S").add<Slider>();
  auto& label = rt.create_object("L").add<Text>();
  Trace t;
  toggle.on_value_changed.add([&](bool on) {
    t.push_back(fmt::format("toggle {}", on));
    slider.set_value(on ? 1.0f : 0.0f);
    t.push_back(fmt::format("toggle sees slider {}", slider.value()));
  });
  slider.on_value_changed.add([&](float v) {
    t.push_back(fmt::format("slider {}", v));
    label.text = fmt::format("{}", v);
    toggle.set_is_on(v > 0.5f);  // already on: raises nothing, no loop
  });
  toggle.set_is_on(true);
  EXPECT_EQ(t, (Trace{"toggle true", "slider 1", "toggle sees slider 1"}));
  EXPECT_EQ(label.text, "1");
}

TEST(Listeners, ListenerAddedDuringAnEventRunsFromTheNextOne) {
  Runtime rt;
  auto& b = rt.create_object("B").add<Button>();
  int late = 0;
  // Every tap adds one more listener. The first tap adds one that does not run yet; the second
  // runs that one and adds another, which waits in turn, so late is 1 and not 2. Adding to the
  // list while it is being walked must therefore be allowed.
  b.on_click.add([&] { b.on_click.add([&] { ++late; }); });
  b.tap();
  EXPECT_EQ(late, 0);
  b.tap();
  EXPECT_EQ(late, 1);
}

// ---- Player actions -------------------------------------------------------------------------

struct Reach {
  const char* name;
  // Called once per control with the same object, so a setup that acts on the object or its parent
  // must give the same result when repeated.
  std::function<void(SceneObject& obj, Selectable& c)> setup;
  bool reaches;
};

void PrintTo(const Reach& r, std::ostream* os) { *os << r.name; }

class PlayerReach : public ::testing::TestWithParam<Reach> {};

// Four kinds of control share one child object, so hiding the object or its parent affects them
// all together. Each action would cause one counted event if accepted, giving 4 in the usable case
// and 0 otherwise, and its return value must agree.
TEST_P(PlayerReach, OnlyAUsableControlTakesThePlayersInput) {
  Runtime rt;
  auto& parent = rt.create_object("Panel");
  auto& obj = rt.create_object("Control", &parent);
  auto& button = obj.add<Button>();
  auto& toggle = obj.add<Toggle>();
  auto& dropdown = obj.add<Dropdown>();
  auto& field = obj.add<InputField>();
  dropdown.options = {"a", "b"};
  // The setup sees each control through the Selectable base, which is enough to disable it or to
  // clear interactable.
  for (Selectable* c : std::vector<Selectable*>{&button, &toggle, &dropdown, &field}) GetParam().setup(obj, *c);
  int events = 0;
  button.on_click.add([&] { ++events; });
  toggle.on_value_changed.add([&](bool) { ++events; });
  dropdown.on_value_changed.add([&](int) { ++events; });
  field.on_end_edit.add([&](std::string) { ++events; });
  const bool r = GetParam().reaches;
  EXPECT_EQ(button.tap(), r);
  EXPECT_EQ(toggle.click(), r);
  EXPECT_EQ(dropdown.choose(1), r);
  EXPECT_EQ(field.submit("x"), r);
  EXPECT_EQ(events, r ? 4 : 0);
}

// Each refusing case breaks just one condition: the parent is active, the object is active, the
// component is enabled, the control is interactable. The usable case changes nothing and shows
// that the actions work otherwise.
INSTANTIATE_TEST_SUITE_P(
    Controls, PlayerReach,
    ::testing::Values(Reach{"Usable", [](SceneObject&, Selectable&) {}, true},
                      Reach{"ParentHidden", [](SceneObject& o, Selectable&) { o.parent()->set_active(false); }, false},
                      Reach{"Hidden", [](SceneObject& o, Selectable&) { o.set_active(false); }, false},
                      Reach{"Disabled", [](SceneObject&, Selectable& c) { c.set_enabled(false); }, false},
                      Reach{"NotInteractable", [](SceneObject&, Selectable& c) { c.interactable = false; }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// With two options the valid picks are 0 and 1, so 2 is the first index past the end. A refused
// pick leaves the value at 0.
TEST(Dropdown, PlayerCannotPickAMissingOption) {
  Runtime rt;
  auto& d = rt.create_object("D").add<Dropdown>();
  d.options = {"a", "b"};
  EXPECT_FALSE(d.choose(2));
  EXPECT_FALSE(d.choose(-1));
  EXPECT_EQ(d.value(), 0);
}

// The shown text is kept apart from the options: set_value and refresh_shown_value update it,
// while assigning a new list does not. That is why "Night" stays visible after the list has become
// Dawn and Dusk, until the refresh looks up entry 1 again.
TEST(Dropdown, ShowsTheEntryOfItsValue) {
  Runtime rt;
  auto& d = rt.create_object("D").add<Dropdown>();
  d.options = {"Day", "Night"};
  d.refresh_shown_value();
  EXPECT_EQ(d.shown_text(), "Day");
  d.set_value(1);
  EXPECT_EQ(d.shown_text(), "Night");
  d.options = {"Dawn", "Dusk"};
  EXPECT_EQ(d.shown_text(), "Night");  // until refreshed
  d.refresh_shown_value();
  EXPECT_EQ(d.shown_text(), "Dusk");
  int seen = -1;
  d.on_value_changed.add([&](int v) { seen = v; });
  d.set_value(3);  // code may name no option: the event carries it, nothing is shown
  EXPECT_EQ(seen, 3);
  EXPECT_EQ(d.shown_text(), "");
}

TEST(InputField, SubmitRaisesValueChangedThenEndEdit) {
  Runtime rt;
  auto& f = rt.create_object("F").add<InputField>();
  Trace t;
  f.on_value_changed.add([&](std::string s) { t.push_back("changed " + s); });
  f.on_end_edit.add([&](std::string s) { t.push_back("end " + s); });
  f.submit("250");
  // The end of editing is reported for each submit, while the changed event follows the usual rule
  // of needing different text. A listener that must react to every submit therefore belongs on
  // on_end_edit.
  f.submit("250");  // editing ended again with the same text: no change, but an end of edit
  EXPECT_EQ(t, (Trace{"changed 250", "end 250", "end 250"}));
}

TEST(PointerArea, DownDragUpOnAShownElement) {
  Runtime rt;
  auto& obj = rt.create_object("Drag");
  auto& area = obj.add<PointerArea>();
  Trace t;
  // Builds a listener that writes its label, the position and the delta. The label pointer is
  // captured by value, as the parameter is gone once note returns; the trace is captured by
  // reference and outlives the listeners.
  auto note = [&](const char* what) {
    return [&t, what](PointerData p) {
      t.push_back(fmt::format("{} {},{} {},{}", what, p.position.x, p.position.y, p.delta.x, p.delta.y));
    };
  };
  area.on_pointer_down.add(note("down"));
  area.on_drag.add(note("drag"));
  area.on_pointer_up.add(note("up"));
  // Refused calls must also leave no line in the trace, which the final comparison confirms.
  EXPECT_FALSE(area.drag({1, 1}));           // nothing pressed
  EXPECT_FALSE(area.pointer_up({0, 0}));     // nothing pressed
  EXPECT_TRUE(area.pointer_down({10, 20}));
  // A drag is given as a movement and an up as a position; the area works out the other half from
  // the last position. From 10,20 the drag by 5,0 leads to 15,20, and the up at 15,22 then has a
  // delta of 0,2.
  EXPECT_TRUE(area.drag({5, 0}));
  EXPECT_TRUE(area.pointer_up({15, 22}));
  obj.set_active(false);
  EXPECT_FALSE(area.pointer_down({0, 0}));
  EXPECT_EQ(t, (Trace{"down 10,20 0,0", "drag 15,20 5,0", "up 15,22 0,2"}));
}

// Hiding ends the press for good: after showing the object again a drag is refused until a new
// pointer_down, so a press cannot stay stuck across a closed panel.
TEST(PointerArea, HidingReleasesThePointer) {
  Runtime rt;
  auto& obj = rt.create_object("Drag");
  auto& area = obj.add<PointerArea>();
  area.pointer_down({1, 1});
  obj.set_active(false);
  obj.set_active(true);
  EXPECT_FALSE(area.pressed());
  EXPECT_FALSE(area.drag({1, 0}));
}

TEST(Canvas, LosesItsCameraWhenTheCameraGoes) {
  Runtime rt;
  auto& canvas = rt.create_object("Canvas").add<Canvas>();
  auto& cam = rt.create_object("Camera").add<Camera>();
  canvas.camera = &cam;
  EXPECT_EQ(canvas.camera.get(), &cam);
  // The canvas holds a handle that turns empty as soon as the camera's object is destroyed, with
  // no step in between. cam itself dangles or is about to, so only the handle is read afterwards.
  rt.destroy(cam.object());
  EXPECT_FALSE(canvas.camera);
}

// Results outside 0 to 1 are clamped on the way in, so callers may pass a raw ratio: 1.5 / 0.9 is
// about 1.67 and is stored as 1, and -2 is stored as 0.
TEST(Image, FillAmountStaysInRange) {
  Runtime rt;
  auto& img = rt.create_object("I").add<Image>();
  EXPECT_EQ(img.fill_amount(), 1);
  img.set_fill_amount(0.5f);
  EXPECT_EQ(img.fill_amount(), 0.5f);
  img.set_fill_amount(1.5f / 0.9f);
  EXPECT_EQ(img.fill_amount(), 1);
  img.set_fill_amount(-2);
  EXPECT_EQ(img.fill_amount(), 0);
}

// value and max_value are plain fields, so writing them changes nothing on screen until refresh
// copies them. The fill is the ratio, 200 / 400 = 0.5, and is limited to 1. The shown number is
// not limited: 900 of 400 shows 900 with a full bar.
TEST(ProgressBar, ShowsTheValueOnlyAfterRefresh) {
  Runtime rt;
  auto& bar = rt.create_object("Bar").add<ProgressBar>();
  bar.max_value = 400;
  bar.value = 200;
  EXPECT_EQ(bar.shown_value(), 0);
  bar.refresh();
  EXPECT_EQ(bar.shown_value(), 200);
  EXPECT_EQ(bar.fill_amount(), 0.5f);
  bar.value = 900;
  bar.refresh();
  EXPECT_EQ(bar.shown_value(), 900);
  EXPECT_EQ(bar.fill_amount(), 1);
}

}  // namespace
}  // namespace platform
