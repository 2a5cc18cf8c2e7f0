/*
 * Plays script lines on a small scene built by hand and checks what they do, which problem they
 * report and how the tree prints the scene. build_scene connects the controls to uihandle and
 * Dragger, whose handlers write to the runtime's log, so a test can read there which ones ran, in
 * what order and with what value. Runner opens that scene, and its play() passes text to
 * ScriptRunner::run_lines and returns the problems. The runtime and the runner live for a whole
 * test, so a later play() continues from the state the earlier one left.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/runner.h"
#include "app/tree.h"
#include "platform/ads/ad_service.h"
#include "platform/cloud/cloud.h"
#include "platform/colorpicker/color_picker.h"
#include "platform/core/runtime.h"
#include "platform/core/text.h"
#include "platform/input/input.h"
#include "platform/ui/bind.h"
#include "platform/ui/controls.h"
#include "platform/ui/pack/saved_widgets.h"
#include "platform/ui/sprite.h"
#include "platform/ui/widget.h"

namespace cargame {
namespace {

using namespace platform;

// The scene's handler: every call leaves a log line.
class uihandle : public Component {
 public:
  void Start_Mision() { rt().log().info("Start_Mision"); }
  void Set_density(float v) { rt().log().info(fmt::format("density {}", v)); }
  // to_text gives True or False, the spelling the expected log lines use.
  void Set_smoke(bool on) { rt().log().info(fmt::format("smoke {}", to_text(on))); }
  // Bound to the dropdown and to the selector alike, so a "sky" line can come from either.
  void Set_Sky(int i) { rt().log().info(fmt::format("sky {}", i)); }
  void Set_name(std::string s) { rt().log().info("name " + s); }
  void Set_paint(Color c) { rt().log().info("paint " + to_text(c)); }
  // Writes no log line; tests see the effect in quit_requested() or in the refusal of the next
  // script line.
  void Quit() { rt().quit(); }
};

class Dragger : public Component {
 protected:
  void on_wake() override {
    // Used without a null check, so the PointerArea must be on the object before this runs;
    // build_scene adds it first.
    auto* area = object().get<PointerArea>();
    area->on_pointer_down.add(*this, [this](PointerData p) { note("down", p); });
    area->on_drag.add(*this, [this](PointerData p) { note("drag", p); });
    area->on_pointer_up.add(*this, [this](PointerData p) { note("up", p); });
  }
  // Writes the event and its position as one line, for example "down 10,20".
  void note(const char* what, PointerData p) {
    rt().log().info(fmt::format("{} {},{}", what, p.position.x, p.position.y));
  }
};

// Paths, component order and binding order made here are quoted in the expected errors and tree
// lines below, so a change to this scene usually changes those texts too.
void build_scene(Runtime& rt) {
  auto& mgr = rt.create_object("meneger").add<uihandle>();
  auto& canvas = rt.create_object("Canvas");
  canvas.add<Canvas>();
  auto& start = rt.create_object("Start", &canvas).add<Button>();
  UI_BIND(start.on_click, mgr, uihandle, Start_Mision);
  // This button and the next two are unusable in three different ways: inactive object, not
  // interactable, disabled component. A tap has to name the right reason for each.
  rt.create_object("Hidden", &canvas).add<Button>().object().set_active(false);
  rt.create_object("Locked", &canvas).add<Button>().interactable = false;
  rt.create_object("Off", &canvas).add<Button>().set_enabled(false);
  auto& quit = rt.create_object("Quit", &canvas).add<Button>();
  UI_BIND(quit.on_click, mgr, uihandle, Quit);
  auto& density = rt.create_object("Density", &canvas).add<Slider>();
  // The limits are set before the handler is bound, so setting them up cannot leave a log line.
  density.set_max_value(10);
  density.set_whole_numbers(true);
  UI_BIND(density.on_value_changed, mgr, uihandle, Set_density);
  auto& smoke = rt.create_object("Smoke", &canvas).add<Toggle>();
  UI_BIND(smoke.on_value_changed, mgr, uihandle, Set_smoke);
  auto& sky = rt.create_object("Sky", &canvas).add<Dropdown>();
  sky.options = {"Day", "Night"};
  // The options were assigned directly, so the shown entry is brought up to date by an explicit
  // call.
  sky.refresh_shown_value();
  UI_BIND(sky.on_value_changed, mgr, uihandle, Set_Sky);
  auto& view = rt.create_object("View", &canvas);
  // The object is inactive while the selector gets its label, options and save key, and is
  // switched on only when all of them are in place.
  view.set_active(false);
  auto& selector = view.add<SavedSelector>();
  // The label is a Text on the same object, which is why `expect text Canvas/View` can read the
  // chosen option.
  selector.label = &view.add<Text>();
  selector.options = {{"Near", {}}, {"Far", {}}};
  selector.save_key = "view";
  UI_BIND(selector.on_value_changed, mgr, uihandle, Set_Sky);
  view.set_active(true);
  auto& gass = rt.create_object("Gass", &canvas);
  gass.set_tag("Gass");
  auto& sw = gass.add<SavedSwitch>();
  // Shares Set_smoke with the Smoke toggle, so the log alone does not tell the two apart.
  UI_BIND(sw.on_value_changed, mgr, uihandle, Set_smoke);
  auto& name = rt.create_object("Name", &canvas).add<InputField>();
  UI_BIND(name.on_end_edit, mgr, uihandle, Set_name);
  auto& paint = rt.create_object("Paint", &canvas).add<ColorPicker>();
  UI_BIND(paint.on_color_changed, mgr, uihandle, Set_paint);
  // An inactive picker, to check that color refuses it as tap refuses an inactive button.
  rt.create_object("HiddenPaint", &canvas).add<ColorPicker>().object().set_active(false);
  auto& title = rt.create_object("Title", &canvas);
  // Image is added before Text, and both the error "it has Image, Text" and the tree line list
  // them in that order.
  title.add<Image>();
  title.add<Text>().text = "Garage";
  auto& panel = rt.create_object("Panel", &canvas);
  panel.set_active(false);
  auto& open = rt.create_object("Open", &canvas).add<Button>();
  // The handler carries a fixed argument, which the tree prints as "(Canvas/Panel, on)". The
  // second binding on the same button checks that several handlers are listed in the order they
  // were bound.
  UI_BIND(open.on_click, panel, SceneObject, set_active, true);
  UI_BIND(open.on_click, mgr, uihandle, Start_Mision);
  rt.create_object("Logo", &canvas).add<Image>().sprite = make_sprite("logo");
  auto& drag = rt.create_object("Drag", &canvas);
  drag.add<PointerArea>();
  drag.add<Dragger>();
  // Has no components at all, for the "it has no components" error, and is the object that place
  // moves.
  rt.create_object("Player");
}

class Runner : public ::testing::Test {
 protected:
  Runtime rt;
  std::ostringstream out;
  std::ostringstream err;
  // Refers to rt and out, so it has to stay declared after them.
  ScriptRunner runner{rt, out};

  void SetUp() override {
    rt.register_scene(0, "Test", build_scene);
    // Opens the scene at once, so tests begin with it loaded and with a frame count of 0.
    rt.open_scene_now(0);
  }
  // Runs lines as typed, stopping at the first problem; returns what went to `err`.
  std::string play(const std::string& script) {
    std::istringstream in(script);
    // Cleared so that a call returns only its own problems. Line numbers also start again at 1
    // with each call, while out keeps collecting.
    err.str("");
    runner.run_lines(in, err, false);
    return err.str();
  }
  // Gives the text of every line logged so far in the test, not only those of the last play()
  // call.
  std::vector<std::string> log_texts() const {
    std::vector<std::string> out;
    for (const auto& l : rt.log().lines()) out.push_back(l.text);
    return out;
  }
};

// One script and its outcome. The error is written without its final newline, which the test adds.
struct LineCase {
  const char* name;
  std::string script;
  std::string error;                    // what the last line reports, empty when none
  std::vector<std::string> log = {};    // the scene's log lines afterwards
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class RunnerLines : public Runner, public ::testing::WithParamInterface<LineCase> {};

TEST_P(RunnerLines, DoWhatTheLineSaysOrNameTheProblem) {
  const auto& c = GetParam();
  EXPECT_EQ(play(c.script), c.error.empty() ? "" : c.error + "\n");
  // The whole log is compared, so a handler that runs when it should not fails the case too; rows
  // that leave log out expect no handler to run.
  EXPECT_EQ(log_texts(), c.log);
}

// Handlers run only on a change. The slider rounds 3.6 to 4, then 4.4 is 4 again and logs nothing,
// and 99 is held at the maximum of 10. In Step, the second next is already at the last of two
// options and does not wrap, so three steps leave two log lines. A touch drag is relative: down at
// 10,20 and drag 5 0 gives 15,20, and up carries 0,0. A color without alpha keeps the previous
// one, here 0.5.
INSTANTIATE_TEST_SUITE_P(
    Script, RunnerLines,
    ::testing::Values(
        LineCase{"Tap", "tap Canvas/Start\n", "", {"Start_Mision"}},
        LineCase{"TapMissing", "tap Canvas/Strat\n", "line 1: tap Canvas/Strat: no object at this path"},
        LineCase{"TapInactive", "tap Canvas/Hidden\n", "line 1: tap Canvas/Hidden: the Button is inactive"},
        LineCase{"TapNotInteractable", "tap Canvas/Locked\n", "line 1: tap Canvas/Locked: the Button is not interactable"},
        LineCase{"TapDisabled", "tap Canvas/Off\n", "line 1: tap Canvas/Off: the Button is disabled"},
        LineCase{"TapWrongKind", "tap Canvas/Title\n", "line 1: tap Canvas/Title: the object has no Button (it has Image, Text)"},
        LineCase{"TapNoComponents", "tap Player\n", "line 1: tap Player: the object has no Button (it has no components)"},
        LineCase{"Slide", "slide Canvas/Density 3.6\nslide Canvas/Density 4.4\nslide Canvas/Density 99\n", "",
                 {"density 4", "density 10"}},
        LineCase{"SlideWrongKind", "slide Canvas/Smoke 1\n",
                 "line 1: slide Canvas/Smoke 1: the object has no Slider (it has Toggle)"},
        LineCase{"Toggle", "toggle Canvas/Smoke on\ntoggle Canvas/Smoke on\ntoggle Canvas/Smoke off\n", "",
                 {"smoke True", "smoke False"}},
        LineCase{"Choose", "choose Canvas/Sky 1\nexpect text Canvas/Sky Night\n", "", {"sky 1"}},
        LineCase{"ChooseMissingOption", "choose Canvas/Sky 2\n",
                 "line 1: choose Canvas/Sky 2: the dropdown has no option 2 (it has 2)"},
        LineCase{"Type", "type Canvas/Name \"Ana Maria\"\nexpect text Canvas/Name \"Ana Maria\"\n", "",
                 {"name Ana Maria"}},
        // Without an alpha the picker keeps its own (opaque white at first).
        LineCase{"Color", "color Canvas/Paint 1 0 0\ncolor Canvas/Paint 0 0 1 0.5\ncolor Canvas/Paint 0.25 1 0\n", "",
                 {"paint RGBA(1.000, 0.000, 0.000, 1.000)", "paint RGBA(0.000, 0.000, 1.000, 0.500)",
                  "paint RGBA(0.250, 1.000, 0.000, 0.500)"}},
        LineCase{"ColorInactive", "color Canvas/HiddenPaint 1 0 0\n",
                 "line 1: color Canvas/HiddenPaint 1 0 0: the ColorPicker is inactive"},
        LineCase{"ColorWrongKind", "color Canvas/Smoke 1 0 0\n",
                 "line 1: color Canvas/Smoke 1 0 0: the object has no ColorPicker (it has Toggle)"},
        LineCase{"Step", "step Canvas/View next\nstep Canvas/View next\nstep Canvas/View prev\nexpect text Canvas/View Near\n", "",
                 {"sky 1", "sky 0"}},
        LineCase{"StepWrongKind", "step Canvas/Sky next\n",
                 "line 1: step Canvas/Sky next: the object has no SavedSelector (it has Dropdown)"},
        LineCase{"ToggleSwitch", "toggle Canvas/Gass on\ntoggle Canvas/Gass on\ntoggle Canvas/Gass off\n", "",
                 {"smoke True", "smoke False"}},
        LineCase{"AdsFill", "ads fail\nads fill\n", ""},
        LineCase{"AdsCloseNothingOpen", "ads close\n", "line 1: ads close: no ad or video is open"},
        LineCase{"AdsRewardNothingOpen", "ads reward\n", "line 1: ads reward: no ad or video is open"},
        LineCase{"Cloud", "cloud fail\ncloud ok\n", ""},
        LineCase{"PointerOnElement", "touch Canvas/Drag down 10 20\ntouch Canvas/Drag drag 5 0\ntouch Canvas/Drag up\n",
                 "", {"down 10,20", "drag 15,20", "up 0,0"}},
        LineCase{"PointerUpWithoutDown", "touch Canvas/Drag up\n", "line 1: touch Canvas/Drag up: no pointer is down on it"},
        LineCase{"PointerOnWrongKind", "touch Canvas/Start down\n",
                 "line 1: touch Canvas/Start down: the object has no PointerArea (it has Button)"},
        LineCase{"FingerTwiceDown", "touch 0 down 1 1\ntouch 0 down 1 1\n", "line 2: touch 0 down 1 1: finger 0 is already down"},
        LineCase{"FingerNotDown", "touch 3 move 1 1\n", "line 1: touch 3 move 1 1: finger 3 is not down"},
        LineCase{"ExpectTextMismatch", "expect text Canvas/Title Shop\n", "line 1: expect text Canvas/Title Shop: found \"Garage\""},
        LineCase{"ExpectTextNoText", "expect text Canvas/Start x\n",
                 "line 1: expect text Canvas/Start x: the object has no text (it has Button)"},
        LineCase{"ExpectActive", "expect active Canvas/Start\nexpect inactive Canvas/Hidden\nexpect active Canvas/Hidden\n",
                 "line 3: expect active Canvas/Hidden: found it inactive"},
        LineCase{"ExpectActiveMissing", "expect inactive Nothing\n", "line 1: expect inactive Nothing: no object at this path"},
        LineCase{"ExpectScene", "expect scene 0\nexpect scene 1\n", "line 2: expect scene 1: found scene 0"},
        LineCase{"ExpectLogSinceTheLastOne",
                 "tap Canvas/Start\nexpect log Start_Mision\nexpect log Start_Mision\n",
                 "line 3: expect log Start_Mision: found no log line since the last expect log", {"Start_Mision"}},
        LineCase{"ExpectLogOtherLines", "tap Canvas/Start\ntoggle Canvas/Smoke on\nexpect log \"smoke False\"\n",
                 "line 3: expect log \"smoke False\": found 2 other line(s) since the last expect log, the last \"smoke True\"",
                 {"Start_Mision", "smoke True"}},
        LineCase{"GameQuitsThenMoreLines", "tap Canvas/Quit\ntap Canvas/Start\n",
                 "line 2: tap Canvas/Start: the application has quit"}),
    [](const auto& info) { return std::string(info.param.name); });

struct PrefCase {
  const char* name;
  std::string expect;  // the words after "expect pref "
  std::string error;   // after "line 1: expect pref ...: "; empty when it holds
};

void PrintTo(const PrefCase& c, std::ostream* os) { *os << c.name; }

class ExpectPref : public Runner, public ::testing::WithParamInterface<PrefCase> {};

TEST_P(ExpectPref, ComparesByTheStoredType) {
  rt.prefs().set_int("Trofee", 12);
  // 0.1f is not the same number as the double 0.1, yet the rows expect `== 0.1` to hold and `>
  // 0.1` to fail. The comparison therefore has to be made with the word read as a float.
  rt.prefs().set_float("volume", 0.1f);
  rt.prefs().set_string("name", "Ana");
  const std::string line = "expect pref " + GetParam().expect;
  EXPECT_EQ(play(line + "\n"), GetParam().error.empty() ? "" : "line 1: " + line + ": " + GetParam().error + "\n");
}

// The stored type decides how the word is read: an int key refuses "many" instead of comparing it
// as text, while a string key compares by text order, so Ana < Bob. An absent key is not taken as
// 0: only missing holds for it, and `st1 == 0` fails.
INSTANTIATE_TEST_SUITE_P(
    Script, ExpectPref,
    ::testing::Values(PrefCase{"IntEqual", "Trofee == 12", ""}, PrefCase{"IntNotEqual", "Trofee == 11", "found 12"},
                      PrefCase{"IntBelow", "Trofee < 13", ""}, PrefCase{"IntAtLeast", "Trofee >= 13", "found 12"},
                      PrefCase{"IntAgainstText", "Trofee == many", "the key holds an int, and \"many\" is not one"},
                      PrefCase{"FloatEqualToItsText", "volume == 0.1", ""},
                      PrefCase{"FloatAbove", "volume > 0.1", "found 0.1"},
                      PrefCase{"StringEqual", "name == Ana", ""}, PrefCase{"StringDiffers", "name != Ana", "found \"Ana\""},
                      PrefCase{"StringOrder", "name < Bob", ""}, PrefCase{"Missing", "st1 missing", ""},
                      PrefCase{"NotMissing", "Trofee missing", "found int \"12\""},
                      PrefCase{"AbsentKey", "st1 == 0", "found no such key"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Runner, PrefDateHoldAndPlaceChangeTheGame) {
  // Names with a space, such as "Mouse X", need quotes to stay one word. The fourth number of
  // place is the turn about the y axis in degrees.
  EXPECT_EQ(play("pref harta int 3\npref Musiclink0 string \"a b\"\npref fov float 1e2\ndate 2025-12-24\n"
                 "hold Vertical 1\nhold \"Mouse X\" -0.5\nplace Player 1 2 3 90\n"),
            "");
  EXPECT_EQ(rt.prefs().get_int("harta"), 3);
  EXPECT_EQ(rt.prefs().get_string("Musiclink0"), "a b");
  EXPECT_EQ(rt.prefs().get_float("fov"), 100.0f);
  EXPECT_EQ(rt.today(), (LocalDate{2025, 12, 24}));
  EXPECT_EQ(rt.service<Input>().axis("Vertical"), 1.0f);
  EXPECT_EQ(rt.service<Input>().axis("Mouse X"), -0.5f);
  const Transform& t = rt.find_path("Player")->transform();
  EXPECT_EQ(format_position(t.position().x, t.position().y, t.position().z), "1,2,3");
  // Compared with a small tolerance because the angle may come back slightly rounded.
  EXPECT_NEAR(t.euler_angles().y, 90, 1e-3);
}

TEST_F(Runner, KeyIsDownForTheNextFrameOnly) {
  EXPECT_EQ(play("key Space\n"), "");
  // Holds a reference, so the checks after the next frame see the updated input.
  const auto& in = rt.service<Input>();
  // The key counts as down as soon as the line has run and until one frame has passed.
  EXPECT_TRUE(in.key_down(KeyCode::Space));
  EXPECT_FALSE(in.key_down(KeyCode::Z));
  play("frames 1\n");
  EXPECT_FALSE(in.key_down(KeyCode::Space));
}

TEST_F(Runner, WaitStepsFramesOfTheFrameTimeEvenWhenPaused) {
  rt.set_time_scale(0);
  play("wait 1\nframes 3\n");
  // At 60 frames a second `wait 1` is 60 frames, and 3 more make 63. The time scale of 0 keeps
  // rt.time() at 0 but does not stop the frames, so a script can still move through a paused game.
  EXPECT_EQ(rt.frame_count(), 63u);
  EXPECT_EQ(rt.time(), 0);
  rt.set_target_frame_rate(30);  // the game's choice sets the step
  play("wait 0.5\n");
  // Half a second at 30 frames a second is 15 frames: 63 + 15 = 78.
  EXPECT_EQ(rt.frame_count(), 78u);
}

TEST_F(Runner, FixedFrameRateWinsOverTheGames) {
  // A rate given to the runner fixes the step at 1/20 = 0.05 s even when the game asks for 90. The
  // fixture's runner was given none and follows the game.
  ScriptRunner fixed(rt, out, 20);
  rt.set_target_frame_rate(90);
  EXPECT_DOUBLE_EQ(fixed.frame_dt(), 0.05);
  EXPECT_DOUBLE_EQ(runner.frame_dt(), 1.0 / 90);
}

TEST_F(Runner, AdsLinesCloseTheOpenAdThatTheTreeShows) {
  auto& ads = rt.service<platform::AdService>();
  ads.initialize();
  ads.interstitial().load();
  ads.rewarded_video().load();
  // The two frames come before `ads fail`, so both ads are loaded by then and can still be shown;
  // the line affects what is filled from then on.
  play("frames 2\nads fail\n");
  EXPECT_FALSE(ads.fills());
  ads.interstitial().show();
  // An interstitial has no reward, so the line is refused and the ad stays open, as the tree shows
  // and the next script relies on.
  EXPECT_EQ(play("frames 1\nexpect active Ads/FullScreenAd\nads reward\n"),
            "line 3: ads reward: the open ad is not a video: it has no reward\n");
  EXPECT_NE(format_tree(rt).find("Ads/FullScreenAd  active  0,0,0\n"), std::string::npos);
  EXPECT_EQ(play("ads close\nframes 1\nexpect inactive Ads/FullScreenAd\n"), "");
  int earned = 0;
  ads.rewarded_video().earned.add([&](platform::FullScreenAd&) { ++earned; });
  ads.rewarded_video().show();
  // The reward line also closes the video, so the `ads close` at the end finds nothing open.
  EXPECT_EQ(play("frames 1\nexpect active Ads/RewardedVideo\nads reward\nframes 1\nexpect inactive Ads/RewardedVideo\nads close\n"),
            "line 6: ads close: no ad or video is open\n");
  // The handler ran once: neither closing the interstitial nor the refused close counted as a
  // reward.
  EXPECT_EQ(earned, 1);
}

TEST_F(Runner, LaterFacilitiesPlugTheirLinesIn) {
  std::vector<std::string> seen;
  // A handler set for a command replaces the one the runner had. `ads close` with no ad open would
  // otherwise be an error; here the empty string returned means success.
  runner.set_handler("ads", [&](ScriptRunner&, const ScriptLine& l) {
    // The arguments start after the command word, so args[0] is "fail" or "close".
    seen.push_back(l.args[0]);
    return std::string();
  });
  EXPECT_EQ(play("ads fail\nads close\n"), "");
  EXPECT_EQ(seen, (std::vector<std::string>{"fail", "close"}));
}

TEST_F(Runner, KeepsGoingAfterAProblemForAPersonTyping) {
  std::istringstream in("tap Nothing\nwait x\ntap Canvas/Start\n");
  // With true the run goes on after a problem, so the third line still taps Start, and the status
  // 1 records that something failed on the way.
  EXPECT_EQ(runner.run_lines(in, err, true), 1);
  EXPECT_EQ(err.str(),
            "line 1: tap Nothing: no object at this path\n"
            "line 2: wait x: expected a number of seconds up to 86400 (a day), found \"x\"\n");
  EXPECT_EQ(log_texts(), (std::vector<std::string>{"Start_Mision"}));
}

TEST_F(Runner, ALineTooLongEndsReadingEvenForAPersonTyping) {
  // The second line is one byte over the limit. Unlike an ordinary problem it ends the run even in
  // this mode, so the last tap never happens and Start_Mision is logged once.
  std::istringstream in("tap Canvas/Start\n" + std::string(kMaxLineBytes + 1, ' ') + "\ntap Canvas/Start\n");
  EXPECT_EQ(runner.run_lines(in, err, true), 1);
  EXPECT_EQ(err.str(), "line 2: longer than 4096 bytes\n");
  EXPECT_EQ(log_texts(), (std::vector<std::string>{"Start_Mision"}));
}

TEST_F(Runner, StopsReadingWhenAPersonQuitsTheGame) {
  std::istringstream in("tap Canvas/Quit\ntap Canvas/Start\n");
  // Once the game has quit, reading stops without an error and the status is 0. With false, as in
  // the GameQuitsThenMoreLines case, the next line is reported as a problem.
  EXPECT_EQ(runner.run_lines(in, err, true), 0);
  EXPECT_EQ(err.str(), "");
  EXPECT_TRUE(rt.quit_requested());
}

TEST_F(Runner, TreeShowsPathsStatesPositionsComponentsAndHandlers) {
  // Chosen to test the number format: 1.5 keeps its fraction, -0.0 loses its sign and 2.0004 is
  // shortened to 2, giving "1.5,0,2".
  rt.find_path("Player")->transform().set_position({1.5f, -0.0f, 2.0004f});
  play("tree\n");
  const std::string tree = out.str();
  // These are searched for one by one, so objects that are not listed here may be added to the
  // scene without changing this test.
  for (const char* line : {"meneger  active  0,0,0  uihandle\n", "Canvas  active  0,0,0  Canvas\n",
                           "Canvas/Start  active  0,0,0  Button -> uihandle.Start_Mision\n",
                           "Canvas/Hidden  inactive  0,0,0  Button\n",
                           "Canvas/Drag  active  0,0,0  PointerArea Dragger\n", "Player  active  1.5,0,2\n"})
    EXPECT_NE(tree.find(line), std::string::npos) << line << "\nin\n" << tree;
  EXPECT_LT(tree.find("Canvas/Start"), tree.find("Canvas/Hidden"));  // child order
}

TEST_F(Runner, APasswordFieldIsShownAndReportedMasked) {
  rt.find_path("Canvas/Name")->get<InputField>()->password = true;
  // Two bytes, one character: one star.
  EXPECT_EQ(play("type Canvas/Name \"pass w\u00f6rd\"\nexpect text Canvas/Name \"pass w\u00f6rd\"\n"), "");
  // "pass wörd" has nine characters in ten bytes, so nine stars are shown. A failed expectation
  // must not print the password.
  EXPECT_EQ(play("expect text Canvas/Name guess\n"), "line 1: expect text Canvas/Name guess: found \"*********\"\n");
  const std::string tree = format_tree(rt);
  // Looks for a piece of the typed text anywhere in the tree, not just on the field's own line.
  EXPECT_EQ(tree.find("pass"), std::string::npos);
  EXPECT_NE(tree.find("\"*********\""), std::string::npos);
}

// Checks the service's own flag, and that `cloud ok` undoes `cloud fail`.
TEST_F(Runner, CloudLineSwitchesTheLocalCloudsFailures) {
  EXPECT_EQ(play("cloud fail\n"), "");
  EXPECT_TRUE(rt.service<platform::Cloud>().database_failing());
  EXPECT_EQ(play("cloud ok\n"), "");
  EXPECT_FALSE(rt.service<platform::Cloud>().database_failing());
}

// After the components, what a player reads: texts in quotes, values, states, chosen entries,
// pictures; an activation call names its object and value, the handler name staying as it is.
TEST_F(Runner, TreeShowsWhatTheScreenSaysAndWhatEachButtonOpens) {
  // After the C++ escapes the script holds "Ana \"B\"", so the field's text is Ana "B"; the tree
  // puts it in quotes and escapes the inner ones again.
  play("slide Canvas/Density 4\ntoggle Canvas/Smoke on\nchoose Canvas/Sky 1\ntype Canvas/Name \"Ana \\\"B\\\"\"\ntree\n");
  const std::string tree = out.str();
  for (const char* line :
       {"Canvas/Density  active  0,0,0  Slider -> uihandle.Set_density  value 4\n",
        "Canvas/Smoke  active  0,0,0  Toggle -> uihandle.Set_smoke  on\n",
        "Canvas/Sky  active  0,0,0  Dropdown -> uihandle.Set_Sky  index 1\n",
        "Canvas/Name  active  0,0,0  InputField -> uihandle.Set_name  \"Ana \\\"B\\\"\"\n",
        "Canvas/Title  active  0,0,0  Image Text  \"Garage\"\n", "Canvas/Logo  active  0,0,0  Image  sprite logo\n",
        "Canvas/Open  active  0,0,0  Button -> SceneObject.set_active(Canvas/Panel, on), uihandle.Start_Mision\n"})
    EXPECT_NE(tree.find(line), std::string::npos) << line << "\nin\n" << tree;
  // Handler names are given here without their arguments, unlike in the tree, and in the order
  // they were bound.
  EXPECT_EQ(rt.find_path("Canvas/Open")->get<Button>()->bound_handlers(),
            (std::vector<std::string>{"SceneObject.set_active", "uihandle.Start_Mision"}));
}

}  // namespace
}  // namespace cargame
