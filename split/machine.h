// What a splitting run takes from the machine besides files: its processors,
// threads with small stacks of their own, large blocks of memory and room for
// open files. One twin per system: machine_posix.cpp, machine_win32.cpp.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace qarvel {

/// The processors this process may run on (at least 1): on POSIX its
/// affinity mask, so that a run started under `taskset -c 0,1` takes two
/// threads, not one per processor of the machine.
unsigned UsableProcessors();

/// A thread of the run. Its stack is kThreadStack, whatever the process's
/// stack limit says: a data limit counts every thread's stack, and the run's
/// work needs little of one.
class RunThread {
 public:
  static constexpr std::size_t kThreadStack = std::size_t{512} << 10;

  /// Starts `body` on a thread of its own; null when the system gives no
  /// thread (a process or thread limit, no memory). Never throws for that.
  static std::unique_ptr<RunThread> Start(std::function<void()> body);
  /// Waits for the body to end.
  virtual ~RunThread() = default;
};

/// How many more files the process may hold open at once: its limit of open
/// descriptors less those it holds (on Windows, where handles have no such
/// small limit, `most`). At most `most`, at least 0.
int OpenFilesLeft(int most);

/// Blocks of memory straight from the system, for the run's large buffers:
/// blocks of a few megabytes and more are mapped so that their first touch
/// is cheap (on Linux in huge pages). Allocate throws std::bad_alloc; `size`
/// > 0. Free takes the size that Allocate was given.
namespace byte_memory {
char* Allocate(std::size_t size);
void Free(char* data, std::size_t size);
}  // namespace byte_memory

}  // namespace qarvel
