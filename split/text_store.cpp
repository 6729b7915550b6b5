#include "split/text_store.h"

#include <cassert>
#include <cstring>
#include <string>
#include <utility>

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

// Bytes of another store, read once.
class CopiedStore final : public TextStore {
 public:
  CopiedStore(std::shared_ptr<const TextStore> source, std::uint64_t offset, std::size_t size)
      : source_(std::move(source)), bytes_(size, '\0') {
    source_->Read(offset, size, bytes_.data());
  }
  std::uint64_t Size() const override { return bytes_.size(); }
  void Read(std::uint64_t offset, std::size_t size, char* out) const override {
    assert(offset + size <= bytes_.size());
    if (size > 0) std::memcpy(out, bytes_.data() + offset, size);
  }
  void CheckIntact(bool changed) const override { source_->CheckIntact(changed); }
  const TextStore& Checked() const override { return source_->Checked(); }

 private:
  const std::shared_ptr<const TextStore> source_;
  std::string bytes_;
};

}  // namespace

std::shared_ptr<const TextStore> MemoryStore(std::string_view bytes) {
  return std::make_shared<const BytesStore>(bytes);
}

std::shared_ptr<const TextStore> CopyOfBytes(std::shared_ptr<const TextStore> source,
                                             std::uint64_t offset, std::size_t size) {
  return std::make_shared<const CopiedStore>(std::move(source), offset, size);
}

}  // namespace qarvel
