#include "tests/support/memory_feed_files.h"

namespace qarvel::testing {

LineList MemoryFeedFiles::LoadSourceLines(const std::string& source_path) {
  loaded.push_back(source_path);
  const auto found = sources.find(source_path);
  if (found == sources.end()) throw MakeOpenError(source_path, "No such file or directory");
  return LineList::FromBytes(found->second);
}

void MemoryFeedFiles::SavePartFile(const LineList& lines, const std::string& part_path) {
  if (static_cast<int>(saved.size()) + 1 == fail_on_save)
    throw MakeCreateError(part_path, "Access is denied");
  text_.Resize(lines.WrittenSize());
  lines.WriteTo(text_.data());  // a store in memory never changes
  Saved part{part_path, {}, text_.size()};
  if (record_bytes) part.bytes.assign(text_.data(), text_.size());
  saved.push_back(std::move(part));
}

}  // namespace qarvel::testing
