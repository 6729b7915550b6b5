// An owned block of bytes that is not initialised on allocation, reused as
// long as it is large enough.
#pragma once

#include <cstddef>

namespace qarvel {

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

}  // namespace qarvel
