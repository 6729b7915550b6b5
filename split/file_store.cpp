#include "split/file_store.h"

#include "split/source_file.h"

namespace qarvel {

namespace {

class FileStore final : public TextStore {
 public:
  explicit FileStore(const std::string& path) : file_(path), stamp_(file_.Stamp()) {}

  std::uint64_t Size() const override { return file_.Size(); }
  void Read(std::uint64_t offset, std::size_t size, char* out) const override {
    file_.Read(offset, size, out);
  }
  // A file that another program wrote is reported as changed, even when
  // every read came up whole: what was split may mix old and new text.
  void CheckIntact(bool changed) const override {
    if (changed || !(file_.Stamp() == stamp_)) file_.ThrowChanged();
  }

 private:
  SourceFile file_;        // open, with its sharing, as long as the store lives
  const FileStamp stamp_;  // as it was when the run began
};

}  // namespace

std::shared_ptr<const TextStore> OpenSourceStore(const std::string& source_path) {
  return std::make_shared<const FileStore>(source_path);
}

}  // namespace qarvel
