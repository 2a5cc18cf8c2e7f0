/*
 * Holds a data folder for one process through an exclusive flock on a file inside it, released
 * when the object goes.
 */
#include "app/data_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace cargame {

std::optional<DataFolderLock> DataFolderLock::take(const std::filesystem::path& data_dir, std::string& problem) {
  const std::filesystem::path file = data_dir / "cargame.lock";
  // O_NOFOLLOW: a symlink planted here must not make us create or lock another file.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  // flock needs no write access, so an existing lock file that can only be read still serves.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    // With no file to lock in a read-only or missing folder, the caller gets an object that holds
    // nothing and may go on.
    if (errno == EACCES || errno == EROFS || errno == ENOENT) return DataFolderLock(-1);
    problem = fmt::format("the data folder {} cannot be locked: {}", data_dir.string(), std::strerror(errno));
    return std::nullopt;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, because close() may overwrite errno before the message is chosen.
    const int error = errno;
    ::close(fd);
    problem = error == EWOULDBLOCK
                  ? fmt::format("the data folder {} is in use by another cargame; try again when that game has quit",
                                data_dir.string())
                  : fmt::format("the data folder {} cannot be locked: {}", data_dir.string(), std::strerror(error));
    return std::nullopt;
  }
  return DataFolderLock(fd);
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace cargame
