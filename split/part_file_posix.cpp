// Part files on POSIX systems.
//
// Windows share modes have no POSIX counterpart; an exclusive
// open-file-description lock stands in for "no sharing", taken before the
// file is emptied and held until it is closed, so a program that holds a
// conflicting lock (the held source holds a shared one) makes the create
// fail at once: we never wait for a lock. Programs that take no locks are not
// kept out; nothing on POSIX can do that.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "split/feed_failures.h"
#include "split/part_file.h"
#include "split/posix_files.h"

namespace qarvel {

struct PartFile::Native {
  posix::ScopedFd fd;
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

[[noreturn]] void ThrowNotRegular(const std::string& path, const std::string& reason) {
  throw MakeCreateError(posix::FullPath(path), reason);
}

// Opens the part file for writing without emptying it. Anything but a regular
// file is refused before it is opened (opening a device or FIFO can block or
// act on the device), and again if the open found something else. An
// existing regular file whose write bits are all cleared counts as read-only
// even for root, as a read-only file does on Windows. A name that is a
// symbolic link writes through it; a dangling one creates its target.
ScopedFd OpenPartFile(const std::string& path) {
  const int flags = O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  for (int attempt = 0; attempt < 8; ++attempt) {
    ScopedFd created(::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666));
    if (created.valid()) return created;
    if (errno != EEXIST) ThrowCreateError(path, errno);

    struct stat status;
    if (::stat(path.c_str(), &status) != 0) {
      if (errno != ENOENT) ThrowCreateError(path, errno);
      // A symbolic link to nothing (O_EXCL never follows one), or a file
      // removed since: create through the link.
      ScopedFd through_link(::open(path.c_str(), flags | O_CREAT, 0666));
      if (through_link.valid()) return through_link;
      if (errno != EEXIST) ThrowCreateError(path, errno);
      continue;
    }
    if (const std::string reason = NotRegularFile(status.st_mode); !reason.empty())
      ThrowNotRegular(path, reason);
    if ((status.st_mode & 0222) == 0) ThrowCreateError(path, EACCES);
    ScopedFd existing(::open(path.c_str(), flags));
    if (existing.valid()) return existing;
    if (errno != ENOENT) ThrowCreateError(path, errno);
    // Removed between the two calls: try again.
  }
  ThrowCreateError(path, EBUSY);
}

[[noreturn]] void ThrowWriteError(const std::string& path, int error) {
  throw EWriteError(posix::FullPath(path), posix::Describe(error));
}

}  // namespace

PartFile::PartFile(const std::string& path)
    : path_(path), native_(std::make_unique<Native>(Native{OpenPartFile(path)})) {
  const int fd = native_->fd.get();
  struct stat status;
  if (::fstat(fd, &status) != 0) ThrowCreateError(path, errno);
  // Replaced by something else between the look and the open.
  if (const std::string reason = NotRegularFile(status.st_mode); !reason.empty())
    ThrowNotRegular(path, reason);
  if (!posix::TryLock(fd, F_WRLCK)) ThrowCreateError(path, EBUSY);
  // Only a file that holds something is emptied. (Truncating a new, empty
  // file would also make ext4 write it back at once when it is closed, as it
  // does for a file replaced through truncation.)
  if (status.st_size != 0 && ::ftruncate(fd, 0) != 0) ThrowCreateError(path, errno);
  identity_ = {static_cast<std::uint64_t>(status.st_dev),
               static_cast<std::uint64_t>(status.st_ino)};
}

PartFile::~PartFile() = default;

// Writes in pieces of at most 1 GiB, the most that Linux moves in one call;
// anything smaller goes in one write.
void PartFile::Write(const char* data, std::uint64_t size) {
  const int fd = native_->fd.get();
  while (size > 0) {
    const ssize_t put = ::write(fd, data, std::min<std::uint64_t>(size, std::uint64_t{1} << 30));
    if (put < 0 && errno == EINTR) continue;
    // A write that takes nothing without an error is a full device.
    if (put <= 0) ThrowWriteError(path_, put < 0 ? errno : ENOSPC);
    data += put;
    size -= static_cast<std::uint64_t>(put);
  }
}

void PartFile::Close() {
  if (native_->fd.valid() && !native_->fd.Close()) ThrowWriteError(path_, errno);
}

std::optional<FileIdentity> RegularFileNamed(const std::string& path) {
  struct stat status;
  if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                      static_cast<std::uint64_t>(status.st_ino)};
}

void RemoveName(const std::string& path) { ::unlink(path.c_str()); }

}  // namespace qarvel
