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

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <string_view>

#include "split/mapped_source.h"
#include "split/posix_files.h"

namespace qarvel {

namespace {

// The mappings that the SIGBUS handler may mend. A handler can take no lock,
// so the table is fixed and its slots are atomics.
struct GuardedRange {
  std::atomic<char*> begin{nullptr};
  std::atomic<std::size_t> length{0};
  std::atomic<bool> faulted{false};
};
constexpr int kGuardedRanges = 64;
GuardedRange guarded_ranges[kGuardedRanges];
std::size_t page_size = 4096;
struct sigaction previous_bus_action;

void OnBusError(int, siginfo_t* info, void*) {
  char* const address = static_cast<char*>(info->si_addr);
  for (GuardedRange& range : guarded_ranges) {
    char* const begin = range.begin.load(std::memory_order_acquire);
    const std::size_t length = range.length.load(std::memory_order_relaxed);
    if (begin == nullptr || address < begin || address >= begin + length) continue;
    char* const page = begin + (static_cast<std::size_t>(address - begin) & ~(page_size - 1));
    const std::size_t rest = static_cast<std::size_t>(begin + length - page);
    if (::mmap(page, rest, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED)
      break;
    range.faulted.store(true, std::memory_order_relaxed);
    return;  // the read is made again, and finds a zero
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

// Puts a mapping under the handler's care; null when every slot is taken,
// which only a process holding dozens of sources at once could see.
GuardedRange* Guard(char* begin, std::size_t length) {
  InstallBusErrorHandler();
  static std::mutex slots;
  const std::lock_guard<std::mutex> lock(slots);
  for (GuardedRange& range : guarded_ranges) {
    if (range.begin.load(std::memory_order_relaxed) != nullptr) continue;
    range.length.store(length, std::memory_order_relaxed);
    range.faulted.store(false, std::memory_order_relaxed);
    range.begin.store(begin, std::memory_order_release);
    return &range;
  }
  return nullptr;
}

class MappedSource final : public TextStore {
 public:
  MappedSource(posix::ScopedFd fd, std::string path, char* data, std::size_t size)
      : fd_(std::move(fd)),
        path_(std::move(path)),
        data_(data),
        size_(size),
        guard_(data ? Guard(data, size) : nullptr) {}
  MappedSource(const MappedSource&) = delete;
  MappedSource& operator=(const MappedSource&) = delete;
  ~MappedSource() override {
    if (guard_) guard_->begin.store(nullptr, std::memory_order_release);
    if (data_) ::munmap(data_, size_);
  }

  std::string_view Bytes() const override { return {data_, size_}; }

  void CheckIntact(bool changed) const override {
    if (changed || (guard_ && guard_->faulted.load(std::memory_order_relaxed)))
      posix::ThrowOpenError(path_, EIO);
  }

 private:
  posix::ScopedFd fd_;  // open, with its shared lock, as long as the mapping lives
  const std::string path_;
  char* const data_;
  const std::size_t size_;
  GuardedRange* const guard_;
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
