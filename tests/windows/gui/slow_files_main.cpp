// qarvel.exe with part files written slowly, for the window test under Wine:
// a run on a small feed holds the thread for longer than five seconds, as one
// on a large source or a slow share would. Each part file takes its name 2.5 s
// late; they take their names one after another, so the run waits for them.
#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/start_sequence.h"
#include "split/feed_files.h"

namespace {

class SlowPart : public qarvel::WrittenPart {
 public:
  explicit SlowPart(std::unique_ptr<qarvel::WrittenPart> part) : part_(std::move(part)) {}
  void Commit() override {
    ::Sleep(2500);
    part_->Commit();
  }

 private:
  std::unique_ptr<qarvel::WrittenPart> part_;
};

class SlowFeedFiles : public qarvel::SystemFeedFiles {
 public:
  std::unique_ptr<qarvel::WrittenPart> WritePartFile(const qarvel::LineList& lines,
                                                     const std::string& part_path) override {
    return std::make_unique<SlowPart>(SystemFeedFiles::WritePartFile(lines, part_path));
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  SlowFeedFiles files;
  return qarvel::RunQarvel(arguments, &files);
}
