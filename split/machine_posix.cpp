// The machine on POSIX systems: the affinity mask, pthreads with a stack size
// of their own, mmap for large blocks and the limit of open descriptors.
#include <dirent.h>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <thread>

#include "split/machine.h"

namespace qarvel {

unsigned UsableProcessors() {
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

namespace {

class PosixThread final : public RunThread {
 public:
  explicit PosixThread(std::function<void()> body) : body_(std::move(body)) {}
  ~PosixThread() override {
    if (started_) ::pthread_join(thread_, nullptr);
  }

  bool Start() {
    pthread_attr_t attributes;
    if (::pthread_attr_init(&attributes) != 0) return false;
    ::pthread_attr_setstacksize(&attributes, kThreadStack);
    started_ = ::pthread_create(&thread_, &attributes, &Run, this) == 0;
    ::pthread_attr_destroy(&attributes);
    return started_;
  }

 private:
  static void* Run(void* self) {
    static_cast<PosixThread*>(self)->body_();
    return nullptr;
  }

  std::function<void()> body_;
  pthread_t thread_{};
  bool started_ = false;
};

// The descriptors the process holds now, as /proc lists them; where there is
// no /proc, a few beside the standard ones.
int OpenDescriptors() {
  DIR* folder = ::opendir("/proc/self/fd");
  if (folder == nullptr) return 8;
  int count = 0;
  while (const dirent* entry = ::readdir(folder))
    if (entry->d_name[0] != '.') ++count;
  ::closedir(folder);
  return count - 1;  // the folder's own
}

}  // namespace

std::unique_ptr<RunThread> RunThread::Start(std::function<void()> body) {
  std::unique_ptr<PosixThread> thread;
  try {
    thread = std::make_unique<PosixThread>(std::move(body));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (!thread->Start()) return nullptr;
  return thread;
}

int OpenFilesLeft(int most) {
  struct rlimit limit;
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return most;
  const auto left = static_cast<std::int64_t>(limit.rlim_cur) - OpenDescriptors();
  return static_cast<int>(std::clamp<std::int64_t>(left, 0, most));
}

namespace byte_memory {

// Blocks of a few megabytes and more come straight from mmap, aligned to 2 MiB
// and marked for transparent huge pages: the first touch of each page is
// costly (and erratic on virtual machines), and huge pages make a gigabyte
// take hundreds of faults instead of a quarter of a million.
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kMapped = 2 * kHugePage;  // from this size on

std::size_t RoundUp(std::size_t size) { return (size + kHugePage - 1) & ~(kHugePage - 1); }

}  // namespace

char* Allocate(std::size_t size) {
  if (size < kMapped) {
    void* data = std::malloc(size);
    if (!data) throw std::bad_alloc();
    return static_cast<char*>(data);
  }
  const std::size_t length = RoundUp(size);
  void* mapped = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  // Keep the 2 MiB-aligned part and give back the rest.
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kHugePage - 1) & ~(std::uintptr_t{kHugePage} - 1);
  if (aligned > start) ::munmap(mapped, aligned - start);
  const std::uintptr_t tail = aligned + length;
  const std::uintptr_t mapped_end = start + length + kHugePage;
  if (mapped_end > tail) ::munmap(reinterpret_cast<void*>(tail), mapped_end - tail);
  ::madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
  return reinterpret_cast<char*>(aligned);
}

void Free(char* data, std::size_t size) {
  if (size < kMapped) {
    std::free(data);
    return;
  }
  ::munmap(data, RoundUp(size));
}

}  // namespace byte_memory
}  // namespace qarvel
