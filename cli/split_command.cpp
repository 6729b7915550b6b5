#include "cli/split_command.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <system_error>

#include "cli/interruption.h"
#include "cli/terminal.h"
#include "cli/terminal_progress.h"
#include "base/text_rules.h"
#include "split/splitting_run.h"

namespace qarvel::cli {

namespace {

constexpr char kProgram[] = "qarvel-split: ";

void PrintError(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

// Standard output, line by line. A reader that has gone (a closed pipe) ends
// the listing without a word; any other failure is kept for the end.
class Listing {
 public:
  void Line(std::string_view text) {
    if (gone_ || failure_ != 0) return;
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
                         std::fputc('\n', stdout) != EOF && std::fflush(stdout) == 0;
    if (written) return;
    if (errno == EPIPE) {
      gone_ = true;
    } else {
      failure_ = errno != 0 ? errno : EIO;
    }
    std::clearerr(stdout);
  }
  /// The errno of a failure other than a closed pipe, or 0.
  int Failure() const { return failure_; }

 private:
  bool gone_ = false;
  int failure_ = 0;
};

// A request to stop, noticed between lines or between part files.
struct Interrupted {
  int number;
};

void StopIfAsked() {
  if (const int number = Interruption()) throw Interrupted{number};
}

// The real file operations, each part file listed once it is written.
class ListingFiles final : public FeedFiles {
 public:
  ListingFiles(Listing& listing, std::optional<TerminalProgress>& progress)
      : listing_(listing), progress_(progress) {}

  LineList LoadSourceLines(const std::string& path) override {
    return files_.LoadSourceLines(path);
  }
  void SavePartFile(const LineList& lines, const std::string& path) override {
    StopIfAsked();
    files_.SavePartFile(lines, path);
    if (first_.empty()) first_ = path;
    last_ = path;
    ++written_;
    if (progress_) progress_->Finish();
    listing_.Line(path);
    StopIfAsked();
  }

  /// What the part files written so far are, for the interruption notice.
  std::string Written() const {
    if (written_ == 0) return "before any part file was written";
    if (written_ == 1) return "after 1 part file, " + last_;
    return "after " + std::to_string(written_) + " part files, " + first_ + " to " + last_;
  }

 private:
  SystemFeedFiles files_;
  Listing& listing_;
  std::optional<TerminalProgress>& progress_;
  std::string first_;
  std::string last_;
  std::int64_t written_ = 0;
};

class PrintingReceiver final : public RunReceiver {
 public:
  explicit PrintingReceiver(std::optional<TerminalProgress>& progress) : progress_(progress) {}

  void ProgressMaximum(std::int64_t maximum) override {
    StopIfAsked();
    if (progress_) progress_->SetMaximum(maximum);
  }
  void ProgressPosition(std::int64_t position) override {
    StopIfAsked();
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

// What the command line adds to a failure's text, on the lines after it.
std::string Cause(const EFileError& failure, const std::string& source) {
  if (const auto* write = dynamic_cast<const EWriteError*>(&failure))
    return kProgram + write->FullPath() + ": " + write->Reason() + "\n";
  if (dynamic_cast<const EFOpenError*>(&failure)) {
    std::error_code error;
    const auto status = std::filesystem::status(source, error);
    if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
        !std::filesystem::is_directory(status))
      return std::string(kProgram) + "the source must be a regular file\n";
  }
  return {};
}

}  // namespace

int RunSplitCommand(const Options& options) {
  const CodePage& code_page = options.code_page ? *options.code_page : SystemCodePage();
  std::optional<TerminalProgress> progress;
  if (!options.quiet && StandardErrorIsTerminal()) progress.emplace(PrintError);
  Listing listing;
  PrintingReceiver receiver(progress);
  ListingFiles files(listing, progress);
  RunSettings settings;
  settings.line_limit = options.lines;
  settings.max_bytes = options.max_bytes;
  settings.code_page = &code_page;

  int status = kExitFileFailure;
  std::string report;
  try {
    const RunResult result = RunSplitting(options.source, receiver, files, settings);
    if (progress) progress->Finish();
    listing.Line(OutcomeMessage(result.outcome));
    status = ExitStatusOf(result.outcome);
  } catch (const Interrupted& interrupted) {
    status = 128 + interrupted.number;
    report = kProgram + ("interrupted by " + InterruptionName(interrupted.number) + " ") +
             files.Written() + "\n";
  } catch (const EFileError& failure) {
    report = WithFullStop(failure.what(), code_page) + "\n" + Cause(failure, options.source);
  } catch (const std::bad_alloc&) {
    report = WithFullStop("Out of memory", code_page) + "\n";
  }
  if (progress) progress->Finish();
  if (const int failure = listing.Failure()) {
    report += kProgram + ("standard output: " + std::system_category().message(failure)) + "\n";
    if (status == kExitCompleted) status = kExitFileFailure;
  }
  PrintError(report);
  StoppedSafely();
  return status;
}

}  // namespace qarvel::cli
