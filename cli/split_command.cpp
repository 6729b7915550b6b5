#include "cli/split_command.h"

#include <cerrno>
#include <new>
#include <optional>
#include <string>
#include <system_error>

#include "base/interruption.h"
#include "base/text_rules.h"
#include "cli/run_notes.h"
#include "cli/run_report.h"
#include "cli/terminal.h"
#include "cli/terminal_progress.h"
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
// it is in place (unless the listing is for the report) and kept for it.
class PrintingReceiver final : public RunReceiver {
 public:
  PrintingReceiver(std::optional<TerminalProgress>& progress, Listing* listing,
                   const std::function<int()>& stop)
      : progress_(progress), listing_(listing), stop_(stop) {}

  void ProgressMaximum(std::int64_t maximum) override {
    lines_ = maximum;
    if (progress_) progress_->SetMaximum(maximum);
  }
  void ProgressPosition(std::int64_t position) override {
    if (progress_) progress_->SetPosition(position);
  }
  // The bar shows only the latest position.
  void ProgressPositions(std::int64_t, std::int64_t last) override { ProgressPosition(last); }
  bool StopRequested() override { return stop_() != 0; }
  void PartWritten(const PartSummary& part) override {
    parts_.push_back(part);
    if (progress_) progress_->Finish();
    if (listing_) listing_->Line(part.path);
  }

  /// The part files in place so far.
  std::int64_t Count() const { return static_cast<std::int64_t>(parts_.size()); }
  const std::vector<PartSummary>& Parts() const { return parts_; }
  /// The source's lines, once counted.
  std::optional<std::int64_t> Lines() const { return lines_; }
  /// What the part files written so far are, for the interruption notice.
  std::string Written() const {
    if (parts_.empty()) return "before any part file was written";
    if (parts_.size() == 1) return "after 1 part file, " + parts_.back().path;
    return "after " + std::to_string(parts_.size()) + " part files, " + parts_.front().path +
           " to " + parts_.back().path;
  }

 private:
  std::optional<TerminalProgress>& progress_;
  Listing* listing_;
  const std::function<int()>& stop_;
  std::vector<PartSummary> parts_;
  std::optional<std::int64_t> lines_;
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

// What the command line adds to a failure's text, on the line after it;
// empty when it knows nothing more.
std::string Cause(const EFileError& failure) {
  if (const auto* write = dynamic_cast<const EWriteError*>(&failure))
    return write->FullPath() + ": " + write->Reason();
  if (const auto* open = dynamic_cast<const EFOpenError*>(&failure)) {
    switch (open->Cause()) {
      case SourceFailure::kNotRegularFile:
        return "the source must be a regular file";
      case SourceFailure::kChanged:
        return "nothing stops another program from writing the source: split a copy";
      case SourceFailure::kUnreadable:
        return "the source could not be read whole: its storage failed during the run";
      case SourceFailure::kCannotOpen:
        break;
    }
  }
  if (const auto* create = dynamic_cast<const EFCreateError*>(&failure)) {
    switch (create->Cause()) {
      case PartFailure::kHeld:
        return "another program holds the file of that name open (under a lock)";
      case PartFailure::kIsTheSource:
        return "that name leads to the source itself: a part file never replaces its source";
      case PartFailure::kCannotCreate:
        break;
    }
  }
  return {};
}

// The run's settings from the options; `code_page` outlives them.
RunSettings SettingsOf(const Options& options, const CodePage& code_page) {
  RunSettings settings;
  settings.line_limit = options.lines;
  settings.max_items = options.items;
  settings.max_bytes = options.max_bytes;
  settings.output_folder = options.output_dir;
  settings.one_declaration = options.one_declaration;
  settings.code_page = &code_page;
  settings.threads = options.threads;
  return settings;
}

// Where --output-dir is no folder, the usage error that says so; else empty.
std::string OutputFolderProblem(const Options& options, FeedFiles& files) {
  const std::string& folder = options.output_dir;
  if (folder.empty() || files.IsFolder(folder)) return {};
  return UsageErrorText(
      "--output-dir '" + folder + "' " +
      (files.Exists(folder) ? "is no folder" : "does not exist: the folder must be there"));
}

}  // namespace

int RunSplitCommand(const Options& options, const CommandEnvironment& environment) {
  std::FILE* const out = environment.out ? environment.out : stdout;
  std::FILE* const err = environment.err ? environment.err : stderr;
  SystemFeedFiles system_files;
  FeedFiles& files = environment.files ? *environment.files : system_files;
  // Before anything is written.
  if (const std::string problem = OutputFolderProblem(options, files); !problem.empty()) {
    Print(err, problem);
    return kExitUsage;
  }
  const std::function<int()> interruption =
      environment.interruption ? environment.interruption : std::function<int()>(Interruption);
  const CodePage& code_page = options.code_page ? *options.code_page : PathCodePage();

  std::optional<TerminalProgress> progress;
  if (!options.quiet && err == stderr && StandardErrorIsTerminal())
    progress.emplace([err](std::string_view text) { Print(err, text); });
  Listing listing(out);
  const bool json = options.report == Report::kJson;
  PrintingReceiver receiver(progress, json ? nullptr : &listing, interruption);
  const RunSettings settings = SettingsOf(options, code_page);

  RunAccount account;
  account.exit_status = kExitFileFailure;
  std::string report;
  try {
    const RunResult result = RunSplitting(options.source, receiver, files, settings);
    if (progress) progress->Finish();
    account.outcome = result.outcome;
    account.source_bytes = result.report.source_bytes;
    account.source_lines = result.report.lines;
    if (result.outcome == RunOutcome::Stopped) {
      account.interruption = interruption();
      account.exit_status = 128 + account.interruption;
      report = Line("interrupted by " + InterruptionName(account.interruption) + " " +
                    receiver.Written());
    } else {
      if (!json) listing.Line(OutcomeMessage(result.outcome));
      account.exit_status = ExitStatusOf(result, options);
    }
    account.findings = RunFindings(options.source, result, settings);
  } catch (const EFileError& failure) {
    account.failure = WithFullStop(failure.what(), code_page);
    account.cause = Cause(failure);
    report = account.failure + "\n" + (account.cause.empty() ? "" : Line(account.cause));
    // Part files of an earlier run past those this one put in place are
    // named here too (past the one that failed, which the text names): a
    // user who imports every one needs to know.
    const bool part_failed = dynamic_cast<const EFOpenError*>(&failure) == nullptr;
    std::vector<std::string> stale =
        StalePartsAfter(files, options.source, receiver.Count() + (part_failed ? 1 : 0), settings);
    if (!stale.empty()) account.findings.emplace_back(StaleParts{std::move(stale)});
  } catch (const std::bad_alloc&) {
    account.failure = WithFullStop("Out of memory", code_page);
    report = account.failure + "\n";
  }
  if (progress) progress->Finish();
  for (const std::string& note : RunNotes(account.findings)) report += note;
  if (json) {
    account.source_lines = account.source_lines ? account.source_lines : receiver.Lines();
    account.parts = receiver.Parts();
    listing.Line(RunReportJson(account, options));
  }
  if (const int failure = listing.Failure()) {
    report += Line("standard output: " + std::system_category().message(failure));
    if (account.exit_status == kExitCompleted || account.exit_status == kExitLeftOut)
      account.exit_status = kExitFileFailure;
  }
  Print(err, report);
  StoppedSafely();
  return account.exit_status;
}

}  // namespace qarvel::cli
