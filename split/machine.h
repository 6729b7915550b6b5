// What a splitting run takes from the machine besides files: its processors,
// threads with small stacks of their own, large blocks of memory (ByteBuffer)
// and room for open files. One twin per system: machine_posix.cpp, machine_win32.cpp.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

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

/// An owned block of bytes that is not initialised on allocation, reused as
/// long as it is large enough: the run's large buffers, from byte_memory.
class ByteBuffer {
 public:
  ByteBuffer() = default;
  /// Allocates `size` bytes, left uninitialised. Throws std::bad_alloc.
  explicit ByteBuffer(std::size_t size);
  ByteBuffer(ByteBuffer&& other) noexcept;
  ByteBuffer& operator=(ByteBuffer&& other) noexcept;
  ByteBuffer(const ByteBuffer&) = delete;
  ByteBuffer& operator=(const ByteBuffer&) = delete;
  ~ByteBuffer();

  char* data() { return data_; }
  const char* data() const { return data_; }
  std::size_t size() const { return size_; }
  /// Makes the buffer `size` bytes long. Keeps its memory (and the bytes in
  /// it) when it has room for `size`; otherwise the old bytes go and new
  /// memory, uninitialised, is taken. Throws std::bad_alloc.
  void Resize(std::size_t size);

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t allocated_ = 0;
};

/// Blocks of memory straight from the system, for the run's large buffers:
/// blocks of a few megabytes and more are mapped so that their first touch
/// is cheap (on Linux in huge pages). Allocate throws std::bad_alloc; `size`
/// > 0. Free takes the size that Allocate was given.
namespace byte_memory {
char* Allocate(std::size_t size);
void Free(char* data, std::size_t size);
}  // namespace byte_memory

inline ByteBuffer::ByteBuffer(std::size_t size)
    : data_(size > 0 ? byte_memory::Allocate(size) : nullptr), size_(size), allocated_(size) {}

inline ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      allocated_(std::exchange(other.allocated_, 0)) {}

inline ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
  if (this != &other) {
    if (data_) byte_memory::Free(data_, allocated_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    allocated_ = std::exchange(other.allocated_, 0);
  }
  return *this;
}

inline ByteBuffer::~ByteBuffer() {
  if (data_) byte_memory::Free(data_, allocated_);
}

inline void ByteBuffer::Resize(std::size_t size) {
  if (size > allocated_) {
    // The old block goes first, so that the two are never held together.
    if (data_) byte_memory::Free(std::exchange(data_, nullptr), allocated_);
    size_ = allocated_ = 0;
    data_ = byte_memory::Allocate(size);
    allocated_ = size;
  }
  size_ = size;
}

}  // namespace qarvel
