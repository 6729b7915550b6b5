// The machine on Windows: the process's affinity mask, threads made with a
// stack size of their own, VirtualAlloc for large blocks. Handles have no
// small limit of the kind POSIX descriptors have.
#include <process.h>
#include <windows.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "split/machine.h"

namespace qarvel {

unsigned UsableProcessors() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0)
    return static_cast<unsigned>(std::popcount(static_cast<std::uint64_t>(process)));
  SYSTEM_INFO info;
  ::GetSystemInfo(&info);
  return std::max<unsigned>(1, info.dwNumberOfProcessors);
}

namespace {

class WindowsThread final : public RunThread {
 public:
  explicit WindowsThread(std::function<void()> body) : body_(std::move(body)) {}
  ~WindowsThread() override {
    if (thread_ == nullptr) return;
    ::WaitForSingleObject(thread_, INFINITE);
    ::CloseHandle(thread_);
  }

  bool Start() {
    // The stack size is what is reserved, not merely what is committed first.
    thread_ = reinterpret_cast<HANDLE>(
        ::_beginthreadex(nullptr, static_cast<unsigned>(kThreadStack), &Run, this,
                         STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    return thread_ != nullptr;
  }

 private:
  static unsigned __stdcall Run(void* self) {
    static_cast<WindowsThread*>(self)->body_();
    return 0;
  }

  std::function<void()> body_;
  HANDLE thread_ = nullptr;
};

}  // namespace

std::unique_ptr<RunThread> RunThread::Start(std::function<void()> body) {
  std::unique_ptr<WindowsThread> thread;
  try {
    thread = std::make_unique<WindowsThread>(std::move(body));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (!thread->Start()) return nullptr;
  return thread;
}

int OpenFilesLeft(int most) { return most; }

namespace byte_memory {

// Large blocks come straight from VirtualAlloc, committed at once, so that a
// source of a gigabyte does not go through the heap.
namespace {

constexpr std::size_t kMapped = std::size_t{4} << 20;

}  // namespace

char* Allocate(std::size_t size) {
  void* data = size < kMapped
                   ? std::malloc(size)
                   : ::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (!data) throw std::bad_alloc();
  return static_cast<char*>(data);
}

void Free(char* data, std::size_t size) {
  if (size < kMapped) {
    std::free(data);
    return;
  }
  ::VirtualFree(data, 0, MEM_RELEASE);
}

}  // namespace byte_memory
}  // namespace qarvel
