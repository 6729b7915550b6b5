#include "split/text_store.h"

#include <cassert>
#include <cstring>
#include <string>

namespace qarvel {

namespace {

// Bytes held in memory: a copied source, an appended entry.
class BytesStore final : public TextStore {
 public:
  explicit BytesStore(std::string_view bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  void Read(std::uint64_t offset, std::size_t size, char* out) const override {
    assert(offset + size <= bytes_.size());
    if (size > 0) std::memcpy(out, bytes_.data() + offset, size);
  }
  void CheckIntact(bool) const override {}

 private:
  const std::string bytes_;
};

}  // namespace

std::shared_ptr<const TextStore> MemoryStore(std::string_view bytes) {
  return std::make_shared<const BytesStore>(bytes);
}

}  // namespace qarvel
