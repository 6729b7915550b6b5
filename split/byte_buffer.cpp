#include "split/byte_buffer.h"

#include <cassert>

namespace qarvel {

ByteBuffer::ByteBuffer(std::size_t size)
    : data_(std::make_unique_for_overwrite<char[]>(size)), size_(size) {}

void ByteBuffer::Truncate(std::size_t size) {
  assert(size <= size_);
  size_ = size;
}

}  // namespace qarvel
