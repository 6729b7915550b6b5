#include "split/feed_files.h"

namespace qarvel {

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
