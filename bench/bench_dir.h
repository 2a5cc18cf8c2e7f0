/*
 * Creates an empty directory for its owner and deletes it with its contents on destruction.
 */
#pragma once
// A temporary folder of a benchmark's own, gone with it.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

class BenchDir {
 public:
  // Names must differ within a process: a second object with the same name would wipe the first
  // one's files.
  explicit BenchDir(std::string_view name)
      : path_(std::filesystem::temp_directory_path() /
              ("cargame-bench-" + std::to_string(::getpid()) + "-" + std::string(name))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~BenchDir() {
    // With an error code, a failed removal doesn't throw from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path file() const { return path_ / "prefs.db"; }

 private:
  std::filesystem::path path_;
};
