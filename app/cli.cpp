/*
 * Turns the command line into a played script, a printed scene tree or a change to the preference
 * store. run_cli parses and checks the options, then hands them to play or tree, or opens the
 * store itself for the prefs commands. Work that may write first takes the data folder's lock and
 * keeps it until the game or store is gone; prefs list and get open the store read-only without
 * it. Problems go to err, and the result becomes the exit status.
 */
#include "app/cli.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <istream>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/data_lock.h"
#include "app/game.h"
#include "app/prefs_command.h"
#include "app/runner.h"
#include "app/script.h"
#include "app/tree.h"
#include "platform/core/runtime.h"
#include "platform/prefs/preference_store.h"

namespace cargame {

namespace {

// Kept apart from 1, which reports a run that was started properly but failed.
constexpr int kUsageError = 2;

constexpr const char* kScriptLines = R"(
Script lines (one a line; # starts a comment; texts with spaces in double quotes):
  wait SECONDS                   run frames for SECONDS of frame time
  frames N                       run N frames
  tap PATH                       click the button at PATH
  slide PATH VALUE               set the slider at PATH
  toggle PATH on|off             set the toggle at PATH
  choose PATH INDEX              pick an option of the dropdown at PATH
  step PATH next|prev            step the selector at PATH
  type PATH TEXT                 type TEXT into the input field at PATH and end editing
  color PATH R G B [A]           pick a colour (components 0..1) on the colour picker at PATH
  hold AXIS VALUE                hold Horizontal, Vertical or "Mouse X" at VALUE until changed
  touch FINGER down X Y [TAPS]   a finger goes down on the screen (pixels from the bottom
                                 left; TAPS 2 is a double tap)
  touch FINGER move X Y          ... moves to X Y (a frame after down: before it, it only
                                 went down there)
  touch FINGER up                ... lifts
  touch PATH down|up [X Y]       a pointer goes down on / up from the UI element at PATH
  touch PATH drag DX DY          ... drags by DX, DY pixels
  key Space|Z                    press a key for the next frame
  place PATH X Y Z [YAW]         put an object at a position (and heading in degrees)
  ads fill|fail  ads close|reward  the local ad service
  cloud ok|fail                  the local cloud
  date YYYY-MM-DD                set the local date
  pref KEY int|float|string VALUE  store a preference
  tree                           print the scene tree
  quit                           quit the application
  expect pref KEY OP VALUE       OP: == != < <= > >=; or: expect pref KEY missing
  expect scene N
  expect active PATH | expect inactive PATH
  expect text PATH TEXT
  expect log TEXT                a log line written since the last expect log
A problem or a failed expect prints its line number and ends play with status 1; a usage
error (an unknown option, a missing or out-of-range argument) exits with 2.)";

// Whole words only: CLI11 would take "-1" as a huge seed and "nan" as a time.
std::optional<std::uint64_t> parse_seed(const std::string& s) {
  std::uint64_t v = 0;
  // For an unsigned type from_chars takes no sign and no leading space, and it reports overflow
  // through ec. The check on end refuses leftovers: "12x" stops at the x.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<double> parse_after(const std::string& s) {
  auto v = parse_number(s);
  if (!v || *v < 0 || *v > kMaxWaitSeconds) return std::nullopt;
  return v;
}

// The shared options as typed. An empty string or optional means that the option was not given,
// which lets game_options leave the matching GameOptions field at its default.
struct Options {
  std::string data_dir;
  std::string cloud_dir;
  std::optional<std::uint64_t> seed;
  std::string date;
  std::optional<int> fps;
};

// Fails only when no data folder can be named; the text options were checked during parsing.
bool game_options(const Options& o, GameOptions& g, std::ostream& err) {
  g.data_dir = o.data_dir.empty() ? default_data_dir() : std::filesystem::path(o.data_dir);
  if (g.data_dir.empty()) {
    err << "no data folder: set XDG_DATA_HOME or HOME, or give --data-dir\n";
    return false;
  }
  if (!o.cloud_dir.empty()) g.cloud_dir = o.cloud_dir;
  g.seed = o.seed;
  if (!o.date.empty()) {
    platform::LocalDate d;
    platform::parse_date(o.date.c_str(), d);  // checked by the option's validator
    g.date = d;
  }
  return true;
}

// The data folder made and held for this process, or nothing with the problem written.
std::optional<DataFolderLock> hold_data_dir(const GameOptions& g, std::ostream& err) {
  // Taking ec keeps create_directories from throwing. If the folder could not be made, take()
  // meets the missing path next and decides what happens.
  std::error_code ec;
  std::filesystem::create_directories(g.data_dir, ec);
  std::string problem;
  auto lock = DataFolderLock::take(g.data_dir, problem);
  if (!lock) err << problem << "\n";
  return lock;
}

// What the game wrote last must be on disk: a flush that failed at quit is a failure.
int saved_or_failed(platform::Runtime& rt, int status, std::ostream& err) {
  // Meaningful only after the run has finished, when a store that is still dirty holds changes
  // that did not reach the disk. That turns even a successful status into 1.
  if (!rt.prefs().dirty()) return status;
  err << "the preference store could not be saved; the last changes are lost\n";
  return 1;
}

// Runs a script from a file or from the input. A file is parsed completely before the lock is
// taken and the game is built; input lines are handed to the runner as a stream, so earlier lines
// have already run when a bad one turns up.
int play(const Options& o, const std::string& script, bool echo, std::istream& in, std::ostream& out,
         std::ostream& err, bool in_is_terminal) {
  GameOptions g;
  if (!game_options(o, g, err)) return 1;
  const bool from_input = script.empty() || script == "-";
  // A script file is checked whole before the game boots, so a typo runs nothing.
  std::vector<ScriptLine> lines;
  std::vector<std::string> raw;  // the file's own lines, for the echo of its comments
  if (!from_input) {
    std::ifstream file(script);
    if (!file) {
      err << fmt::format("cannot read the script {}\n", script);
      return 1;
    }
    // Read and checked line by line, so an endless or binary file stops at its first bad line.
    std::string problem;
    const bool parsed = parse_script(file, lines, problem, &raw);
    // A folder or a read error opens fine and reads as nothing: that is no script, not an empty one.
    if (file.bad()) {
      // Tested before the parse result, so a read error is named as such and not as a faulty
      // script line.
      err << fmt::format("cannot read the script {}\n", script);
      return 1;
    }
    if (!parsed) {
      err << problem << "\n";
      return 1;
    }
  }
  // Declared before the game, so it is destroyed after it: the folder stays held while the game
  // can still write.
  const auto lock = hold_data_dir(g, err);
  if (!lock) return 1;
  Game game(g, out);
  ScriptRunner runner(game.rt(), out, o.fps);
  if (echo) {
    // Each line with the game time, after the comment lines that lead up to it.
    auto shown = std::make_shared<std::size_t>(0);
    // The callback is copyable, so the count of lines already shown sits behind a shared pointer
    // that its copies have in common.
    runner.set_echo([&out, &raw, &game, shown](const ScriptLine& line) {
      const auto upto = std::min(raw.size(), static_cast<std::size_t>(line.number > 0 ? line.number - 1 : 0));
      for (; *shown < upto; ++*shown) {
        const std::string& t = raw[*shown];
        const auto first = t.find_first_not_of(" \t");
        if (first != std::string::npos && t[first] == '#') out << t.substr(first) << "\n";
      }
      *shown = std::max(*shown, upto + 1);
      // Flushed so that the echo is out before the line's own effects, even if running it takes
      // long or ends the program.
      out << fmt::format("[{:.3f}] > {}\n", game.rt().time(), line.source) << std::flush;
    });
  }
  const int status = from_input ? runner.run_lines(in, err, in_is_terminal) : runner.run_all(lines, err);
  // Must come before the save check, which judges the store as the finished run leaves it.
  runner.finish();
  return saved_or_failed(game.rt(), status, err);
}

// Boots the game as play does, but runs frames for the given time instead of a script, then prints
// the tree.
int tree(const Options& o, double after, std::ostream& out, std::ostream& err) {
  GameOptions g;
  if (!game_options(o, g, err)) return 1;
  const auto lock = hold_data_dir(g, err);
  if (!lock) return 1;
  Game game(g, out);
  ScriptRunner runner(game.rt(), out, o.fps);
  runner.advance_seconds(after);
  // Printed before finish(), while the scene is still as the last frame left it.
  out << format_tree(game.rt()) << std::flush;
  runner.finish();
  return saved_or_failed(game.rt(), 0, err);
}

}  // namespace

int run_cli(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err,
            bool in_is_terminal) {
  CLI::App app{"Plays the car game headless, from its intro scene, on a fixed-step loop.", "cargame"};
  app.require_subcommand(1);
  // Lets a subcommand pass options it does not know up to the main command, so --seed may also
  // follow "play".
  app.fallthrough();
  Options o;
  app.add_option("--data-dir", o.data_dir, "Folder of the preference store and the local cloud")
      ->type_name("DIR");
  app.add_option("--cloud-dir", o.cloud_dir, "Folder of the local cloud, standing for its server (default: cloud/ in the data folder)")
      ->type_name("DIR");
  std::string seed;
  // Read as text and converted after parsing, so the check sees exactly what was typed. For CLI11
  // an empty string from a check means accepted, and other text is the error shown.
  app.add_option("--seed", seed, "Fixes the random numbers")
      ->type_name("N")
      ->check(
          [](const std::string& s) {
            return parse_seed(s) ? std::string()
                                 : fmt::format("expected a whole number from 0 to {}, found {}",
                                               std::numeric_limits<std::uint64_t>::max(), cargame::quoted(s));
          },
          "");
  app.add_option("--date", o.date, "Fixes the local date")
      ->type_name("YYYY-MM-DD")
      ->check(
          [](const std::string& s) {
            platform::LocalDate d;
            return platform::parse_date(s.c_str(), d) ? std::string() : "not a date YYYY-MM-DD: " + s;
          },
          "");
  app.add_option("--fps", o.fps, "Steps at N frames per second whatever the game sets")
      ->type_name("N")
      ->check(CLI::Range(1, 1000));

  std::string script;
  CLI::App* play_cmd = app.add_subcommand("play", "Runs a play script, then quits the game");
  play_cmd->add_option("script", script, "The script file, or - (the default) for standard input")
      ->type_name("SCRIPT|-");
  bool echo = false;
  play_cmd->add_flag("--echo", echo, "Prints each line, with the game time, before running it");
  play_cmd->footer(kScriptLines);

  CLI::App* prefs_cmd = app.add_subcommand("prefs", "Reads and changes the preference store");
  prefs_cmd->require_subcommand(1);
  CLI::App* list_cmd = prefs_cmd->add_subcommand("list", "Prints every key with its type and value");
  // Shared by get, set and delete, which works because just one prefs subcommand can be given per
  // run.
  std::string key;
  std::string type;
  std::string value;
  CLI::App* get_cmd = prefs_cmd->add_subcommand("get", "Prints a key's value");
  get_cmd->add_option("key", key, "The key")->required();
  CLI::App* set_cmd = prefs_cmd->add_subcommand("set", "Stores a value");
  set_cmd->add_option("key", key, "The key")->required();
  set_cmd->add_option("type", type, "int, float or string")->required()->check(CLI::IsMember({"int", "float", "string"}));
  set_cmd->add_option("value", value, "The value")->required();
  CLI::App* delete_cmd = prefs_cmd->add_subcommand("delete", "Removes a key");
  delete_cmd->add_option("key", key, "The key")->required();

  // The default must itself pass parse_after, as the tree branch dereferences that result without
  // a test.
  std::string after = "0";
  CLI::App* tree_cmd = app.add_subcommand("tree", "Prints the active scene's object tree");
  tree_cmd->add_option("--after", after, "Runs the game this many seconds first")
      ->type_name("SECONDS")
      ->check(
          [](const std::string& s) {
            return parse_after(s) ? std::string()
                                  : fmt::format("expected a number of seconds up to {} (a day), found {}",
                                                kMaxWaitSeconds, cargame::quoted(s));
          },
          "");

  try {
    // The option checks run in here, so the code after the try block can rely on values they
    // accepted.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help is an answer; anything else is a usage error, which common tools report with 2.
    return app.exit(e, out, err) == 0 ? 0 : kUsageError;
  }
  if (!seed.empty()) o.seed = parse_seed(seed);

  // A subcommand converts to true when it was given on the command line.
  if (*play_cmd) return play(o, script, echo, in, out, err, in_is_terminal);
  if (*tree_cmd) return tree(o, *parse_after(after), out, err);

  // From here on it is a prefs command; play and tree fill in their own GameOptions.
  GameOptions g;
  if (!game_options(o, g, err)) return 1;
  platform::Log log;
  // Log lines go to err, so the output holds just the listed or fetched values and can be piped.
  log.set_sink([&err](const platform::LogLine& line) { err << format_log_line(line) << "\n"; });
  // Reading takes no lock, so list and get also work while a running game holds the folder.
  if (*list_cmd) return prefs_list(*open_prefs_read_only(g.data_dir, log), out);
  if (*get_cmd) return prefs_get(*open_prefs_read_only(g.data_dir, log), key, out, err);
  // set and delete write, so they are refused while a game holds the folder. The lock is declared
  // before the store and thus outlives it.
  const auto lock = hold_data_dir(g, err);
  if (!lock) return 1;
  auto store = open_prefs(g.data_dir, log);
  if (*set_cmd) return prefs_set(*store, key, type, value, err);
  // Only delete is left, since the parser requires one of the four subcommands.
  return prefs_delete(*store, key, err);
}

}  // namespace cargame
