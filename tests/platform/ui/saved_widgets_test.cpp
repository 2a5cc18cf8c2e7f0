/*
 * Checks three widgets that keep their state in the runtime's preferences: a selector, a slider
 * and a switch. Each fixture configures its widget on an inactive object, so opening the panel is
 * the moment the widget wakes, reads its key and possibly writes it. Tests therefore put stored
 * values in place before open() and compare state, key and event trace after it. Much of the
 * checking concerns order, since some listeners record what the key holds at the time they run.
 * The widgets differ in this and in whether a missing key is filled in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/ui/controls.h"
#include "platform/ui/pack/saved_widgets.h"

namespace platform {
namespace {

using Trace = std::vector<std::string>;

// A widget is configured on an inactive object, as a closed settings panel holds it, and
// wakes when the test opens the panel.
struct Panel {
  // Must come before obj, whose initializer creates the object in it.
  Runtime rt;
  SceneObject& obj = rt.create_object("W");
  // Runs before the members of a derived fixture are initialized, so the widgets they add land on
  // an object that is already inactive and do not wake half configured.
  Panel() { obj.set_active(false); }
  void open() { obj.set_active(true); }
};

// ---- Selector -------------------------------------------------------------------------------

struct SelectorFixture : Panel {
  // The listeners capture `this`, so a fixture has to stay where it was built.
  SavedSelector& sel;
  Text& label;
  Trace trace;
  // The default index is 1 rather than 0, so a fallback to the default can be told from an index
  // that was never set.
  explicit SelectorFixture(int n_options, int default_index = 1) : sel(obj.add<SavedSelector>()), label(obj.add<Text>()) {
    // The widget puts its own prefix in front, so the tests look for
    // HorizontalSelector_controlertype in the preferences.
    sel.save_key = "controlertype";
    sel.default_index = default_index;
    sel.label = &label;
    for (int i = 0; i < n_options; ++i) {
      sel.options.push_back({"opt" + std::to_string(i), {}});
      // The index is captured by value, since the loop variable is gone by the time an option is
      // selected.
      sel.options.back().on_item_select.add([this, i] { trace.push_back("select " + std::to_string(i)); });
    }
    sel.on_value_changed.add([this](int v) { trace.push_back("value " + std::to_string(v)); });
  }
};

struct SelectorWakeCase {
  const char* name;
  std::optional<int> stored;  // the key's content before the wake, or missing
  int options;
  bool start_events;
  // Not checked when the case has no options, as there is no entry to be on or to show.
  int want_index;
  std::optional<int> want_key;
  Trace want_trace;
};
void PrintTo(const SelectorWakeCase& c, std::ostream* os) { *os << c.name; }

class SelectorWake : public ::testing::TestWithParam<SelectorWakeCase> {};

// A stored index counts only if it names an existing option. Otherwise the default is shown, but
// the bad entry is left in place; only a key that is missing altogether gets written. The read
// falls back to -99 because -1 is itself one of the stored values and could not reveal a missing
// key.
TEST_P(SelectorWake, RestoresOrFirstWritesItsKey) {
  const auto& c = GetParam();
  SelectorFixture f(c.options);
  f.sel.invoke_at_start = c.start_events;
  if (c.stored) f.rt.prefs().set_int("HorizontalSelector_controlertype", *c.stored);
  f.open();
  if (c.options > 0) {
    EXPECT_EQ(f.sel.index(), c.want_index);
    EXPECT_EQ(f.label.text, "opt" + std::to_string(c.want_index));
  }
  if (c.want_key)
    EXPECT_EQ(f.rt.prefs().get_int("HorizontalSelector_controlertype", -99), *c.want_key);
  else
    EXPECT_FALSE(f.rt.prefs().has_key("HorizontalSelector_controlertype"));
  EXPECT_EQ(f.trace, c.want_trace);
}

// With three options the valid indexes are 0 to 2, so a stored 3 is the first one past the end:
// the selector shows option 1 and the key still holds 3. Opening the panel raises no events unless
// start events are on, and then the option's own event comes before the general one.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectorWake,
    ::testing::Values(
        SelectorWakeCase{"MissingKeyWritesTheDefault", std::nullopt, 3, false, 1, 1, {}},
        SelectorWakeCase{"StoredIndexWins", 2, 3, false, 2, 2, {}},
        SelectorWakeCase{"StoredIndexPastTheOptionsFallsBackAndStays", 3, 3, false, 1, 3, {}},
        SelectorWakeCase{"NegativeStoredIndexFallsBackAndStays", -1, 3, false, 1, -1, {}},
        SelectorWakeCase{"HugeStoredIndexFallsBackAndStays", std::numeric_limits<int>::max(), 3, false, 1,
                         std::numeric_limits<int>::max(), {}},
        SelectorWakeCase{"NoOptionsReadsAndWritesNothing", std::nullopt, 0, true, 0, std::nullopt, {}},
        SelectorWakeCase{"StartEventsRaiseSelectThenValue", 0, 3, true, 0, 0, {"select 0", "value 0"}}),
    [](const auto& i) { return std::string(i.param.name); });

// Stepping the runtime does not wake a widget on an inactive object, so even the first write of
// the default waits for the panel to open.
TEST(SavedSelector, ClosedPanelLeavesTheKeyMissing) {
  SelectorFixture f(3);
  f.rt.step(0.02f);
  EXPECT_FALSE(f.rt.prefs().has_key("HorizontalSelector_controlertype"));
}

// Without its label the selector gives up before touching any state. The index stays at 0, which
// is neither the stored 2 nor the default 1, so neither the restore nor the fallback took place.
TEST(SavedSelector, MissingLabelLogsAndTouchesNoKey) {
  SelectorFixture f(3);
  f.sel.label = nullptr;
  f.rt.prefs().set_int("HorizontalSelector_controlertype", 2);
  f.open();
  EXPECT_EQ(f.rt.log().lines().size(), 1u);
  EXPECT_EQ(f.sel.index(), 0);
  EXPECT_EQ(f.rt.prefs().get_int("HorizontalSelector_controlertype"), 2);
}

struct StepCase {
  const char* name;
  int start;  // stored index at wake
  bool wrap;
  // Only the sign counts: above zero calls forward(), anything else previous().
  int dir;
  int want_index;
  Trace want_trace;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class SelectorStep : public ::testing::TestWithParam<StepCase> {};

// Each step writes the key, even one blocked at an end, but events are raised only if the index
// moves. The listener added here runs after the fixture's own, so its "key" line follows "value"
// and shows the index already saved.
TEST_P(SelectorStep, MovesThenWritesTheIndexEvenWhenItStays) {
  const auto& c = GetParam();
  SelectorFixture f(3);
  f.sel.loop_selection = c.wrap;
  f.rt.prefs().set_int("HorizontalSelector_controlertype", c.start);
  f.open();
  // A listener sees the key already written.
  f.sel.on_value_changed.add(
      [&](int) { f.trace.push_back("key " + std::to_string(f.rt.prefs().get_int("HorizontalSelector_controlertype"))); });
  // A marker that is no valid index. In the blocked cases the selector was already at the stored
  // index, so without the marker an unchanged key would look the same as a rewritten one.
  f.rt.prefs().set_int("HorizontalSelector_controlertype", 77);
  c.dir > 0 ? f.sel.forward() : f.sel.previous();
  EXPECT_EQ(f.sel.index(), c.want_index);
  EXPECT_EQ(f.label.text, "opt" + std::to_string(c.want_index));
  EXPECT_EQ(f.rt.prefs().get_int("HorizontalSelector_controlertype"), c.want_index);
  EXPECT_EQ(f.trace, c.want_trace);
}

// Without wrapping, a step past either end leaves the index alone. With it, forward from 2 leads
// to 0 and back from 0 leads to 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectorStep,
    ::testing::Values(
        StepCase{"Forward", 0, false, +1, 1, {"select 1", "value 1", "key 1"}},
        StepCase{"Back", 2, false, -1, 1, {"select 1", "value 1", "key 1"}},
        StepCase{"ForwardAtTheEndStays", 2, false, +1, 2, {}},
        StepCase{"BackAtTheStartStays", 0, false, -1, 0, {}},
        StepCase{"ForwardWraps", 2, true, +1, 0, {"select 0", "value 0", "key 0"}},
        StepCase{"BackWraps", 0, true, -1, 2, {"select 2", "value 2", "key 2"}}),
    [](const auto& i) { return std::string(i.param.name); });

// With saving off neither the wake nor the step creates the key, though the selector still moves
// from the default 1 to 2.
TEST(SavedSelector, StepWithoutSavingLeavesTheKey) {
  SelectorFixture f(3);
  f.sel.save_value = false;
  f.open();
  f.sel.forward();
  EXPECT_EQ(f.sel.index(), 2);
  EXPECT_FALSE(f.rt.prefs().has_key("HorizontalSelector_controlertype"));
}

// ---- Slider ---------------------------------------------------------------------------------

struct SliderFixture : Panel {
  // Initialized before the saved widget, so the slider is already on the object when SavedSlider
  // is added. The comma expression for saved sets the tag first; the key soundMUIPSliderValue
  // starts with that tag.
  Slider& slider;
  SavedSlider& saved;
  Trace trace;
  SliderFixture() : slider(obj.add<Slider>()), saved((obj.set_tag("sound"), obj.add<SavedSlider>())) {
    // Raised before the value is set, so that 400 fits the range. Both happen before the listeners
    // are added and leave the trace empty.
    slider.set_max_value(1000);
    slider.set_value(400);
    slider.on_value_changed.add([this](float v) { trace.push_back("slider " + std::to_string(static_cast<int>(v))); });
    saved.on_value_changed.add([this](float v) {
      // The key is read inside the listener, so the trace tells whether it was written before the
      // event; -1 stands for a missing key.
      trace.push_back("saved " + std::to_string(static_cast<int>(v)) + " key " +
                      std::to_string(static_cast<int>(rt.prefs().get_float("soundMUIPSliderValue", -1))));
    });
  }
};

struct SliderWakeCase {
  const char* name;
  std::optional<float> stored;
  bool raise_on_wake;
  float want_value;
  Trace want_trace;
};
void PrintTo(const SliderWakeCase& c, std::ostream* os) { *os << c.name; }

class SliderWake : public ::testing::TestWithParam<SliderWakeCase> {};

// Restoring goes through the slider's normal setter, so the slider's own event is raised, while
// the saved widget stays quiet and writes no key. Unlike the selector and the switch, a missing
// key is left missing.
TEST_P(SliderWake, RestoresAndWritesNothing) {
  const auto& c = GetParam();
  SliderFixture f;
  f.saved.invoke_on_awake = c.raise_on_wake;
  if (c.stored) f.rt.prefs().set_float("soundMUIPSliderValue", *c.stored);
  f.open();
  EXPECT_EQ(f.slider.value(), c.want_value);
  EXPECT_EQ(f.rt.prefs().has_key("soundMUIPSliderValue"), c.stored.has_value());
  EXPECT_EQ(f.trace, c.want_trace);
}

// A stored value passes the slider's own limits: 5000 becomes 1000, and NaN becomes the minimum 0.
// With the wake event on, the trace ends in "key -1" because the value is announced without being
// saved.
INSTANTIATE_TEST_SUITE_P(
    Cases, SliderWake,
    ::testing::Values(
        SliderWakeCase{"MissingKeyKeepsTheValue", std::nullopt, false, 400, {}},
        SliderWakeCase{"StoredValueIsSetWithTheSlidersEvent", 250, false, 250, {"slider 250"}},
        SliderWakeCase{"StoredValueOutOfRangeIsClamped", 5000, false, 1000, {"slider 1000"}},
        SliderWakeCase{"StoredNaNReadsAsTheMinimum", std::numeric_limits<float>::quiet_NaN(), false, 0, {"slider 0"}},
        SliderWakeCase{"RaiseOnWakeSendsTheValueOnce", std::nullopt, true, 400, {"saved 400 key -1"}}),
    [](const auto& i) { return std::string(i.param.name); });

// One change runs through two layers: the slider tells its listeners, the saved widget among them
// writes the key, and then raises its own event. Code that reads the key should listen to the
// saved widget, as the slider's listeners may run before the write.
TEST(SavedSlider, EveryChangeWritesTheKeyBeforeItsEvent) {
  SliderFixture f;
  f.open();
  f.slider.set_value(120);
  EXPECT_EQ(f.rt.prefs().get_float("soundMUIPSliderValue"), 120);
  EXPECT_EQ(f.trace, (Trace{"slider 120", "saved 120 key 120"}));
}

// Saving starts with the wake. Until then the slider changes as usual, but nothing carries its
// value to the preferences.
TEST(SavedSlider, ClosedPanelWritesNothingOnChange) {
  SliderFixture f;
  f.slider.set_value(120);
  EXPECT_FALSE(f.rt.prefs().has_key("soundMUIPSliderValue"));
}

// ---- Switch ---------------------------------------------------------------------------------

struct SwitchFixture : Panel {
  SavedSwitch& sw;
  Trace trace;
  // The tag is set before the component is added, and the key ShadowSwitch starts with it. All
  // three listeners append the key's content at the time of the call, which makes the moment of
  // the write visible in the trace.
  SwitchFixture() : sw((obj.set_tag("Shadow"), obj.add<SavedSwitch>())) {
    sw.on_events.add([this] { trace.push_back("on " + key()); });
    sw.off_events.add([this] { trace.push_back("off " + key()); });
    sw.on_value_changed.add([this](bool v) { trace.push_back(std::string("value ") + (v ? "1" : "0") + " " + key()); });
  }
  std::string key() const { return rt.prefs().get_string("ShadowSwitch", "-"); }
};

struct SwitchWakeCase {
  const char* name;
  std::optional<std::string> stored;
  // The value is_on has before the wake; it holds unless the key contains "true" or "false".
  bool editor_on;
  bool start_events;
  bool want_on;
  std::string want_key;  // "-" for missing
  Trace want_trace;
};
void PrintTo(const SwitchWakeCase& c, std::ostream* os) { *os << c.name; }

class SwitchWake : public ::testing::TestWithParam<SwitchWakeCase> {};

// Only the texts "true" and "false" decide the state. A missing or empty key is filled with the
// present state, while other text is ignored and left as it is.
TEST_P(SwitchWake, RestoresOrFirstWritesItsKey) {
  const auto& c = GetParam();
  SwitchFixture f;
  f.sw.is_on = c.editor_on;
  f.sw.invoke_at_start = c.start_events;
  if (c.stored) f.rt.prefs().set_string("ShadowSwitch", *c.stored);
  f.open();
  EXPECT_EQ(f.sw.is_on, c.want_on);
  EXPECT_EQ(f.key(), c.want_key);
  EXPECT_EQ(f.trace, c.want_trace);
}

// Start events here raise only the on or the off event, with no value event after it, unlike the
// selector. In "StartEventsOff" the key already reads false when the event runs, so the first
// write comes before it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchWake,
    ::testing::Values(
        SwitchWakeCase{"MissingWritesTheEditorState", std::nullopt, false, false, false, "false", {}},
        SwitchWakeCase{"MissingWritesOnToo", std::nullopt, true, false, true, "true", {}},
        SwitchWakeCase{"EmptyCountsAsMissing", "", true, false, true, "true", {}},
        SwitchWakeCase{"TrueTurnsItOn", "true", false, false, true, "true", {}},
        SwitchWakeCase{"FalseTurnsItOff", "false", true, false, false, "false", {}},
        SwitchWakeCase{"OtherTextKeepsTheEditorStateUnwritten", "yes", true, false, true, "yes", {}},
        SwitchWakeCase{"StartEventsOn", "true", false, true, true, "true", {"on true"}},
        SwitchWakeCase{"StartEventsOff", std::nullopt, false, true, false, "false", {"off false"}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(SavedSwitch, ClosedPanelLeavesTheKeyMissing) {
  SwitchFixture f;
  f.rt.step(0.02f);
  EXPECT_EQ(f.key(), "-");
}

// A click runs on_events while the key still holds the old "false" and saves before
// on_value_changed, which sees "true". set_off saves first, so both of its events see the new
// text. A handler of the on or off event that reads the key thus gets a different answer depending
// on how the switch was moved.
TEST(SavedSwitch, ClickRaisesBeforeItWritesAndSetWritesFirst) {
  SwitchFixture f;
  f.open();
  // Opening wrote "false" to the key, which is the old content the click's first line shows.
  f.trace.clear();
  ASSERT_TRUE(f.sw.click());
  EXPECT_EQ(f.trace, (Trace{"on false", "value 1 true"}));
  f.trace.clear();
  f.sw.set_off();
  EXPECT_EQ(f.trace, (Trace{"off false", "value 0 false"}));
  f.trace.clear();
  f.sw.set_off();  // the same state again still runs its events
  EXPECT_EQ(f.trace, (Trace{"off false", "value 0 false"}));
}

// A click is a player action and is refused while the panel is closed. With saving off, the wake,
// the click and set_off all leave the key missing.
TEST(SavedSwitch, ClickNeedsAnOpenPanelAndSavingOffWritesNothing) {
  SwitchFixture f;
  f.sw.save_value = false;
  EXPECT_FALSE(f.sw.click());
  f.open();
  ASSERT_TRUE(f.sw.click());
  f.sw.set_off();
  EXPECT_EQ(f.key(), "-");
}

}  // namespace
}  // namespace platform
