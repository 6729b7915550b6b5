/*
 * Shares POSIX file helpers: an owning descriptor wrapper, a path normalizer for failure texts,
 * errno-based open and create errors built on it, and a non-blocking whole-file lock.
 */
#include "split/posix_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/current_folder.h"
#include "split/feed_failures.h"

namespace qarvel::posix {

ScopedFd& ScopedFd::operator=(ScopedFd&& other) noexcept {
  // Without this check, self-assignment would close the descriptor it keeps.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

ScopedFd::~ScopedFd() {
  if (fd_ >= 0) ::close(fd_);
}

bool ScopedFd::Close() {
  // fd_ is cleared before closing, so the destructor never closes it again; an interrupted close
  // counts as closed.
  const int fd = std::exchange(fd_, -1);
  return ::close(fd) == 0 || errno == EINTR;
}

namespace {

bool IsFolderNotLink(const std::string& path) {
  struct stat status;
  // lstat does not follow a final symbolic link, so a link to a folder gives false.
  return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

std::string FullPath(const std::string& path) {
  if (path.empty()) return path;
  std::string joined = path;
  if (path.front() != '/') {
    const std::optional<std::string> current = CurrentFolder();
    // Without the current folder, a relative path is shown as given.
    if (!current) return path;
    joined = *current + "/" + path;
  }

  std::string full;  // "/a/b", or empty for the root
  std::vector<std::size_t> segment_starts;
  std::string_view rest = joined;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      if (segment_starts.empty()) continue;  // "/.." is "/"
      const std::string_view last = std::string_view(full).substr(segment_starts.back() + 1);
      // A ".." is dropped together with the segment before it only when that segment is a real
      // folder: "/a/b/../c" gives "/a/c" when b is a folder, and keeps the ".." otherwise.
      if (last != ".." && IsFolderNotLink(full)) {
        full.resize(segment_starts.back());
        segment_starts.pop_back();
        continue;
      }
    }
    segment_starts.push_back(full.size());
    full += '/';
    full += segment;
  }
  // The root comes out as "/", and a trailing slash of the input is kept.
  if (full.empty() || path.back() == '/') full += '/';
  return full;
}

std::string Describe(int error) { return std::system_category().message(error); }

void ThrowOpenError(const std::string& path, int error, SourceFailure cause) {
  throw MakeOpenError(FullPath(path), Describe(error), cause);
}

void ThrowCreateError(const std::string& path, int error) {
  throw MakeCreateError(FullPath(path), Describe(error));
}

bool TryLock(int fd, short type) {
  struct flock lock = {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
  return errno != EAGAIN && errno != EACCES;
}

}  // namespace qarvel::posix
