// qarvel.exe with part files written slowly, for the window test under Wine:
// a run on a small feed holds the thread for longer than five seconds, as one
// on a large source or a slow share would. Each part file takes its name 2.5 s
// late; they take their names one after another, so the run waits for them.
#include <windows.h>

#include <memory>
#include <string>
#include <utility>

#include "app/start_sequence.h"
#include "base/program_arguments.h"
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

// The arguments as qarvel.exe takes them: the command line's own characters.
int main(int argc, char** argv) {
  SlowFeedFiles files;
  return qarvel::RunQarvel(qarvel::ProgramArguments(argc, argv), &files);
}
