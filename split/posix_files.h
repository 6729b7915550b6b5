// What the POSIX file twins share: an owned descriptor, the failure texts
// made from errno, and the locks that stand in for Windows share modes.
// Included only by *_posix.cpp files.
#pragma once

#include <string>
#include <utility>

#include "split/feed_failures.h"

namespace qarvel::posix {

/// Owns a file descriptor; closes it when it goes out of scope.
class ScopedFd {
 public:
  explicit ScopedFd(int fd = -1) : fd_(fd) {}
  ScopedFd(ScopedFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  ScopedFd& operator=(ScopedFd&& other) noexcept;
  ~ScopedFd();
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  /// Closes now; false (with errno set) when the close reported a failure.
  bool Close();

 private:
  int fd_;
};

/// The path as the failure texts show it: joined to the current folder when
/// relative, without "." segments and repeated slashes. A ".." stays unless
/// the segment before it is a folder that is no symbolic link: only then does
/// dropping both name the file that the system looked for.
std::string FullPath(const std::string& path);

/// The system's description of `error` (an errno value).
std::string Describe(int error);

/// EFOpenError / EFCreateError for `path` with the description of `error`.
[[noreturn]] void ThrowOpenError(const std::string& path, int error,
                                 SourceFailure cause = SourceFailure::kCannotOpen);
[[noreturn]] void ThrowCreateError(const std::string& path, int error);

/// Takes a whole-file open-file-description lock (F_RDLCK or F_WRLCK) without
/// waiting. False only when another open file holds a conflicting lock; file
/// systems without locks let it pass.
bool TryLock(int fd, short type);

}  // namespace qarvel::posix
