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

class SlowPart : public qarvel::PartFile {
 public:
  explicit SlowPart(std::unique_ptr<qarvel::PartFile> part) : part_(std::move(part)) {}
  void Write(std::span<const std::string_view> pieces) override { part_->Write(pieces); }
  void Commit() override {
    ::Sleep(2500);
    part_->Commit();
  }

 private:
  std::unique_ptr<qarvel::PartFile> part_;
};

// The system's file operations, but for part files that take their names
// late.
class SlowFeedFiles : public qarvel::FeedFiles {
 public:
  std::shared_ptr<const qarvel::TextStore> OpenSource(const std::string& path) override {
    return files_.OpenSource(path);
  }
  std::unique_ptr<qarvel::PartFile> CreatePart(const std::string& part_path) override {
    return std::make_unique<SlowPart>(files_.CreatePart(part_path));
  }
  bool Exists(const std::string& path) override { return files_.Exists(path); }
  bool IsFolder(const std::string& path) override { return files_.IsFolder(path); }
  void RemoveLeftovers(const std::string& stem) override { files_.RemoveLeftovers(stem); }

 private:
  qarvel::SystemFeedFiles files_;
};

}  // namespace

// The arguments as qarvel.exe takes them: the command line's own characters.
int main(int argc, char** argv) {
  SlowFeedFiles files;
  return qarvel::RunQarvel(qarvel::ProgramArguments(argc, argv), &files);
}
