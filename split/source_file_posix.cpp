// The source file on POSIX systems: opened, locked and read with pread.
//
// The source is held under a shared open-file-description lock for as long as
// it is open: a part file replaces an existing file only when it can take an
// exclusive lock on it, so a part file name that is the source itself is
// refused. Locks are advisory, though,
// and a program that takes none may shorten the file while we read it; a
// read then comes up short, and says so.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "split/feed_failures.h"
#include "split/posix_files.h"
#include "split/source_file.h"

namespace qarvel {

namespace {

FileStamp StampOf(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_size),
          static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

}  // namespace

struct SourceFile::Native {
  posix::ScopedFd fd;  // open, with its shared lock, as long as the file is held
};

SourceFile::SourceFile(const std::string& path) : path_(path), native_(std::make_unique<Native>()) {
  posix::ScopedFd& fd = native_->fd;
  fd = posix::ScopedFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.valid()) posix::ThrowOpenError(path, errno);
  struct stat status;
  if (::fstat(fd.get(), &status) != 0) posix::ThrowOpenError(path, errno);
  if (S_ISDIR(status.st_mode)) posix::ThrowOpenError(path, EISDIR);
  // FIFOs, sockets and devices could block or never end.
  if (!S_ISREG(status.st_mode)) posix::ThrowOpenError(path, EINVAL, SourceFailure::kNotRegularFile);
  if (!posix::TryLock(fd.get(), F_RDLCK)) posix::ThrowOpenError(path, EBUSY);
  stamp_ = StampOf(status);
}

SourceFile::~SourceFile() = default;

FileStamp SourceFile::Stamp() const {
  struct stat status;
  if (::fstat(native_->fd.get(), &status) != 0) return {~std::uint64_t{0}, -1};
  return StampOf(status);
}

void SourceFile::Read(std::uint64_t offset, std::size_t size, char* out) const {
  while (size > 0) {
    const ssize_t got = ::pread(native_->fd.get(), out, size, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) posix::ThrowOpenError(path_, errno, SourceFailure::kUnreadable);
    if (got == 0) ThrowChanged();
    out += got;
    offset += static_cast<std::uint64_t>(got);
    size -= static_cast<std::size_t>(got);
  }
}

void SourceFile::ThrowChanged() const {
  posix::ThrowOpenError(path_, EIO, SourceFailure::kChanged);
}

}  // namespace qarvel
