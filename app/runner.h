#pragma once
// Runs play scripts on a runtime: each line is handled by the entry of its verb in a table, so
// a later facility plugs its lines in with set_handler (the ad service its `ads` line). Until
// then such lines answer what this build lacks.
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/script.h"

namespace platform {
class Runtime;
class SceneObject;
}  // namespace platform

namespace cargame {

class ScriptRunner {
 public:
  // Does what the line says; returns the problem (what was found), or an empty text.
  using Handler = std::function<std::string(ScriptRunner&, const ScriptLine&)>;

  static constexpr int kDefaultFps = 60;

  // `fps` fixes the frame rate whatever the game asks for.
  ScriptRunner(platform::Runtime& rt, std::ostream& out, std::optional<int> fps = {});

  void set_handler(std::string verb, Handler handler);
  // Called with each line before it runs (the --echo printout).
  void set_echo(std::function<void(const ScriptLine&)> echo) { echo_ = std::move(echo); }

  // The problem with a line, or an empty text. Lines after the application quit are refused.
  std::string run(const ScriptLine& line);
  // Runs parsed lines in order and stops at the first problem. Returns the exit status;
  // problems go to `err` as "line N: SOURCE: PROBLEM".
  int run_all(const std::vector<ScriptLine>& lines, std::ostream& err);
  // Reads and runs one line at a time. With `keep_going` (a person typing) a problem is reported
  // and the next line is read, the status is 1 if any line had a problem, and reading ends when
  // the application quits.
  int run_lines(std::istream& in, std::ostream& err, bool keep_going);
  // Quits the application (quit hooks, store flush) unless the game or the script did.
  void finish();

  // ---- For line handlers ------------------------------------------------------------------
  platform::Runtime& rt() { return *rt_; }
  std::ostream& out() { return *out_; }
  // The frame time: 1 / fps, from the fixed rate, else the game's target, else 60.
  double frame_dt() const;
  void step_frame();
  // Frames until `seconds` of frame time have passed, to the nearest whole frame (a paused
  // game still steps, so a script never hangs on a paused game).
  void advance_seconds(double seconds);
  bool has_quit() const { return quit_; }
  // The object at `path`, or null with `problem` set.
  platform::SceneObject* object_at(std::string_view path, std::string& problem);
  // Log lines since the last `expect log` are those from this index on.
  std::size_t& log_mark() { return log_mark_; }

 private:
  platform::Runtime* rt_;
  std::ostream* out_;
  std::optional<int> fps_;
  std::map<std::string, Handler, std::less<>> handlers_;
  std::size_t log_mark_ = 0;
  bool quit_ = false;
  std::function<void(const ScriptLine&)> echo_;
};

}  // namespace cargame
