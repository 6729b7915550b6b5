#include "tests/support/memory_feed_files.h"

#include <utility>

namespace qarvel::testing {

class MemoryFeedFiles::Part final : public WrittenPart {
 public:
  Part(MemoryFeedFiles& files, Saved saved) : files_(files), saved_(std::move(saved)) {}
  void Commit() override {
    std::lock_guard lock(files_.mutex_);
    files_.saved.push_back(std::move(saved_));
  }

 private:
  MemoryFeedFiles& files_;
  Saved saved_;
};

std::shared_ptr<const TextStore> MemoryFeedFiles::OpenSource(const std::string& source_path) {
  loaded.push_back(source_path);
  const auto found = sources.find(source_path);
  if (found == sources.end()) throw MakeOpenError(source_path, "No such file or directory");
  return MemoryStore(found->second);
}

// The part number is the one in the name: the run writes them out of order.
std::unique_ptr<WrittenPart> MemoryFeedFiles::WritePartFile(const LineList& lines,
                                                            const std::string& part_path) {
  const std::size_t digits_end = part_path.rfind(".xml");
  const std::size_t digits = part_path.rfind('_', digits_end) + 1;
  const int number = std::stoi(part_path.substr(digits, digits_end - digits));
  if (number == fail_on_save) throw MakeCreateError(part_path, "Access is denied");
  Saved saved{part_path, {}, 0};
  if (record_bytes) {
    saved.bytes = lines.WrittenForm();
    saved.size = saved.bytes.size();
  } else {
    thread_local ByteBuffer scratch;
    lines.Write(scratch, kOneWrite, [&](std::span<const std::string_view> pieces) {
      for (const std::string_view piece : pieces) saved.size += piece.size();
    });
  }
  return std::make_unique<Part>(*this, std::move(saved));
}

}  // namespace qarvel::testing
