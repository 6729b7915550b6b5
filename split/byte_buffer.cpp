/*
 * Owns one block from byte_memory and keeps the size it was allocated with apart from the size in
 * use, so that Resize can shrink and regrow within the block; a move hands the block over and
 * leaves the other buffer empty.
 */
#include "split/byte_buffer.h"

#include <utility>

#include "split/machine.h"

namespace qarvel {

ByteBuffer::ByteBuffer(std::size_t size)
    : data_(size > 0 ? byte_memory::Allocate(size) : nullptr), size_(size), allocated_(size) {}

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      allocated_(std::exchange(other.allocated_, 0)) {}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
  if (this != &other) {
    // Free gets allocated_, the size Allocate was given, because byte_memory chooses heap or
    // mapped release by that size.
    if (data_) byte_memory::Free(data_, allocated_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    allocated_ = std::exchange(other.allocated_, 0);
  }
  return *this;
}

ByteBuffer::~ByteBuffer() {
  if (data_) byte_memory::Free(data_, allocated_);
}

void ByteBuffer::Resize(std::size_t size) {
  if (size > allocated_) {
    // The old block goes first, so that the two are never held together.
    if (data_) byte_memory::Free(std::exchange(data_, nullptr), allocated_);
    // Zeroed before Allocate, so that should it throw, the buffer is empty and the destructor
    // frees nothing twice.
    size_ = allocated_ = 0;
    data_ = byte_memory::Allocate(size);
    allocated_ = size;
  }
  size_ = size;
}

}  // namespace qarvel
