#include "app/game.h"

#include <cstdlib>
#include <ostream>
#include <random>
#include <system_error>

#include <fmt/format.h>

#include "platform/cloud/cloud.h"
#include "platform/core/runtime.h"
#include "platform/core/text.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/sqlite_store.h"
#include "scenes/catalog.h"

namespace cargame {

namespace fs = std::filesystem;

fs::path default_data_dir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') return fs::path(xdg) / "cargame";
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return fs::path(home) / ".local" / "share" / "cargame";
  return {};
}

fs::path prefs_file(const fs::path& data_dir) { return data_dir / "prefs.db"; }

std::unique_ptr<platform::PreferenceStore> open_prefs(const fs::path& data_dir, platform::Log& log) {
  std::error_code ec;
  fs::create_directories(data_dir, ec);
  if (ec) log.error(fmt::format("The data folder {} could not be made: {}", data_dir.string(), ec.message()));
  // The store itself copes with a folder it cannot write: it then keeps the values in memory.
  return platform::SqlitePreferenceStore::open(prefs_file(data_dir), log);
}

std::unique_ptr<platform::PreferenceStore> open_prefs_read_only(const fs::path& data_dir, platform::Log& log) {
  return platform::SqlitePreferenceStore::open_read_only(prefs_file(data_dir), log);
}

std::string format_log_line(const platform::LogLine& line) {
  // "[{:.3f}] {}: {}", put together by hand: every line the game writes comes through here.
  const std::string_view level = platform::to_string(line.level);
  std::string s;
  s.reserve(16 + level.size() + line.text.size());
  s += '[';
  platform::append_fixed3(s, line.time);
  s += "] ";
  s += level;
  s += ": ";
  s += line.text;
  return s;
}

Game::Game(const GameOptions& options, std::ostream& out) {
  auto print = [&out](const platform::LogLine& line) { out << format_log_line(line) << "\n" << std::flush; };
  boot_log_.set_sink(print);
  platform::RuntimeConfig config;
  config.seed = options.seed ? *options.seed : std::random_device{}();
  config.date = options.date;
  config.prefs = open_prefs(options.data_dir, boot_log_);
  rt_ = std::make_unique<platform::Runtime>(std::move(config));
  rt_->log().set_sink(print);
  // The cloud folder stands for the server; the session stays with this device's data.
  platform::CloudConfig cloud;
  cloud.server_file = (options.cloud_dir.empty() ? options.data_dir / "cloud" : options.cloud_dir) / "cloud.db";
  cloud.session_file = options.data_dir / "cloud-session";
  cloud.cost = platform::PasswordCost::interactive();
  rt_->install(std::make_unique<platform::Cloud>(*rt_, std::move(cloud)));
  // Bullet's world fills its pools when made (about 0.4 ms): at boot, not in the frame that
  // first shows a car.
  rt_->service<platform::PhysicsWorld>();
  scenes::register_all(*rt_);
  rt_->open_scene_now(0);  // an absent intro scene logs the refusal and the loop runs on
}

Game::~Game() = default;

}  // namespace cargame
