// Blocks of a few megabytes and more come straight from mmap, aligned to 2 MiB
// and marked for transparent huge pages: the first touch of each page is
// costly (and erratic on virtual machines), and huge pages make a gigabyte
// take hundreds of faults instead of a quarter of a million.
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

#include "split/byte_buffer.h"

namespace qarvel::byte_memory {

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

}  // namespace qarvel::byte_memory
