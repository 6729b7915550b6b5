// The file operations on POSIX systems. Each system error becomes a failure's
// text once, here; descriptors close themselves.
//
// Windows share modes have no POSIX counterpart; open-file-description locks
// stand in for them. The source is held under a shared lock for as long as it
// is open, and an existing part file is replaced only when an exclusive lock
// on it can be taken: so a part file name that is the source under another
// name is refused, and so is one that another program holds under a lock.
// Part files are written under an exclusive lock too, from the moment their
// file exists under any name. We never wait for a lock. Locks are advisory:
// programs that take none are not kept out; nothing on POSIX can do that.
//
// A part file's text goes to a file with no name (O_TMPFILE) in its folder,
// where the file system makes them, and is linked under the part file's name
// once whole: one change of the folder where the name is free, and a run
// killed outright leaves nothing behind. Where something has the name, it is
// looked at then (and refused as above), and the text is linked under a
// temporary name of this run's own and renamed over it. Without unnamed
// files, the name is looked at first and the text written under a temporary
// name from the start.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <optional>
#include <random>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "base/current_folder.h"
#include "split/feed_failures.h"
#include "split/feed_files.h"
#include "split/part_file_name.h"

namespace qarvel {

const PathRules& SystemPathRules() { return kPosixPathRules; }

const CodePage& PathCodePage() { return SystemCodePage(); }

namespace {

// ---- Descriptors and failures

class ScopedFd {
 public:
  explicit ScopedFd(int fd = -1) : fd_(fd) {}
  ScopedFd(ScopedFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  ScopedFd& operator=(ScopedFd&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~ScopedFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now; false (with errno set) when the close reported a failure.
  bool Close() {
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0 || errno == EINTR;
  }

 private:
  int fd_;
};

bool IsFolderNotLink(const std::string& path) {
  struct stat status;
  return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The path as the failure texts show it: joined to the current folder when
// relative, without "." segments and repeated slashes. A ".." stays unless
// the segment before it is a folder that is no symbolic link: only then does
// dropping both name the file that the system looked for.
std::string FullPath(const std::string& path) {
  if (path.empty()) return path;
  std::string joined = path;
  if (path.front() != '/') {
    const std::optional<std::string> current = CurrentFolder();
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
  if (full.empty() || path.back() == '/') full += '/';
  return full;
}

std::string Describe(int error) { return std::system_category().message(error); }

[[noreturn]] void ThrowOpenError(const std::string& path, int error,
                                 SourceFailure cause = SourceFailure::kCannotOpen) {
  throw MakeOpenError(FullPath(path), Describe(error), cause);
}

[[noreturn]] void ThrowCreateError(const std::string& path, int error,
                                   PartFailure cause = PartFailure::kCannotCreate) {
  throw MakeCreateError(FullPath(path), Describe(error), cause);
}

[[noreturn]] void ThrowWriteError(const std::string& path, int error) {
  throw EWriteError(FullPath(path), Describe(error));
}

// Takes a whole-file open-file-description lock (F_RDLCK or F_WRLCK) without
// waiting. False only when another open file holds a conflicting lock; file
// systems without locks let it pass.
bool TryLock(int fd, short type) {
  struct flock lock = {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
  return errno != EAGAIN && errno != EACCES;
}

// Whether another open file holds a lock on any of the file that `fd` is
// open on. Only asks, takes none: two runs that look at one file at once do
// not see each other's look.
bool HeldByAnother(int fd) {
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// ---- The source

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const struct stat& status) { return {status.st_dev, status.st_ino}; }

// What changes when another program writes a file: its size and the time of
// its last change.
struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t modified = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_size),
          static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

// The source, open with pread and held under a shared lock while it lives.
// A program that takes no lock may still shorten or rewrite it meanwhile: a
// read then comes up short, and CheckIntact sees the changed stamp.
class PosixSourceFile final : public TextStore {
 public:
  explicit PosixSourceFile(const std::string& path) : path_(path) {
    fd_ = ScopedFd(OpenRetrying(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd_.valid()) ThrowOpenError(path, errno);
    struct stat status;
    if (::fstat(fd_.get(), &status) != 0) ThrowOpenError(path, errno);
    if (S_ISDIR(status.st_mode)) ThrowOpenError(path, EISDIR);
    // FIFOs, sockets and devices could block or never end.
    if (!S_ISREG(status.st_mode)) ThrowOpenError(path, EINVAL, SourceFailure::kNotRegularFile);
    if (!TryLock(fd_.get(), F_RDLCK)) ThrowOpenError(path, EBUSY);
    stamp_ = StampOf(status);
    identity_ = IdentityOf(status);
  }

  FileIdentity Identity() const { return identity_; }

  std::uint64_t Size() const override { return stamp_.size; }

  void Read(std::uint64_t offset, std::size_t size, char* out) const override {
    while (size > 0) {
      const ssize_t got = ::pread(fd_.get(), out, size, static_cast<off_t>(offset));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) throw MakeReadError(FullPath(path_), Describe(errno));
      if (got == 0) ThrowChanged();
      out += got;
      offset += static_cast<std::uint64_t>(got);
      size -= static_cast<std::size_t>(got);
    }
  }

  void CheckIntact(bool changed) const override {
    struct stat status;
    if (changed || ::fstat(fd_.get(), &status) != 0 || !(StampOf(status) == stamp_)) ThrowChanged();
  }

 private:
  [[noreturn]] void ThrowChanged() const { throw MakeChangedError(FullPath(path_)); }

  std::string path_;
  ScopedFd fd_;  // open, with its shared lock, as long as the file is held
  FileStamp stamp_;
  FileIdentity identity_;
};

// ---- Part files

// What a name that is no regular file is, in the system's words where it has
// them; empty for a regular file.
std::string NotRegularFile(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return Describe(EISDIR);
  if (S_ISCHR(mode)) return "Is a character device, not a regular file";
  if (S_ISBLK(mode)) return "Is a block device, not a regular file";
  if (S_ISFIFO(mode)) return "Is a FIFO, not a regular file";
  if (S_ISSOCK(mode)) return "Is a socket, not a regular file";
  return "Is not a regular file";
}

// The part file's name as it is now may be replaced: missing, a link to
// nothing, or a regular file (or a link to one) that is writable and held by
// nobody. A read-only file counts as read-only even for root, as it does on
// Windows. Anything else is refused before a byte is written. Says whether
// the name is free. `source`: the source the run holds, which a part file
// never replaces.
bool CheckReplaceable(const std::string& path, const std::optional<FileIdentity>& source) {
  struct stat status;
  if (::lstat(path.c_str(), &status) != 0) {
    // The name is free (whether its folder is there shows when the file is
    // made), or cannot be looked at.
    if (errno == ENOENT) return true;
    ThrowCreateError(path, errno);
  }
  if (S_ISLNK(status.st_mode) && ::stat(path.c_str(), &status) != 0) {
    // A link that leads nowhere is replaced.
    if (errno == ENOENT) return false;
    ThrowCreateError(path, errno);
  }
  if (const std::string reason = NotRegularFile(status.st_mode); !reason.empty())
    throw MakeCreateError(FullPath(path), reason);
  if (source && IdentityOf(status) == *source)
    ThrowCreateError(path, EBUSY, PartFailure::kIsTheSource);
  if ((status.st_mode & 0222) == 0) ThrowCreateError(path, EACCES);
  // Opened for writing as it would have to be to be rewritten in place, but
  // left as it is: only to learn whether we may and whether someone holds it.
  ScopedFd existing(OpenRetrying(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!existing.valid()) {
    if (errno == ENOENT) return false;  // removed meanwhile
    ThrowCreateError(path, errno);
  }
  if (HeldByAnother(existing.get())) ThrowCreateError(path, EBUSY, PartFailure::kHeld);
  return false;
}

// The folder that `path` names a file in, with its slash ("./" for none), and
// the file's name in it.
std::pair<std::string, std::string> Split(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {"./", path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// A file without a name is given one through /proc/self/fd, where the system
// has it mounted.
bool CanLinkUnnamed() {
  static const bool can = ::access("/proc/self/fd", X_OK) == 0;
  return can;
}

// A tag no other run takes: random for each process, counted up within it.
std::uint64_t NewTemporaryTag() {
  static const std::uint64_t seed = [] {
    std::random_device device;
    return (std::uint64_t{device()} << 32) ^ device() ^
           static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15u;
  }();
  static std::atomic<std::uint64_t> counter{0};
  // splitmix64, so that tags one after another share no digits.
  std::uint64_t z = seed + 0x9E3779B97F4A7C15u * ++counter;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

// A temporary file that has not changed for this long, that no program holds
// and that is the current user's was left by a run that was killed.
constexpr auto kLeftoverAge = std::chrono::seconds(60);

class PosixPartFile final : public PartFile {
 public:
  PosixPartFile(const std::string& path, const std::optional<FileIdentity>& source)
      : path_(path), source_(source) {
    // Nothing can see a file without a name, so the part file's name is
    // looked at only when the link finds it taken, and the file locked only
    // when it needs a temporary name: one change of the folder for each part
    // file whose name is free, which is the common case.
    if (CanLinkUnnamed()) {
      fd_ =
          ScopedFd(OpenRetrying(Split(path_).first.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666));
      if (fd_.valid()) {
        // Learned here, on the writer's thread, so that the commits, which
        // come one at a time, need not.
        LearnIdentity();
        return;
      }
      if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) ThrowCreateError(path_, errno);
    }
    CheckReplaceable(path_, source_);
    CreateNamed();
  }
  PosixPartFile(const PosixPartFile&) = delete;
  PosixPartFile& operator=(const PosixPartFile&) = delete;

  // Removes the temporary file unless it was put in place, but only while
  // its name still leads to the file we made.
  ~PosixPartFile() override {
    fd_ = ScopedFd();
    struct stat named;
    if (!temporary_.empty() && ::lstat(temporary_.c_str(), &named) == 0 &&
        IdentityOf(named) == identity_)
      ::unlink(temporary_.c_str());
  }

  // Whatever the system takes of a writev (Linux moves at most about 2 GiB
  // and IOV_MAX pieces in one call) is passed over, and the rest written on.
  void Write(std::span<const std::string_view> pieces) override {
    std::vector<iovec> vectors;
    vectors.reserve(pieces.size());
    for (const std::string_view piece : pieces)
      if (!piece.empty()) vectors.push_back({const_cast<char*>(piece.data()), piece.size()});
    std::size_t next = 0;
    while (next < vectors.size()) {
      const int count = static_cast<int>(std::min<std::size_t>(vectors.size() - next, IOV_MAX));
      const ssize_t put = ::writev(fd_.get(), vectors.data() + next, count);
      if (put < 0 && errno == EINTR) continue;
      // A write that takes nothing without an error is a full device.
      if (put <= 0) ThrowWriteError(path_, put < 0 ? errno : ENOSPC);
      auto left = static_cast<std::size_t>(put);
      while (next < vectors.size() && left >= vectors[next].iov_len)
        left -= vectors[next++].iov_len;
      if (left > 0) {
        vectors[next].iov_base = static_cast<char*>(vectors[next].iov_base) + left;
        vectors[next].iov_len -= left;
      }
    }
  }

  void Commit() override {
    if (temporary_.empty()) {
      // Linked while it is open. Should the close then say that the text did
      // not reach it, the name goes again, while it still leads to this file.
      if (Link(path_)) {
        if (fd_.Close()) return;
        const int error = errno;
        struct stat named;
        if (::lstat(path_.c_str(), &named) == 0 && IdentityOf(named) == identity_)
          ::unlink(path_.c_str());
        ThrowWriteError(path_, error);
      }
      // Something has the name: it is replaced as any other part file, looked
      // at, then renamed over, the text held from before it has a name.
      CheckReplaceable(path_, source_);
      Hold();
      LinkTemporary();
    }
    if (!fd_.Close()) ThrowWriteError(path_, errno);
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) ThrowCreateError(path_, errno);
    temporary_.clear();
  }

 private:
  // Ours alone, so that no other run takes it for one a killed run left.
  void Hold() {
    if (!TryLock(fd_.get(), F_WRLCK)) ThrowCreateError(path_, EBUSY, PartFailure::kHeld);
  }

  // Once, where the file is made.
  void LearnIdentity() {
    struct stat status;
    if (::fstat(fd_.get(), &status) != 0) ThrowCreateError(path_, errno);
    identity_ = IdentityOf(status);
  }

  // The text under a temporary name from the start, where files cannot be
  // made without one.
  void CreateNamed() {
    for (int attempt = 0; attempt < 8; ++attempt) {
      std::string temporary = TemporaryPartName(path_, NewTemporaryTag());
      fd_ = ScopedFd(
          OpenRetrying(temporary.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_CREAT | O_EXCL, 0666));
      if (fd_.valid()) {
        temporary_ = std::move(temporary);
        LearnIdentity();
        Hold();
        return;
      }
      if (errno != EEXIST) ThrowCreateError(path_, errno);
    }
    ThrowCreateError(path_, EEXIST);
  }

  // Gives the unnamed file the name `name`; false when something has it.
  // Straight from the descriptor where the process may do that (it takes
  // the right to look into any folder), through /proc/self/fd otherwise.
  bool Link(const std::string& name) {
    static std::atomic<bool> from_descriptor{true};
    if (from_descriptor.load(std::memory_order_relaxed)) {
      if (::linkat(fd_.get(), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return true;
      if (errno == EEXIST) return false;
      // Said both without the right and for a missing folder: the link
      // through /proc tells which.
      if (errno != ENOENT) ThrowCreateError(path_, errno);
    }
    const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      from_descriptor.store(false, std::memory_order_relaxed);
      return true;
    }
    if (errno != EEXIST) ThrowCreateError(path_, errno);
    return false;
  }

  void LinkTemporary() {
    for (int attempt = 0; attempt < 8; ++attempt) {
      std::string temporary = TemporaryPartName(path_, NewTemporaryTag());
      if (Link(temporary)) {
        temporary_ = std::move(temporary);
        return;
      }
    }
    ThrowCreateError(path_, EEXIST);
  }

  const std::string path_;
  const std::optional<FileIdentity> source_;
  ScopedFd fd_;            // the text, under our lock
  FileIdentity identity_;  // of the file fd_ holds
  std::string temporary_;  // its temporary name, if it has one
};

// Removes `path` if it is a temporary file that a killed run left: the
// current user's regular file, unchanged for kLeftoverAge, that nobody holds.
void RemoveIfLeftover(const std::string& path) {
  struct stat status;
  if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
      status.st_uid != ::geteuid())
    return;
  const auto changed = std::chrono::system_clock::time_point(
      std::chrono::seconds(status.st_mtim.tv_sec) +
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::nanoseconds(status.st_mtim.tv_nsec)));
  if (std::chrono::system_clock::now() - changed < kLeftoverAge) return;
  ScopedFd left(
      OpenRetrying(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
  if (!left.valid() || HeldByAnother(left.get())) return;
  struct stat opened;
  if (::fstat(left.get(), &opened) != 0 || !(IdentityOf(opened) == IdentityOf(status))) return;
  ::unlink(path.c_str());
}

}  // namespace

std::shared_ptr<const TextStore> SystemFeedFiles::OpenSource(const std::string& source_path) {
  auto source = std::make_shared<const PosixSourceFile>(source_path);
  source_ = {static_cast<std::uint64_t>(source->Identity().device),
             static_cast<std::uint64_t>(source->Identity().inode), true};
  return source;
}

std::unique_ptr<PartFile> SystemFeedFiles::CreatePart(const std::string& part_path) {
  std::optional<FileIdentity> source;
  if (source_.known)
    source = FileIdentity{static_cast<dev_t>(source_.device), static_cast<ino_t>(source_.file)};
  return std::make_unique<PosixPartFile>(part_path, source);
}

bool SystemFeedFiles::Exists(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0;
}

bool SystemFeedFiles::IsFolder(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

void SystemFeedFiles::RemoveLeftovers(const std::string& stem) {
  try {
    const auto [folder, prefix] = Split(stem);
    DIR* const listing = ::opendir(folder.c_str());
    if (listing == nullptr) return;
    std::vector<std::string> found;
    try {
      while (const dirent* entry = ::readdir(listing))
        if (IsTemporaryPartName(entry->d_name, prefix)) found.push_back(folder + entry->d_name);
    } catch (...) {
      // What was found so far still goes.
    }
    ::closedir(listing);
    for (const std::string& path : found) RemoveIfLeftover(path);
  } catch (...) {
    // Leftovers stay for another run to remove.
  }
}

}  // namespace qarvel
