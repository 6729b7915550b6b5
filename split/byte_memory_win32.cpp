// Large blocks come straight from VirtualAlloc, committed at once, so that a
// source of a gigabyte does not go through the heap.
#include <windows.h>

#include <cstdlib>
#include <new>

#include "split/byte_buffer.h"

namespace qarvel::byte_memory {

namespace {

constexpr std::size_t kMapped = std::size_t{4} << 20;

}  // namespace

char* Allocate(std::size_t size) {
  void* data = size < kMapped
                   ? std::malloc(size)
                   : VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (!data) throw std::bad_alloc();
  return static_cast<char*>(data);
}

void Free(char* data, std::size_t size) {
  if (size < kMapped) {
    std::free(data);
    return;
  }
  VirtualFree(data, 0, MEM_RELEASE);
}

}  // namespace qarvel::byte_memory
