#include "split/text_store.h"

#include <cassert>
#include <cstring>
#include <string>
#include <utility>

namespace qarvel {

namespace {

// Bytes held in memory: a copied source, an appended entry, or bytes read
// once from another store, which then answers for their being intact.
class BytesStore final : public TextStore {
 public:
  explicit BytesStore(std::string bytes, std::shared_ptr<const TextStore> copied_from = nullptr)
      : bytes_(std::move(bytes)), copied_from_(std::move(copied_from)) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  void Read(std::uint64_t offset, std::size_t size, char* out) const override {
    assert(offset + size <= bytes_.size());
    if (size > 0) std::memcpy(out, bytes_.data() + offset, size);
  }
  void CheckIntact(bool changed) const override {
    if (copied_from_) copied_from_->CheckIntact(changed);
  }
  const TextStore& Checked() const override {
    return copied_from_ ? copied_from_->Checked() : *this;
  }

 private:
  const std::string bytes_;
  const std::shared_ptr<const TextStore> copied_from_;
};

}  // namespace

std::shared_ptr<const TextStore> MemoryStore(std::string_view bytes) {
  return std::make_shared<const BytesStore>(std::string(bytes));
}

std::shared_ptr<const TextStore> CopyOfBytes(std::shared_ptr<const TextStore> source,
                                             std::uint64_t offset, std::size_t size) {
  std::string bytes(size, '\0');
  source->Read(offset, size, bytes.data());
  return std::make_shared<const BytesStore>(std::move(bytes), std::move(source));
}

}  // namespace qarvel
