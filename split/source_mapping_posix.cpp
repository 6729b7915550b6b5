// The mapped source on POSIX systems: the source opened, locked and mapped.
//
// The source is held under a shared open-file-description lock for as long as
// it is mapped: a part file is created under an exclusive lock, so a part file
// that is the source itself cannot be emptied. Locks are advisory, though, and
// a program that takes none may shorten the file while we read it. Touching a
// page past the new end raises SIGBUS, on whichever thread touched it; our
// handler maps zero pages over the rest of the mapping, notes the fault and
// lets the reading go on.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <mutex>

#include "split/feed_failures.h"
#include "split/guarded_views.h"
#include "split/posix_files.h"
#include "split/source_mapping.h"

namespace qarvel {

namespace {

std::size_t page_size = 4096;
struct sigaction previous_bus_action;

void OnBusError(int, siginfo_t* info, void*) {
  if (GuardedView* view = FindGuardedView(info->si_addr)) {
    char* const begin = view->Begin();
    char* const address = static_cast<char*>(info->si_addr);
    char* const page = begin + (static_cast<std::size_t>(address - begin) & ~(page_size - 1));
    const std::size_t rest = static_cast<std::size_t>(begin + view->Length() - page);
    if (::mmap(page, rest, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
        MAP_FAILED) {
      view->MarkFaulted(static_cast<std::uint32_t>(EIO));
      return;  // the read is made again, and finds a zero
    }
  }
  // Not ours: put the earlier action back; the faulting access repeats and
  // meets it.
  ::sigaction(SIGBUS, &previous_bus_action, nullptr);
}

}  // namespace

void InstallViewFaultHandler() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    page_size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    struct sigaction action = {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &previous_bus_action);
  });
}

struct SourceMapping::Native {
  posix::ScopedFd fd;  // open, with its shared lock, as long as the mapping lives
};

SourceMapping::SourceMapping(const std::string& path)
    : path_(path), native_(std::make_unique<Native>()) {
  posix::ScopedFd& fd = native_->fd;
  fd = posix::ScopedFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.valid()) posix::ThrowOpenError(path, errno);
  struct stat status;
  if (::fstat(fd.get(), &status) != 0) posix::ThrowOpenError(path, errno);
  if (S_ISDIR(status.st_mode)) posix::ThrowOpenError(path, EISDIR);
  // FIFOs, sockets and devices could block or never end.
  if (!S_ISREG(status.st_mode)) posix::ThrowOpenError(path, EINVAL, SourceFailure::kNotRegularFile);
  if (!posix::TryLock(fd.get(), F_RDLCK)) posix::ThrowOpenError(path, EBUSY);

  const auto size = static_cast<std::size_t>(status.st_size);
  if (size > 0) {
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd.get(), 0);
    if (mapped == MAP_FAILED) posix::ThrowOpenError(path, errno);
    data_ = static_cast<char*>(mapped);
    size_ = size;
  }
}

SourceMapping::~SourceMapping() { Unmap(false); }

FileStamp SourceMapping::Stamp() const {
  struct stat status;
  if (::fstat(native_->fd.get(), &status) != 0) return {~std::uint64_t{0}, -1};
  return {static_cast<std::uint64_t>(status.st_size),
          static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

// Zero pages mapped over the view go with it, as the file's pages do.
void SourceMapping::Unmap(bool) {
  if (data_ != nullptr) ::munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
}

void SourceMapping::ThrowUnreadable(std::uint32_t) const {
  posix::ThrowOpenError(path_, EIO, SourceFailure::kUnreadable);
}

void SourceMapping::ThrowChanged() const {
  posix::ThrowOpenError(path_, EIO, SourceFailure::kChanged);
}

}  // namespace qarvel
