// Part files on POSIX systems: written to a temporary file beside the part
// file's name and renamed over it once whole. Where the name is free and the
// file system can, the temporary file has no name at all (O_TMPFILE) and is
// linked under the part file's name once whole: one change of the folder
// instead of two (a folder takes one change at a time, so part files written
// side by side wait for each other there), and a run killed outright leaves
// nothing behind.
//
// Windows share modes have no POSIX counterpart; an exclusive
// open-file-description lock stands in for "no sharing". An existing part
// file that another program holds under a lock (the held source holds a
// shared one) is not replaced, and the temporary file is held under one while
// it is written, so that a second run writing the same part file at the same
// time is told apart from a temporary file that a killed run left. We never
// wait for a lock. Programs that take no locks are not kept out; nothing on
// POSIX can do that.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

#include "split/feed_failures.h"
#include "split/part_file.h"
#include "split/part_file_name.h"
#include "split/posix_files.h"

namespace qarvel {

// The temporary file while it is ours: created new, and removed again unless
// it was renamed into place, but only while its name still leads to the very
// file we created, never to one that someone put there since.
struct PartFile::Native {
  posix::ScopedFd fd;
  std::string temporary;
  dev_t device = 0;
  ino_t inode = 0;
  bool ours = false;     // the named temporary file is ours to remove
  bool unnamed = false;  // the file has no name yet

  void Create(const std::string& path);
  bool CreateUnnamed(const std::string& path);
  void LinkInPlace(const std::string& path);

  ~Native() {
    fd = posix::ScopedFd();
    struct stat named;
    if (ours && ::lstat(temporary.c_str(), &named) == 0 && named.st_dev == device &&
        named.st_ino == inode)
      ::unlink(temporary.c_str());
  }
};

namespace {

using posix::ScopedFd;
using posix::ThrowCreateError;

// What a name that is no regular file is, in the system's words where it has
// them; empty for a regular file.
std::string NotRegularFile(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return posix::Describe(EISDIR);
  if (S_ISCHR(mode)) return "Is a character device, not a regular file";
  if (S_ISBLK(mode)) return "Is a block device, not a regular file";
  if (S_ISFIFO(mode)) return "Is a FIFO, not a regular file";
  if (S_ISSOCK(mode)) return "Is a socket, not a regular file";
  return "Is not a regular file";
}

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// The part file's name as it is now may be replaced: missing, a link to
// nothing, or a regular file (or a link to one) that is writable and held by
// nobody. A read-only file counts as read-only even for root, as it does on
// Windows. Anything else is refused before a byte is written. Says whether
// the name is free.
bool CheckReplaceable(const std::string& path) {
  struct stat status;
  if (::lstat(path.c_str(), &status) != 0) {
    // The name is free (whether its folder is there shows when the temporary
    // file is created), or cannot be looked at.
    if (errno == ENOENT) return true;
    ThrowCreateError(path, errno);
  }
  if (S_ISLNK(status.st_mode) && ::stat(path.c_str(), &status) != 0) {
    // A link that leads nowhere is replaced.
    if (errno == ENOENT) return false;
    ThrowCreateError(path, errno);
  }
  if (const std::string reason = NotRegularFile(status.st_mode); !reason.empty())
    throw MakeCreateError(posix::FullPath(path), reason);
  if ((status.st_mode & 0222) == 0) ThrowCreateError(path, EACCES);
  // Opened for writing as it would have to be to be rewritten in place, but
  // left as it is: only to learn whether we may and whether someone holds it.
  ScopedFd existing(OpenRetrying(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!existing.valid()) {
    if (errno == ENOENT) return false;  // removed meanwhile
    ThrowCreateError(path, errno);
  }
  if (!posix::TryLock(existing.get(), F_WRLCK)) ThrowCreateError(path, EBUSY);
  return false;
}

// The folder that `path` names a file in.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

// A file without a name is given one through /proc/self/fd, where the system
// has it mounted.
bool CanLinkUnnamed() {
  static const bool can = ::access("/proc/self/fd", X_OK) == 0;
  return can;
}

int RemoveIfLeft(const char* temporary);

}  // namespace

// Creates the temporary file new, under our lock. A temporary file of that
// name that nobody holds was left by a run that was killed: it goes.
void PartFile::Native::Create(const std::string& path) {
  Native& file = *this;
  const char* const temporary = file.temporary.c_str();
  for (int attempt = 0; attempt < 8; ++attempt) {
    file.fd =
        ScopedFd(OpenRetrying(temporary, O_RDWR | O_CLOEXEC | O_NOCTTY | O_CREAT | O_EXCL, 0666));
    if (file.fd.valid()) {
      struct stat status;
      if (::fstat(file.fd.get(), &status) != 0) {
        const int error = errno;
        ::unlink(temporary);  // made by us a moment ago, exclusively
        ThrowCreateError(path, error);
      }
      file.device = status.st_dev;
      file.inode = status.st_ino;
      file.ours = true;
      if (!posix::TryLock(file.fd.get(), F_WRLCK)) ThrowCreateError(path, EBUSY);
      return;
    }
    if (errno != EEXIST) ThrowCreateError(path, errno);
    if (const int error = RemoveIfLeft(temporary); error != 0) ThrowCreateError(path, error);
  }
  ThrowCreateError(path, EBUSY);
}

namespace {

// Removes the temporary file `temporary` if it was left by a run that was
// killed: a regular file that nobody holds under a lock. Otherwise gives why
// it stays (EBUSY: held; EEXIST: no regular file).
int RemoveIfLeft(const char* temporary) {
  struct stat status;
  if (::lstat(temporary, &status) != 0) return 0;  // gone meanwhile
  if (!S_ISREG(status.st_mode)) return EEXIST;
  ScopedFd left(OpenRetrying(temporary, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
  if (left.valid() && !posix::TryLock(left.get(), F_RDLCK)) return EBUSY;
  ::unlink(temporary);
  return 0;
}

[[noreturn]] void ThrowWriteError(const std::string& path, int error) {
  throw EWriteError(posix::FullPath(path), posix::Describe(error));
}

}  // namespace

// A file of no name in the part file's folder, where the folder's file system
// makes them; false when it does not (then a named temporary file serves).
bool PartFile::Native::CreateUnnamed(const std::string& path) {
  if (!CanLinkUnnamed()) return false;
  fd = ScopedFd(OpenRetrying(FolderOf(path).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666));
  if (fd.valid()) {
    unnamed = true;
    return true;
  }
  if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return false;
  ThrowCreateError(path, errno);
}

// Gives the unnamed file the part file's name. When a file has taken the
// name since it was looked at, it is replaced as any other: checked, then
// replaced by the named temporary file, which Commit renames.
void PartFile::Native::LinkInPlace(const std::string& path) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return;
  if (errno != EEXIST) ThrowCreateError(path, errno);
  CheckReplaceable(path);
  for (int attempt = 0; attempt < 8; ++attempt) {
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      struct stat status;
      if (::fstat(fd.get(), &status) == 0) {
        device = status.st_dev;
        inode = status.st_ino;
        ours = true;
      }
      unnamed = false;
      return;
    }
    if (errno != EEXIST) ThrowCreateError(path, errno);
    if (const int error = RemoveIfLeft(temporary.c_str()); error != 0)
      ThrowCreateError(path, error);
  }
  ThrowCreateError(path, EBUSY);
}

PartFile::PartFile(const std::string& path) : path_(path), native_(std::make_unique<Native>()) {
  const bool free = CheckReplaceable(path_);
  native_->temporary = TemporaryPartName(path_);
  if (free) {
    // As with a named temporary file: one that a killed run left goes, one
    // that a running program holds keeps this part file from being made.
    if (const int error = RemoveIfLeft(native_->temporary.c_str()); error != 0)
      ThrowCreateError(path_, error);
    if (native_->CreateUnnamed(path_)) return;
  }
  native_->Create(path_);
}

PartFile::~PartFile() = default;

// Whatever the system takes of a writev (Linux moves at most about 2 GiB and
// IOV_MAX pieces in one call) is passed over, and the rest written on.
void PartFile::Write(std::span<const std::string_view> pieces) {
  std::vector<iovec> vectors;
  vectors.reserve(pieces.size());
  for (const std::string_view piece : pieces)
    if (!piece.empty()) vectors.push_back({const_cast<char*>(piece.data()), piece.size()});
  const int fd = native_->fd.get();
  std::size_t next = 0;
  while (next < vectors.size()) {
    const int count = static_cast<int>(std::min<std::size_t>(vectors.size() - next, IOV_MAX));
    const ssize_t put = ::writev(fd, vectors.data() + next, count);
    if (put < 0 && errno == EINTR) continue;
    // A write that takes nothing without an error is a full device.
    if (put <= 0) ThrowWriteError(path_, put < 0 ? errno : ENOSPC);
    auto left = static_cast<std::size_t>(put);
    while (next < vectors.size() && left >= vectors[next].iov_len) left -= vectors[next++].iov_len;
    if (left > 0) {
      vectors[next].iov_base = static_cast<char*>(vectors[next].iov_base) + left;
      vectors[next].iov_len -= left;
    }
  }
}

bool RemoveLeftTemporaryPart(const std::string& path) {
  const std::string temporary = TemporaryPartName(path);
  struct stat status;
  const bool part_there = ::lstat(path.c_str(), &status) == 0;
  const bool temporary_there = ::lstat(temporary.c_str(), &status) == 0;
  if (temporary_there) RemoveIfLeft(temporary.c_str());
  return part_there || temporary_there;
}

void PartFile::Commit() {
  Native& file = *native_;
  if (file.unnamed) {
    // Linked while it is open; should the close then say that the text did
    // not reach it, the name goes again, while it still leads to this file.
    struct stat ours;
    const bool known = ::fstat(file.fd.get(), &ours) == 0;
    file.LinkInPlace(path_);
    if (file.unnamed) {
      if (file.fd.Close()) return;
      const int error = errno;
      struct stat named;
      if (known && ::lstat(path_.c_str(), &named) == 0 && named.st_dev == ours.st_dev &&
          named.st_ino == ours.st_ino)
        ::unlink(path_.c_str());
      ThrowWriteError(path_, error);
    }
  }
  if (!file.fd.Close()) ThrowWriteError(path_, errno);
  if (::rename(file.temporary.c_str(), path_.c_str()) != 0) ThrowCreateError(path_, errno);
  file.ours = false;
}

}  // namespace qarvel
