// qarvel.exe with part files written slowly, for the window test under Wine:
// a run on a small feed holds the thread for longer than five seconds, as one
// on a large source or a slow share would.
#include <windows.h>

#include <string>
#include <vector>

#include "app/start_sequence.h"
#include "split/feed_files.h"

namespace {

class SlowFeedFiles : public qarvel::SystemFeedFiles {
 public:
  void SavePartFile(const qarvel::LineList& lines, const std::string& part_path) override {
    ::Sleep(2500);
    SystemFeedFiles::SavePartFile(lines, part_path);
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  SlowFeedFiles files;
  return qarvel::RunQarvel(arguments, &files);
}
