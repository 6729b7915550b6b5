// An owned, fixed-size block of bytes that is not initialised on allocation.
#pragma once

#include <cstddef>
#include <memory>

namespace qarvel {

class ByteBuffer {
 public:
  ByteBuffer() = default;
  /// Allocates `size` bytes, left uninitialised. Throws std::bad_alloc.
  explicit ByteBuffer(std::size_t size);

  char* data() { return data_.get(); }
  const char* data() const { return data_.get(); }
  std::size_t size() const { return size_; }
  /// Forgets every byte past `size` (no reallocation); `size` <= size().
  void Truncate(std::size_t size);

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
};

}  // namespace qarvel
