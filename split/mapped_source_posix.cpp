// The mapped source on POSIX systems.
//
// The source is held under a shared open-file-description lock for as long as
// it is mapped: a part file is created under an exclusive lock, so a part file
// that is the source itself cannot be emptied. Locks are advisory, though, and
// a program that takes none may shorten the file while we read it. Touching a
// page past the new end raises SIGBUS; our handler maps zero pages over the
// rest of the mapping, notes the fault and lets the reading go on, and the
// fault is reported as a failure before anything made from those bytes is
// written.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <mutex>
#include <string_view>

#include "split/guarded_views.h"
#include "split/mapped_source.h"
#include "split/posix_files.h"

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

void InstallBusErrorHandler() {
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

class MappedSource final : public TextStore {
 public:
  MappedSource(posix::ScopedFd fd, std::string path, char* data, std::size_t size)
      : fd_(std::move(fd)), path_(std::move(path)), data_(data), size_(size), guard_(data, size) {
    if (data_ != nullptr) InstallBusErrorHandler();
  }
  MappedSource(const MappedSource&) = delete;
  MappedSource& operator=(const MappedSource&) = delete;
  ~MappedSource() override {
    guard_.Release();  // out of the handler's table before the pages go
    if (data_) ::munmap(data_, size_);
  }

  std::string_view Bytes() const override { return {data_, size_}; }

  void CheckIntact(bool changed) const override {
    if (changed || guard_.Faulted()) posix::ThrowOpenError(path_, EIO);
  }

 private:
  posix::ScopedFd fd_;  // open, with its shared lock, as long as the mapping lives
  const std::string path_;
  char* const data_;
  const std::size_t size_;
  ViewGuard guard_;
};

}  // namespace

std::shared_ptr<const TextStore> MapSource(const std::string& source_path) {
  posix::ScopedFd fd(::open(source_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.valid()) posix::ThrowOpenError(source_path, errno);
  struct stat status;
  if (::fstat(fd.get(), &status) != 0) posix::ThrowOpenError(source_path, errno);
  if (S_ISDIR(status.st_mode)) posix::ThrowOpenError(source_path, EISDIR);
  // FIFOs, sockets and devices could block or never end.
  if (!S_ISREG(status.st_mode)) posix::ThrowOpenError(source_path, EINVAL);
  if (!posix::TryLock(fd.get(), F_RDLCK)) posix::ThrowOpenError(source_path, EBUSY);

  const auto size = static_cast<std::size_t>(status.st_size);
  char* data = nullptr;
  if (size > 0) {
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd.get(), 0);
    if (mapped == MAP_FAILED) posix::ThrowOpenError(source_path, errno);
    data = static_cast<char*>(mapped);
  }
  try {
    return std::make_shared<const MappedSource>(std::move(fd), source_path, data, size);
  } catch (...) {
    if (data) ::munmap(data, size);
    throw;
  }
}

}  // namespace qarvel
