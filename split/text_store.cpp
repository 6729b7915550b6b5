/*
 * A store over bytes held in memory: MemoryStore takes ownership of the string and shares it as a
 * read-only TextStore, whose reads copy from it and whose intactness check does nothing.
 */
#include "split/text_store.h"

#include <cassert>
#include <cstring>
#include <utility>

namespace qarvel {

namespace {

class BytesStore final : public TextStore {
 public:
  explicit BytesStore(std::string bytes) : bytes_(std::move(bytes)) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  void Read(std::uint64_t offset, std::size_t size, char* out) const override {
    assert(offset + size <= bytes_.size());
    // An empty read touches neither pointer.
    if (size > 0) std::memcpy(out, bytes_.data() + offset, size);
  }
  void CheckIntact(bool) const override {}

 private:
  const std::string bytes_;
};

}  // namespace

std::shared_ptr<const TextStore> MemoryStore(std::string bytes) {
  return std::make_shared<const BytesStore>(std::move(bytes));
}

}  // namespace qarvel
