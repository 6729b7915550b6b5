#include "cli/split_command.h"

#include <cerrno>
#include <new>
#include <optional>
#include <string>
#include <system_error>

#include "base/interruption.h"
#include "base/text_rules.h"
#include "cli/run_notes.h"
#include "cli/terminal.h"
#include "cli/terminal_progress.h"
#include "split/file_exists.h"
#include "split/run_findings.h"
#include "split/splitting_run.h"

namespace qarvel::cli {

namespace {

std::string Line(const std::string& text) { return std::string(kProgramName) + ": " + text + "\n"; }

void Print(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

// Standard output, line by line. A reader that has gone (a closed pipe) ends
// the listing without a word; any other failure is kept for the end.
class Listing {
 public:
  explicit Listing(std::FILE* out) : out_(out) {}

  void Line(std::string_view text) {
    if (gone_ || failure_ != 0) return;
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), out_) == text.size() &&
                         std::fputc('\n', out_) != EOF && std::fflush(out_) == 0;
    if (written) return;
    if (errno == EPIPE) {
      gone_ = true;
    } else {
      failure_ = errno != 0 ? errno : EIO;
    }
    std::clearerr(out_);
  }
  /// The errno of a failure other than a closed pipe, or 0.
  int Failure() const { return failure_; }

 private:
  std::FILE* out_;
  bool gone_ = false;
  int failure_ = 0;
};

// The run's progress on the terminal's bar, and each part file listed once
// it is in place.
class PrintingReceiver final : public RunReceiver {
 public:
  PrintingReceiver(std::optional<TerminalProgress>& progress, Listing& listing,
                   const std::function<int()>& stop)
      : progress_(progress), listing_(listing), stop_(stop) {}

  void ProgressMaximum(std::int64_t maximum) override {
    if (progress_) progress_->SetMaximum(maximum);
  }
  void ProgressPosition(std::int64_t position) override {
    if (progress_) progress_->SetPosition(position);
  }
  // The bar shows only the latest position.
  void ProgressPositions(std::int64_t, std::int64_t last) override { ProgressPosition(last); }
  bool StopRequested() override { return stop_() != 0; }
  void PartWritten(std::int64_t number, const std::string& path) override {
    if (number == 1) first_ = path;
    last_ = path;
    written_ = number;
    if (progress_) progress_->Finish();
    listing_.Line(path);
  }

  /// The part files in place so far.
  std::int64_t Count() const { return written_; }
  /// What the part files written so far are, for the interruption notice.
  std::string Written() const {
    if (written_ == 0) return "before any part file was written";
    if (written_ == 1) return "after 1 part file, " + last_;
    return "after " + std::to_string(written_) + " part files, " + first_ + " to " + last_;
  }

 private:
  std::optional<TerminalProgress>& progress_;
  Listing& listing_;
  const std::function<int()>& stop_;
  std::string first_;
  std::string last_;
  std::int64_t written_ = 0;
};

int ExitStatusOf(const RunResult& result, const Options& options) {
  switch (result.outcome) {
    case RunOutcome::NotSplit:
      return kExitNoSplit;
    case RunOutcome::Problem:
      return kExitProblem;
    case RunOutcome::Stopped:
    case RunOutcome::Completed:
      break;
  }
  return options.strict && result.report.LeftOutText() ? kExitLeftOut : kExitCompleted;
}

// What the command line adds to a failure's text, on the line after it.
std::string Cause(const EFileError& failure) {
  if (const auto* write = dynamic_cast<const EWriteError*>(&failure))
    return Line(write->FullPath() + ": " + write->Reason());
  if (const auto* open = dynamic_cast<const EFOpenError*>(&failure)) {
    switch (open->Cause()) {
      case SourceFailure::kNotRegularFile:
        return Line("the source must be a regular file");
      case SourceFailure::kChanged:
        return Line("the source was changed by another program during the run");
      case SourceFailure::kUnreadable:
        return Line("the source could not be read whole: its storage failed during the run");
      case SourceFailure::kCannotOpen:
        break;
    }
  }
  return {};
}

}  // namespace

int RunSplitCommand(const Options& options, const CommandEnvironment& environment) {
  std::FILE* const out = environment.out ? environment.out : stdout;
  std::FILE* const err = environment.err ? environment.err : stderr;
  const std::function<int()> interruption =
      environment.interruption ? environment.interruption : std::function<int()>(Interruption);
  const CodePage& code_page = options.code_page ? *options.code_page : PathCodePage();

  std::optional<TerminalProgress> progress;
  if (!options.quiet && err == stderr && StandardErrorIsTerminal())
    progress.emplace([err](std::string_view text) { Print(err, text); });
  Listing listing(out);
  PrintingReceiver receiver(progress, listing, interruption);
  SystemFeedFiles system_files;
  FeedFiles& files = environment.files ? *environment.files : system_files;
  RunSettings settings;
  settings.line_limit = options.lines;
  settings.max_bytes = options.max_bytes;
  settings.code_page = &code_page;
  settings.threads = environment.threads;

  int status = kExitFileFailure;
  std::string report;
  const FileExistsQuery exists =
      environment.exists ? environment.exists : FileExistsQuery(FileExists);
  try {
    const RunResult result = RunSplitting(options.source, receiver, files, settings);
    if (progress) progress->Finish();
    if (result.outcome == RunOutcome::Stopped) {
      const int number = interruption();
      status = 128 + number;
      report = Line("interrupted by " + InterruptionName(number) + " " + receiver.Written());
    } else {
      listing.Line(OutcomeMessage(result.outcome));
      status = ExitStatusOf(result, options);
    }
    for (const std::string& note : RunNotes(RunFindings(options.source, result, settings, exists)))
      report += note;
  } catch (const EFileError& failure) {
    report = WithFullStop(failure.what(), code_page) + "\n" + Cause(failure);
    // Part files of an earlier run past those this one put in place are
    // named here too (past the one that failed, which the text names): a
    // user who imports every one needs to know.
    const bool part_failed = dynamic_cast<const EFOpenError*>(&failure) == nullptr;
    if (std::optional<StaleParts> stale = StalePartsAfter(
            options.source, receiver.Count() + (part_failed ? 1 : 0), settings, exists))
      report += RunNotes({std::move(*stale)}).front();
  } catch (const std::bad_alloc&) {
    report = WithFullStop("Out of memory", code_page) + "\n";
  }
  if (progress) progress->Finish();
  if (const int failure = listing.Failure()) {
    report += Line("standard output: " + std::system_category().message(failure));
    if (status == kExitCompleted || status == kExitLeftOut) status = kExitFileFailure;
  }
  Print(err, report);
  StoppedSafely();
  return status;
}

}  // namespace qarvel::cli
