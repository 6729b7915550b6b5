#include "cli/split_command.h"

#include <cstdio>
#include <new>
#include <optional>
#include <string>

#include "cli/terminal.h"
#include "cli/terminal_progress.h"
#include "split/full_stop.h"
#include "split/splitting_run.h"

namespace qarvel::cli {

namespace {

void Print(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

// The real file operations, each part file printed once it is written.
class ListingFiles final : public FeedFiles {
 public:
  explicit ListingFiles(std::optional<TerminalProgress>& progress) : progress_(progress) {}

  LineList LoadSourceLines(const std::string& path) override {
    return files_.LoadSourceLines(path);
  }
  void SavePartFile(const LineList& lines, const std::string& path) override {
    files_.SavePartFile(lines, path);
    if (progress_) progress_->Finish();
    Print(stdout, path + "\n");
    std::fflush(stdout);
  }

 private:
  SystemFeedFiles files_;
  std::optional<TerminalProgress>& progress_;
};

class PrintingReceiver final : public RunReceiver {
 public:
  explicit PrintingReceiver(std::optional<TerminalProgress>& progress) : progress_(progress) {}

  void ProgressMaximum(std::int64_t maximum) override {
    if (progress_) progress_->SetMaximum(maximum);
  }
  void ProgressPosition(std::int64_t position) override {
    if (progress_) progress_->SetPosition(position);
  }
  // The bar shows only the latest position.
  void ProgressPositions(std::int64_t, std::int64_t last) override { ProgressPosition(last); }

 private:
  std::optional<TerminalProgress>& progress_;
};

int ExitStatusOf(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::NotSplit:
      return kExitNoSplit;
    case RunOutcome::Problem:
      return kExitProblem;
    case RunOutcome::Completed:
      break;
  }
  return kExitCompleted;
}

}  // namespace

int RunSplitCommand(const Options& options) {
  const CodePage& code_page = options.code_page ? *options.code_page : SystemCodePage();
  std::optional<TerminalProgress> progress;
  if (!options.quiet && StandardErrorIsTerminal()) {
    progress.emplace([](std::string_view bytes) {
      Print(stderr, bytes);
      std::fflush(stderr);
    });
  }
  PrintingReceiver receiver(progress);
  ListingFiles files(progress);
  RunSettings settings;
  settings.line_limit = options.lines;
  settings.code_page = &code_page;

  std::string failure;
  try {
    const RunResult result = RunSplitting(options.source, receiver, files, settings);
    if (progress) progress->Finish();
    Print(stdout, std::string(OutcomeMessage(result.outcome)) + "\n");
    return ExitStatusOf(result.outcome);
  } catch (const EFileError& error) {
    failure = error.what();
  } catch (const std::bad_alloc&) {
    failure = "Out of memory";
  }
  if (progress) progress->Finish();
  std::fflush(stdout);
  Print(stderr, WithFullStop(failure, code_page) + "\n");
  return kExitFileFailure;
}

}  // namespace qarvel::cli
