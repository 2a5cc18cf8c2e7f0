/*
 * Plays script lines on a runtime, doing what a player would do. ScriptRunner::run finds the
 * handler under the line's verb, and the handler returns a problem or an empty text; run_all and
 * run_lines feed it lines and turn problems into messages and an exit status. Handlers that work a
 * control reach it through usable, which refuses one the player could not use, and frames pass
 * through step_frame. The handlers index arguments and dereference parsed numbers without checks,
 * so a line must have passed parse_line before it gets here. The quit flag and the log mark carry
 * over from line to line.
 */
#include "app/runner.h"

#include <cmath>
#include <istream>
#include <type_traits>
#include <ostream>
#include <variant>

#include <fmt/format.h>

#include "app/cloud_line.h"
#include "app/prefs_command.h"
#include "app/tree.h"
#include "platform/ads/ad_service.h"
#include "platform/colorpicker/color_picker.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/ui/controls.h"
#include "platform/ui/pack/saved_widgets.h"
#include "platform/ui/widget.h"

// Sections: finding controls · line handlers · the runner

namespace cargame {

using platform::SceneObject;

namespace {

// ---- Finding controls -----------------------------------------------------------------------

std::string components_of(const SceneObject& obj) {
  // Gives names for a problem message, such as "Label, Button", so that a script's writer sees
  // what the object does have. Destroyed components still in the list are passed over.
  std::string list;
  for (const auto& c : obj.components())
    if (!c->destroyed()) list += (list.empty() ? "" : ", ") + c->class_name();
  return list.empty() ? "no components" : list;
}

// The control of type T at `path` that the player can use, or null with `problem` set.
template <class T>
T* usable(ScriptRunner& r, std::string_view path, std::string_view kind, std::string& problem) {
  // The checks run from the object to the control, and the first that fails names the problem: no
  // object, no such component, inactive in the hierarchy, disabled, and for Selectable types not
  // interactable.
  SceneObject* obj = r.object_at(path, problem);
  if (obj == nullptr) return nullptr;
  T* c = obj->get<T>();
  if (c == nullptr) {
    problem = fmt::format("the object has no {} (it has {})", kind, components_of(*obj));
    return nullptr;
  }
  if (!obj->active_in_hierarchy()) {
    problem = fmt::format("the {} is inactive", kind);
    return nullptr;
  }
  if (!c->enabled()) {
    problem = fmt::format("the {} is disabled", kind);
    return nullptr;
  }
  if constexpr (std::is_base_of_v<platform::Selectable, T>) {
    if (!c->interactable) {
      problem = fmt::format("the {} is not interactable", kind);
      return nullptr;
    }
  }
  return c;
}

// Reads X and Y from args[at] and args[at + 1]. For `touch PATH down` without coordinates there
// are 2 arguments and `at` is 2, so 2 < 4 and the default position is returned.
platform::Vec2 position_from(const ScriptLine& l, std::size_t at) {
  if (l.args.size() < at + 2) return {};
  return {static_cast<float>(*parse_number(l.args[at])), static_cast<float>(*parse_number(l.args[at + 1]))};
}

// ---- Line handlers --------------------------------------------------------------------------
// The parser has checked each line's form, so the words parse here.

std::string do_wait(ScriptRunner& r, const ScriptLine& l) {
  r.advance_seconds(*parse_number(l.args[0]));
  return {};
}

// A quit during one of the frames ends the loop early and is not a problem of this line.
std::string do_frames(ScriptRunner& r, const ScriptLine& l) {
  const int n = *parse_int(l.args[0]);
  for (int i = 0; i < n && !r.has_quit(); ++i) r.step_frame();
  return {};
}

std::string do_tap(ScriptRunner& r, const ScriptLine& l) {
  std::string problem;
  auto* b = usable<platform::Button>(r, l.args[0], "Button", problem);
  if (b == nullptr) return problem;
  b->tap();
  return {};
}

// The value is handed to the slider as written; no range is checked here or in the parser.
std::string do_slide(ScriptRunner& r, const ScriptLine& l) {
  std::string problem;
  auto* s = usable<platform::Slider>(r, l.args[0], "Slider", problem);
  if (s == nullptr) return problem;
  s->set_value(static_cast<float>(*parse_number(l.args[1])));
  return {};
}

// A toggle, or a saved switch, which a player clicks when it shows the other state.
std::string do_toggle(ScriptRunner& r, const ScriptLine& l) {
  std::string problem;
  const bool on = l.args[1] == "on";
  SceneObject* obj = r.object_at(l.args[0], problem);
  // A Toggle takes precedence when the object has both. If there is no object, the code below
  // looks it up again and reports that.
  if (obj != nullptr && obj->get<platform::Toggle>() == nullptr && obj->get<platform::SavedSwitch>() != nullptr) {
    auto* s = usable<platform::SavedSwitch>(r, l.args[0], "SavedSwitch", problem);
    if (s == nullptr) return problem;
    // A click flips the switch rather than setting it, so one that already shows the wanted state
    // must be left alone.
    if (s->is_on != on) s->click();
    return {};
  }
  auto* t = usable<platform::Toggle>(r, l.args[0], "Toggle", problem);
  if (t == nullptr) return problem;
  t->set_is_on(on);
  return {};
}

std::string do_step(ScriptRunner& r, const ScriptLine& l) {
  std::string problem;
  auto* s = usable<platform::SavedSelector>(r, l.args[0], "SavedSelector", problem);
  if (s == nullptr) return problem;
  // The parser lets through just `next` and `prev`, so anything else here is `prev`.
  l.args[1] == "next" ? s->forward() : s->previous();
  return {};
}

std::string do_choose(ScriptRunner& r, const ScriptLine& l) {
  std::string problem;
  auto* d = usable<platform::Dropdown>(r, l.args[0], "Dropdown", problem);
  if (d == nullptr) return problem;
  const int index = *parse_int(l.args[1]);
  // The parser cannot know how many options there are, so an index that is too high is found here,
  // when the line runs.
  if (!d->choose(index)) return fmt::format("the dropdown has no option {} (it has {})", index, d->options.size());
  return {};
}

std::string do_type(ScriptRunner& r, const ScriptLine& l) {
  std::string problem;
  auto* f = usable<platform::InputField>(r, l.args[0], "InputField", problem);
  if (f == nullptr) return problem;
  f->submit(l.args[1]);
  return {};
}

// The colour a player's touch picks; without A the picker's alpha stays, as a drag keeps it.
std::string do_color(ScriptRunner& r, const ScriptLine& l) {
  std::string problem;
  auto* p = usable<platform::ColorPicker>(r, l.args[0], "ColorPicker", problem);
  if (p == nullptr) return problem;
  auto component = [&](std::size_t i) { return static_cast<float>(*parse_number(l.args[i])); };
  // With alpha there are 5 arguments: the path, R, G, B and A.
  p->set_color({component(1), component(2), component(3), l.args.size() == 5 ? component(4) : p->color().a});
  return {};
}

std::string do_hold(ScriptRunner& r, const ScriptLine& l) {
  r.rt().service<platform::Input>().set_axis(l.args[0], static_cast<float>(*parse_number(l.args[1])));
  return {};
}

// The key counts as pressed in the next frame that runs.
std::string do_key(ScriptRunner& r, const ScriptLine& l) {
  r.rt().service<platform::Input>().press_key(l.args[0] == "Space" ? platform::KeyCode::Space : platform::KeyCode::Z);
  return {};
}

std::string do_touch(ScriptRunner& r, const ScriptLine& l) {
  // A first word that parses as an int is a finger, and other words are paths; check_touch splits
  // the two forms by the same test, and both must change together.
  if (auto finger = parse_int(l.args[0])) {
    auto& in = r.rt().service<platform::Input>();
    const std::string& phase = l.args[1];
    if (phase == "down") {
      // The fifth argument is the tap count, so `touch 0 down 10 20 2` is a double tap and without
      // it the count is 1.
      const int taps = l.args.size() == 5 ? *parse_int(l.args[4]) : 1;
      if (!in.begin_touch(*finger, position_from(l, 2), taps)) return fmt::format("finger {} is already down", *finger);
    } else if (phase == "move") {
      if (!in.move_touch(*finger, position_from(l, 2))) return fmt::format("finger {} is not down", *finger);
    } else if (!in.end_touch(*finger)) {
      return fmt::format("finger {} is not down", *finger);
    }
    return {};
  }
  std::string problem;
  auto* area = usable<platform::PointerArea>(r, l.args[0], "PointerArea", problem);
  if (area == nullptr) return problem;
  const std::string& what = l.args[1];
  if (what == "down") {
    area->pointer_down(position_from(l, 2));
  } else if (what == "up") {
    // Without coordinates the pointer goes up at the default position, not at the place where it
    // went down.
    if (!area->pointer_up(position_from(l, 2))) return "no pointer is down on it";
  } else if (!area->drag(position_from(l, 2))) {
    return "no pointer is down on it";
  }
  return {};
}

std::string do_place(ScriptRunner& r, const ScriptLine& l) {
  std::string problem;
  SceneObject* obj = r.object_at(l.args[0], problem);
  if (obj == nullptr) return problem;
  auto num = [&](std::size_t i) { return static_cast<float>(*parse_number(l.args[i])); };
  // The position is set in either case, but the rotation is touched only when a yaw is given, so a
  // four-argument `place` keeps the heading.
  obj->transform().set_position({num(1), num(2), num(3)});
  if (l.args.size() == 5) obj->transform().set_rotation(platform::Quat::euler(0, num(4), 0));
  return {};
}

std::string do_date(ScriptRunner& r, const ScriptLine& l) {
  platform::LocalDate d;
  // The result needs no check: the parser accepted the same text with the same function.
  platform::parse_date(l.args[0].c_str(), d);
  r.rt().set_today(d);
  return {};
}

// The local cloud's next database requests succeed or fail.
std::string do_cloud(ScriptRunner& r, const ScriptLine& l) {
  set_cloud_failing(r.rt(), l.args[0] == "fail");
  return {};
}

std::string do_pref(ScriptRunner& r, const ScriptLine& l) { return store_pref(r.rt().prefs(), l.args[0], l.args[1], l.args[2]); }

std::string do_tree(ScriptRunner& r, const ScriptLine&) {
  // The flush puts the tree out at once, before later lines write anything to another stream.
  r.out() << format_tree(r.rt()) << std::flush;
  return {};
}

std::string do_quit(ScriptRunner& r, const ScriptLine&) {
  r.finish();
  return {};
}

// `ads fill|fail` sets the local service's fill for the requests that follow; `ads close` and
// `ads reward` are the player closing the open ad, after earning the video's reward.
std::string do_ads(ScriptRunner& r, const ScriptLine& l) {
  auto& ads = r.rt().service<platform::AdService>();
  const std::string& what = l.args[0];
  if (what == "fill" || what == "fail") {
    ads.set_fill(what == "fill");
    return {};
  }
  // What follows needs an open ad, and `reward` also needs it to be a rewarded one. Both are
  // checked before closing, so a refused line leaves the ad open.
  const platform::FullScreenAd* open = ads.open_ad();
  if (open == nullptr) return "no ad or video is open";
  if (what == "reward" && !open->is_rewarded()) return "the open ad is not a video: it has no reward";
  ads.close_open_ad(what == "reward");
  return {};
}

// ---- Expectations -----------------------------------------------------------------------------

// Orders a stored value against the expected text, by the stored value's type.
std::optional<int> compare_pref(const platform::PrefValue& v, const std::string& expected, std::string& problem) {
  // Gives -1, 0 or 1 using `<` alone, so one function serves ints, floats and strings.
  auto order = [](auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); };
  if (const int* i = std::get_if<int>(&v)) {
    // An expected text of another type is a problem in itself, whatever the operator: `expect pref
    // KEY != abc` fails on an int key instead of passing.
    auto e = parse_int(expected);
    if (!e) {
      problem = fmt::format("the key holds an int, and {} is not one", quoted(expected));
      return std::nullopt;
    }
    return order(*i, *e);
  }
  if (const float* f = std::get_if<float>(&v)) {
    // The text is parsed straight to a float, as store_pref does. Read as a double, 0.1 would
    // differ from the stored float 0.1 and `==` would fail.
    auto e = parse_float(expected);
    if (!e) {
      problem = fmt::format("the key holds a float, and {} is not one", quoted(expected));
      return std::nullopt;
    }
    return order(*f, *e);
  }
  // Strings are ordered character by character, not as numbers: "10" comes before "9".
  return order(std::get<std::string>(v), expected);
}

std::string expect_pref(ScriptRunner& r, const ScriptLine& l) {
  const std::string& key = l.args[1];
  const platform::PrefValue* v = r.rt().prefs().find(key);
  const std::string& op = l.args[2];
  // This comes before the null check because an absent key is the wanted outcome here. It also has
  // no fourth argument, so args[3] must not be read on this path.
  if (op == "missing") {
    if (v == nullptr) return {};
    return fmt::format("found {} {}", platform::to_string(platform::type_of(*v)),
                       quoted(format_pref_value(r.rt().prefs(), key)));
  }
  if (v == nullptr) return "found no such key";
  std::string problem;
  auto c = compare_pref(*v, l.args[3], problem);
  if (!c) return problem;
  // The last branch stands for `>=`, the one operator left of those the parser allows.
  const bool ok = op == "==" ? *c == 0
                  : op == "!=" ? *c != 0
                  : op == "<"  ? *c < 0
                  : op == "<=" ? *c <= 0
                  : op == ">"  ? *c > 0
                               : *c >= 0;
  if (ok) return {};
  const std::string shown = format_pref_value(r.rt().prefs(), key);
  return fmt::format("found {}", std::holds_alternative<std::string>(*v) ? quoted(shown) : shown);
}

std::string expect_text(ScriptRunner& r, const ScriptLine& l) {
  std::string problem;
  SceneObject* obj = r.object_at(l.args[1], problem);
  if (obj == nullptr) return problem;
  // Label is tried first, then InputField, then Dropdown. The comparison uses an input field's
  // real text, while the failure message quotes its shown text, so a password does not end up in
  // the output.
  const std::string* text = nullptr;
  std::string shown;  // a password field is reported as the screen shows it
  if (auto* label = obj->get<platform::Label>()) {
    text = &label->text;
  } else if (auto* field = obj->get<platform::InputField>()) {
    text = &field->text();
    shown = field->shown_text();
  } else if (auto* dropdown = obj->get<platform::Dropdown>()) {
    text = &dropdown->shown_text();
  }
  if (text == nullptr) return fmt::format("the object has no text (it has {})", components_of(*obj));
  if (*text == l.args[2]) return {};
  return fmt::format("found {}", quoted(obj->get<platform::InputField>() != nullptr ? shown : *text));
}

std::string expect_log(ScriptRunner& r, const ScriptLine& l) {
  const auto& lines = r.rt().log().lines();
  // Holding the mark to the line count keeps the subtraction below from wrapping around if the log
  // is now shorter than the mark.
  std::size_t from = r.log_mark() < lines.size() ? r.log_mark() : lines.size();
  // The mark moves to the end whether or not a match follows. If "a" and "b" were both logged,
  // `expect log b` uses up both, and a later `expect log a` sees only newer lines.
  r.log_mark() = lines.size();
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i].text == l.args[1]) return {};
  if (from == lines.size()) return "found no log line since the last expect log";
  // With the mark at 3 and 5 lines in the log, this reports 2 other lines and quotes the fifth.
  return fmt::format("found {} other line(s) since the last expect log, the last {}", lines.size() - from,
                     quoted(lines.back().text));
}

// Picks the expectation by its first word. `log` is the last of the words the parser allows, so it
// needs no test of its own.
std::string do_expect(ScriptRunner& r, const ScriptLine& l) {
  const std::string& what = l.args[0];
  if (what == "pref") return expect_pref(r, l);
  if (what == "scene") {
    const int build = r.rt().active_scene().build_index();
    return build == *parse_int(l.args[1]) ? std::string() : fmt::format("found scene {}", build);
  }
  if (what == "active" || what == "inactive") {
    std::string problem;
    SceneObject* obj = r.object_at(l.args[1], problem);
    if (obj == nullptr) return problem;
    const bool active = obj->active_in_hierarchy();
    // Both sides are booleans, so one comparison serves both words: an inactive object passes
    // `inactive`, since false equals false.
    if (active == (what == "active")) return {};
    return active ? "found it active" : "found it inactive";
  }
  if (what == "text") return expect_text(r, l);
  return expect_log(r, l);
}

}  // namespace

// ---- The runner -------------------------------------------------------------------------------

ScriptRunner::ScriptRunner(platform::Runtime& rt, std::ostream& out, std::optional<int> fps)
    : rt_(&rt), out_(&out), fps_(fps) {
  // These verbs mirror the parser's table in script.cpp. A verb missing there is refused before it
  // can run, and one missing here parses but is answered with "unknown command".
  handlers_ = {
      {"wait", do_wait},
      {"frames", do_frames},
      {"tap", do_tap},
      {"slide", do_slide},
      {"toggle", do_toggle},
      {"choose", do_choose},
      {"step", do_step},
      {"type", do_type},
      {"color", do_color},
      {"hold", do_hold},
      {"touch", do_touch},
      {"key", do_key},
      {"place", do_place},
      {"ads", do_ads},
      {"cloud", do_cloud},
      {"date", do_date},
      {"pref", do_pref},
      {"tree", do_tree},
      {"quit", do_quit},
      {"expect", do_expect},
  };
}

// Adds the verb or replaces its handler. A new verb also needs an entry in the parser's table, or
// parse_line refuses its lines.
void ScriptRunner::set_handler(std::string verb, Handler handler) { handlers_[std::move(verb)] = std::move(handler); }

// Worked out afresh on each call, so a target rate that the game changes midway takes effect on
// the next frame. A rate of zero or less falls back to 60, which also keeps the division valid.
double ScriptRunner::frame_dt() const {
  int fps = fps_ ? *fps_ : rt_->target_frame_rate();
  if (fps <= 0) fps = kDefaultFps;
  return 1.0 / fps;
}

// Does nothing after a quit, so callers may loop on it freely. A quit requested during the step is
// noted here, which ends the loops in do_frames and advance_seconds.
void ScriptRunner::step_frame() {
  if (quit_) return;
  rt_->step(frame_dt());
  if (rt_->quit_requested()) quit_ = true;
}

// Counts in whole microseconds from the runtime's unscaled time, so that small floating-point
// errors do not add or drop a frame.
void ScriptRunner::advance_seconds(double seconds) {
  const auto us = [&] { return std::llround(rt_->unscaled_time() * 1e6); };
  const long long end = us() + std::llround(seconds * 1e6);
  // To the nearest whole frame: a frame of 1/30 s is 33333 us, and wait 0.5 is still 15 frames.
  while (!quit_) {
    // Taken again for each frame because the rate may change. At 60 fps a frame is 16667 us and
    // half of it 8334: a wait of 0.01 s leaves 10000 and runs one frame, while 0.008 s leaves 8000
    // and runs none.
    const long long half_frame = (std::llround(frame_dt() * 1e6) + 1) / 2;
    if (end - us() < half_frame) break;
    step_frame();
  }
}

// A destroyed object that the lookup still finds counts as absent, so handlers do not act on it.
SceneObject* ScriptRunner::object_at(std::string_view path, std::string& problem) {
  SceneObject* obj = rt_->find_path(path);
  if (obj == nullptr || obj->destroyed()) {
    problem = "no object at this path";
    return nullptr;
  }
  return obj;
}

std::string ScriptRunner::run(const ScriptLine& line) {
  if (rt_->quit_requested()) quit_ = true;  // the game may have quit inside the last line
  // `quit` is still accepted after a quit, so a script may end with it even if the game quit by
  // itself. The refusal comes before the echo, so refused lines are not echoed.
  if (quit_ && line.verb != "quit") return "the application has quit";
  if (echo_) echo_(line);
  auto it = handlers_.find(line.verb);
  if (it == handlers_.end()) return fmt::format("unknown command {}", quoted(line.verb));
  return it->second(*this, line);
}

int ScriptRunner::run_all(const std::vector<ScriptLine>& lines, std::ostream& err) {
  for (const ScriptLine& line : lines) {
    if (auto problem = run(line); !problem.empty()) {
      err << line_message(line, problem) << "\n";
      return 1;
    }
  }
  return 0;
}

// A parse error already carries its line number, while a problem from run has to be wrapped by
// line_message. Blank and comment lines give neither a line nor an error, but they still count in
// the numbering.
int ScriptRunner::run_lines(std::istream& in, std::ostream& err, bool keep_going) {
  std::string text;
  int number = 0;
  int status = 0;
  for (LineRead got; (got = read_line(in, text)) != LineRead::End;) {
    if (got == LineRead::TooLong) {
      // The rest of such a line cannot be told from the next lines: stop here.
      err << too_long_message(++number) << "\n" << std::flush;
      return 1;
    }
    ParseResult p = parse_line(text, ++number);
    std::string message = p.error;
    if (p.ok() && p.line) {
      if (auto problem = run(*p.line); !problem.empty()) message = line_message(*p.line, problem);
    }
    // A person who quit the game is done; piped lines after a quit are still refused one by one.
    if (keep_going && (quit_ || rt_->quit_requested())) {
      // The quitting line's own problem is still reported and makes the status 1; otherwise the
      // status gathered from earlier lines is returned.
      if (!message.empty()) err << message << "\n" << std::flush;
      return message.empty() ? status : 1;
    }
    if (message.empty()) continue;
    err << message << "\n" << std::flush;
    status = 1;
    if (!keep_going) break;
  }
  return status;
}

// Can be called repeatedly: the runtime's quit is skipped once one has been requested, so its quit
// work is not started twice.
void ScriptRunner::finish() {
  quit_ = true;
  if (!rt_->quit_requested()) rt_->quit();
}

}  // namespace cargame
