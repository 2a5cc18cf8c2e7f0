#pragma once
// One game per data folder: a running game holds an exclusive lock on a file in it for the
// process's life, so that a second game, or `prefs set` meanwhile, cannot overwrite what it
// stores. Readers (`prefs list`, `prefs get`) take no lock.
#include <filesystem>
#include <optional>
#include <string>

namespace cargame {

class DataFolderLock {
 public:
  // Empty, with `problem` set, when another process holds the folder. A folder in which no lock
  // file can be made is one where nothing can be written either: it is let through unlocked.
  static std::optional<DataFolderLock> take(const std::filesystem::path& data_dir, std::string& problem);

  DataFolderLock(DataFolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  DataFolderLock& operator=(DataFolderLock&&) = delete;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock();

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace cargame
