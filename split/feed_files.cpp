#include "split/feed_files.h"

namespace qarvel {

namespace {

class SystemFiles final : public FeedFiles {
 public:
  LineList LoadSourceLines(const std::string& source_path) override {
    return qarvel::LoadSourceLines(source_path);
  }
  void SavePartFile(const LineList& lines, const std::string& part_path) override {
    qarvel::SavePartFile(lines, part_path);
  }
};

}  // namespace

FeedFiles& SystemFeedFiles() {
  static SystemFiles files;
  return files;
}

}  // namespace qarvel
