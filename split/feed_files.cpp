#include "split/feed_files.h"

#include "split/file_store.h"
#include "split/part_file.h"

namespace qarvel {

LineList LoadSourceLines(const std::string& source_path) {
  return LineList::FromStore(OpenSourceStore(source_path));
}

void SavePartFile(const LineList& lines, const std::string& part_path, ByteBuffer& text) {
  PartFile file(part_path);
  text.Resize(lines.WrittenSize());
  const bool whole = lines.WriteTo(text.data());
  // Nothing read from a source that could not be read whole, or that
  // another program changed meanwhile, goes on disk.
  lines.CheckIntact(!whole);
  file.Write(std::string_view(text.data(), text.size()));
  file.Commit();
}

void SavePartFile(const LineList& lines, const std::string& part_path) {
  ByteBuffer text;
  SavePartFile(lines, part_path, text);
}

LineList SystemFeedFiles::LoadSourceLines(const std::string& source_path) {
  return qarvel::LoadSourceLines(source_path);
}

void SystemFeedFiles::SavePartFile(const LineList& lines, const std::string& part_path) {
  qarvel::SavePartFile(lines, part_path, text_);
}

}  // namespace qarvel
