#pragma once
// Boots the game the way `cargame` runs it: the preference store of the data folder, every
// scene of the build, the log printed as it is written, the intro scene (build 0) open.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>

#include "platform/core/clock.h"
#include "platform/core/log.h"

namespace platform {
class PreferenceStore;
class Runtime;
}  // namespace platform

namespace cargame {

struct GameOptions {
  std::filesystem::path data_dir;
  std::optional<std::uint64_t> seed;  // default: a fresh seed every run
  std::optional<platform::LocalDate> date;  // default: today
  std::filesystem::path cloud_dir;          // default: cloud/ inside the data folder
};

// $XDG_DATA_HOME/cargame, else ~/.local/share/cargame; empty when neither can be found.
std::filesystem::path default_data_dir();

// The store file inside the data folder.
std::filesystem::path prefs_file(const std::filesystem::path& data_dir);

// Opens the data folder's store (creating the folder); problems are written to `log`, which
// must outlive the store until a runtime takes it over.
std::unique_ptr<platform::PreferenceStore> open_prefs(const std::filesystem::path& data_dir, platform::Log& log);
// The store for looking only: no folder or file is made, renamed or changed.
std::unique_ptr<platform::PreferenceStore> open_prefs_read_only(const std::filesystem::path& data_dir,
                                                                platform::Log& log);

// "[12.345] info: text", the form in which the game's log lines are printed.
std::string format_log_line(const platform::LogLine& line);

// A running game: the runtime, with the log printed to `out`, build 0 opened.
class Game {
 public:
  Game(const GameOptions& options, std::ostream& out);
  ~Game();
  platform::Runtime& rt() { return *rt_; }

 private:
  platform::Log boot_log_;  // the store's lines until the runtime takes it over
  std::unique_ptr<platform::Runtime> rt_;
};

}  // namespace cargame
