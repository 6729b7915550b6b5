#include "split/mapped_source.h"

#include "split/guarded_views.h"
#include "split/source_mapping.h"

namespace qarvel {

namespace {

class MappedSource final : public TextStore {
 public:
  explicit MappedSource(const std::string& path)
      : mapping_(path), stamp_(mapping_.Stamp()), guard_(mapping_.data(), mapping_.size()) {
    if (mapping_.data() != nullptr) InstallViewFaultHandler();
  }
  MappedSource(const MappedSource&) = delete;
  MappedSource& operator=(const MappedSource&) = delete;
  ~MappedSource() override {
    const bool zeroed = guard_.Faulted();
    guard_.Release();  // out of the handler's table before the pages go
    mapping_.Unmap(zeroed);
  }

  std::string_view Bytes() const override { return {mapping_.data(), mapping_.size()}; }

  // A file that another program wrote is reported as changed, even when the
  // pages we read are all there: what was split may mix old and new text.
  void CheckIntact(bool changed) const override {
    if (changed || !(mapping_.Stamp() == stamp_)) mapping_.ThrowChanged();
    if (guard_.Faulted()) mapping_.ThrowUnreadable(guard_.FaultCode());
  }

 private:
  SourceMapping mapping_;  // open, with its sharing, as long as the store lives
  const FileStamp stamp_;  // as it was when the run began
  ViewGuard guard_;
};

}  // namespace

std::shared_ptr<const TextStore> MapSource(const std::string& source_path) {
  return std::make_shared<const MappedSource>(source_path);
}

}  // namespace qarvel
