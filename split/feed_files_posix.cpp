// The feed file operations on POSIX systems.
//
// Windows share modes have no POSIX counterpart; open-file-description locks
// stand in for them. The source is held under a shared lock for as long as it
// is mapped (split/mapped_source_posix.cpp) and a part file under an exclusive
// lock from before it is emptied until it is closed, so a program that holds
// a conflicting lock makes the open or the create fail at once (we never wait
// for a lock). Programs that take no locks are not kept out: nothing on POSIX
// can do that.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

#include "split/feed_files.h"
#include "split/mapped_source.h"
#include "split/posix_files.h"
#include "split/range_write_posix.h"

namespace qarvel {

namespace {

using posix::ScopedFd;
using posix::ThrowCreateError;

// Opens the part file for writing without emptying it. An existing regular
// file whose write bits are all cleared counts as read-only even for root,
// as a read-only file does on Windows. A name that is a symbolic link writes
// through it; a dangling one creates its target.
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
    if (S_ISREG(status.st_mode) && (status.st_mode & 0222) == 0) ThrowCreateError(path, EACCES);
    ScopedFd existing(::open(path.c_str(), flags));
    if (existing.valid()) return existing;
    if (errno != ENOENT) ThrowCreateError(path, errno);
    // Removed between the two calls: try again.
  }
  ThrowCreateError(path, EBUSY);
}

// Removes the directory entry `path` when it is the very file open as `fd`
// (not a symbolic link to it, nor a file put there since).
void RemoveIfStillOurs(int fd, const std::string& path) {
  struct stat open_file, named;
  if (::fstat(fd, &open_file) == 0 && ::lstat(path.c_str(), &named) == 0 &&
      S_ISREG(named.st_mode) && open_file.st_dev == named.st_dev &&
      open_file.st_ino == named.st_ino)
    ::unlink(path.c_str());
}

[[noreturn]] void ThrowWriteError(const std::string& path, int error) {
  throw EWriteError(posix::FullPath(path), posix::Describe(error));
}

// Writes in pieces of at most 1 GiB, the most that Linux moves in one call;
// anything smaller goes in one write.
void WriteAll(int fd, const char* data, std::size_t size, const std::string& path) {
  while (size > 0) {
    const ssize_t put = ::write(fd, data, std::min<std::size_t>(size, std::size_t{1} << 30));
    if (put < 0 && errno == EINTR) continue;
    // A write that takes nothing without an error is a full device.
    if (put <= 0) ThrowWriteError(path, put < 0 ? errno : ENOSPC);
    data += put;
    size -= static_cast<std::size_t>(put);
  }
}

}  // namespace

LineList LoadSourceLines(const std::string& source_path) {
  return LineList::FromStore(MapSource(source_path));
}

void SavePartFile(const LineList& lines, const std::string& part_path, ByteBuffer& text) {
  ScopedFd fd = OpenPartFile(part_path);
  if (!posix::TryLock(fd.get(), F_WRLCK)) ThrowCreateError(part_path, EBUSY);
  struct stat status;
  if (::fstat(fd.get(), &status) != 0) ThrowCreateError(part_path, errno);
  // Only a file that holds something is emptied. (Truncating a new, empty
  // file would also make ext4 write it back at once when it is closed, as it
  // does for a file replaced through truncation.)
  if (S_ISREG(status.st_mode) && status.st_size != 0 && ::ftruncate(fd.get(), 0) != 0)
    ThrowCreateError(part_path, errno);

  // A part whose lines all end with CR LF already goes from where its bytes
  // lie, without the copy into `text`; the check of the source follows the
  // write then, and what was written from a source that failed it goes.
  std::vector<std::string_view> ranges;
  const bool in_place = lines.WrittenRanges(ranges);
  bool whole = true;
  if (in_place) {
    const int error = posix::WriteRanges(fd.get(), ranges);
    if (error != 0 && error != EFAULT) ThrowWriteError(part_path, error);
    whole = error == 0;
  } else {
    text.Resize(lines.WrittenSize());
    whole = lines.WriteTo(text.data()) == text.size();
  }
  try {
    lines.CheckIntact(!whole);
  } catch (const EFOpenError&) {
    // Nothing read from a source that could not be read whole stays on disk,
    // and no empty part file is left in its place.
    RemoveIfStillOurs(fd.get(), part_path);
    throw;
  }
  if (!in_place) WriteAll(fd.get(), text.data(), text.size(), part_path);
  if (!fd.Close()) ThrowWriteError(part_path, errno);
}

}  // namespace qarvel
