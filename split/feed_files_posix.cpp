// The feed file operations on POSIX systems.
//
// Windows share modes have no POSIX counterpart; open-file-description locks
// stand in for them. The source is held under a shared lock while it is read
// and a part file under an exclusive lock from before it is emptied until it is
// closed, so a program that holds a conflicting lock makes the open or the
// create fail at once (we never wait for a lock). Programs that take no locks
// are not kept out: nothing on POSIX can do that.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "split/feed_files.h"

namespace qarvel {

namespace {

// Owns a file descriptor; closes it when it goes out of scope.
class ScopedFd {
 public:
  explicit ScopedFd(int fd) : fd_(fd) {}
  ScopedFd(ScopedFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  ScopedFd& operator=(ScopedFd&&) = delete;
  ~ScopedFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  /// Closes now and reports whether the close succeeded.
  bool Close() {
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0 || errno == EINTR;
  }

 private:
  int fd_;
};

// The path as the user's full-path function would show it: joined to the
// current folder when relative, with "." and ".." resolved lexically.
std::string FullPath(const std::string& path) {
  if (path.empty()) return path;
  std::filesystem::path full(path);
  if (full.is_relative()) {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (error) return path;
    full = current / full;
  }
  return full.lexically_normal().string();
}

std::string Describe(int error) { return std::system_category().message(error); }

[[noreturn]] void ThrowOpenError(const std::string& path, int error) {
  throw MakeOpenError(FullPath(path), Describe(error));
}

[[noreturn]] void ThrowCreateError(const std::string& path, int error) {
  throw MakeCreateError(FullPath(path), Describe(error));
}

// Takes a whole-file lock without waiting. Returns false only when another
// open file holds a conflicting lock; file systems without locks let it pass.
bool TryLock(int fd, short type) {
  struct flock lock = {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
  return errno != EAGAIN && errno != EACCES;
}

// Reads up to buffer.size() bytes; a short file gives what it holds.
std::size_t ReadAll(int fd, ByteBuffer& buffer, const std::string& path) {
  std::size_t total = 0;
  while (total < buffer.size()) {
    const std::size_t chunk = std::min<std::size_t>(buffer.size() - total, 1 << 30);
    const ssize_t got = ::read(fd, buffer.data() + total, chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      ThrowOpenError(path, errno);
    }
    if (got == 0) break;
    total += static_cast<std::size_t>(got);
  }
  return total;
}

// Opens the part file for writing without emptying it. An existing regular
// file whose write bits are all cleared counts as read-only even for root,
// as a read-only file does on Windows.
ScopedFd OpenPartFile(const std::string& path) {
  const int flags = O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  for (int attempt = 0; attempt < 8; ++attempt) {
    ScopedFd created(::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666));
    if (created.valid()) return created;
    if (errno != EEXIST) ThrowCreateError(path, errno);

    struct stat status;
    if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        (status.st_mode & 0222) == 0)
      ThrowCreateError(path, EACCES);
    ScopedFd existing(::open(path.c_str(), flags));
    if (existing.valid()) return existing;
    if (errno != ENOENT) ThrowCreateError(path, errno);
    // Removed between the two opens: try again.
  }
  ThrowCreateError(path, EBUSY);
}

void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(fd, data, std::min<std::size_t>(size, 1 << 30));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) throw EWriteError();
    data += put;
    size -= static_cast<std::size_t>(put);
  }
}

}  // namespace

LineList LoadSourceLines(const std::string& source_path) {
  ByteBuffer buffer;
  {
    ScopedFd fd(::open(source_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.valid()) ThrowOpenError(source_path, errno);
    struct stat status;
    if (::fstat(fd.get(), &status) != 0) ThrowOpenError(source_path, errno);
    if (S_ISDIR(status.st_mode)) ThrowOpenError(source_path, EISDIR);
    // FIFOs, sockets and devices could block or never end.
    if (!S_ISREG(status.st_mode)) ThrowOpenError(source_path, EINVAL);
    if (!TryLock(fd.get(), F_RDLCK)) ThrowOpenError(source_path, EBUSY);

    buffer = ByteBuffer(static_cast<std::size_t>(status.st_size));
    buffer.Truncate(ReadAll(fd.get(), buffer, source_path));
  }
  return LineList::FromText(std::move(buffer));
}

void SavePartFile(const LineList& lines, const std::string& part_path) {
  ScopedFd fd = OpenPartFile(part_path);
  if (!TryLock(fd.get(), F_WRLCK)) ThrowCreateError(part_path, EBUSY);
  struct stat status;
  if (::fstat(fd.get(), &status) != 0) ThrowCreateError(part_path, errno);
  if (S_ISREG(status.st_mode) && ::ftruncate(fd.get(), 0) != 0) ThrowCreateError(part_path, errno);

  ByteBuffer text(lines.WrittenSize());
  lines.WriteTo(text.data());
  WriteAll(fd.get(), text.data(), text.size());
  if (!fd.Close()) throw EWriteError();
}

}  // namespace qarvel
