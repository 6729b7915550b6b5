/*
 * Keeps a feed's files in memory for the run: sources are served from the `sources` map as byte
 * stores, and each part file collects its written pieces in its own Saved record, which joins the
 * shared `saved` list only when Commit succeeds. Part numbers come from the file names, so
 * fail_on_save and fail_on_commit hit the named part whatever order the run creates parts in.
 * Exists, IsFolder, RemoveLeftovers and Commit take the mutex, as parts are committed from several
 * threads.
 */
#include "tests/support/memory_feed_files.h"

#include <cassert>
#include <cstring>
#include <utility>

namespace qarvel::testing {

namespace {

class BytesStore final : public TextStore {
 public:
  explicit BytesStore(std::string bytes) : bytes_(std::move(bytes)) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  void Read(std::uint64_t offset, std::size_t size, char* out) const override {
    // Callers must keep reads inside the bytes; the check exists only in builds without NDEBUG.
    assert(offset + size <= bytes_.size());
    // memcpy is skipped for zero bytes, so it is never handed a null `out` then.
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

int PartNumberOf(std::string_view part_path) {
  // For "feed_12.xml": digits_end is the position of ".xml", the last '_' before it is found, and
  // the two bytes between, "12", give 12.
  const std::size_t digits_end = part_path.rfind(".xml");
  const std::size_t digits = part_path.rfind('_', digits_end) + 1;
  return std::stoi(std::string(part_path.substr(digits, digits_end - digits)));
}

class MemoryFeedFiles::Part final : public PartFile {
 public:
  Part(MemoryFeedFiles& files, std::string path, int number)
      : files_(files), saved_{std::move(path), {}, 0}, number_(number) {}
  void Write(std::span<const std::string_view> pieces) override {
    for (const std::string_view piece : pieces) {
      // With record_bytes off only the size grows, so no copy of the text is kept.
      if (files_.record_bytes) saved_.bytes += piece;
      saved_.size += piece.size();
    }
  }
  void Commit() override {
    // The throw comes before the record is added, so a part whose Commit fails never appears in
    // `saved`.
    if (number_ == files_.fail_on_commit)
      throw MakeCreateError(saved_.path, "The part file's name could not be taken");
    std::lock_guard lock(files_.mutex_);
    files_.saved.push_back(std::move(saved_));
  }

 private:
  MemoryFeedFiles& files_;
  Saved saved_;
  int number_;
};

std::shared_ptr<const TextStore> MemoryFeedFiles::OpenSource(const std::string& source_path) {
  loaded.push_back(source_path);
  const auto found = sources.find(source_path);
  if (found == sources.end()) throw MakeOpenError(source_path, "No such file or directory");
  // Each open makes a new store holding its own copy of the source's bytes.
  return MemoryStore(found->second);
}

// The part number is the one in the name: the run writes them out of order.
std::unique_ptr<PartFile> MemoryFeedFiles::CreatePart(const std::string& part_path) {
  const int number = PartNumberOf(part_path);
  // Creation fails before any Part exists, so nothing is recorded for that number.
  if (number == fail_on_save) throw MakeCreateError(part_path, "Access is denied");
  return std::make_unique<Part>(*this, part_path, number);
}

bool MemoryFeedFiles::Exists(const std::string& path) {
  std::lock_guard lock(mutex_);
  asked.push_back(path);
  // Part files committed so far also count, so names already used are seen as taken.
  if (present.count(path) > 0 || sources.count(path) > 0) return true;
  for (const Saved& part : saved)
    if (part.path == path) return true;
  return false;
}

bool MemoryFeedFiles::IsFolder(const std::string& path) {
  std::lock_guard lock(mutex_);
  return folders.count(path) > 0;
}

void MemoryFeedFiles::RemoveLeftovers(const std::string& stem) {
  std::lock_guard lock(mutex_);
  // Only the stem is recorded; no saved part is removed.
  leftovers_removed.push_back(stem);
}

}  // namespace qarvel::testing
