#include "split/splitting_run.h"

#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "split/item_scanner.h"
#include "split/part_file_name.h"
#include "split/part_packer.h"
#include "split/scan_ahead.h"

namespace qarvel {

std::string_view OutcomeMessage(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::NotSplit:
      return "不用拆分";
    case RunOutcome::Problem:
      return "有问题";
    case RunOutcome::Stopped:
      return "";
    case RunOutcome::Completed:
      break;
  }
  return "行了，哥们";
}

namespace {

// Below this, starting a thread costs more than it saves.
constexpr std::uint64_t kTwoThreadsFrom = std::uint64_t{4} << 20;

// The scan reads the source a block at a time into a window that stays in
// the processor's cache while it is searched.
constexpr std::size_t kReadBlock = std::size_t{256} << 10;

bool UseTwoThreads(RunThreads threads, std::uint64_t text_size) {
  switch (threads) {
    case RunThreads::One:
      return false;
    case RunThreads::Two:
      return true;
    case RunThreads::Automatic:
      break;
  }
  return text_size >= kTwoThreadsFrom && std::thread::hardware_concurrency() >= 2;
}

// Hands the packer every step the scanner finds, in order, until it takes no
// more.
void PackOnOneThread(ItemScanner& scanner, PartPacker& packer) {
  std::vector<ScanStep> batch;
  batch.reserve(kBatchSteps);
  bool more = true;
  while (more) {
    batch.clear();
    more = scanner.ScanInto(batch, kBatchSteps, kBatchBytes);
    for (const ScanStep& step : batch)
      if (!packer.Take(step)) return;
  }
}

// As above, with the scanner on a worker thread. On every way out the worker
// is stopped and joined before this returns.
void PackOnTwoThreads(ItemScanner& scanner, PartPacker& packer) {
  ScanAhead ahead(scanner);
  while (const std::vector<ScanStep>* batch = ahead.Next()) {
    for (const ScanStep& step : *batch)
      if (!packer.Take(step)) return;
  }
}

// Where the text ends and how it starts.
void NoteText(const LineList& source, RunReport& report) {
  if (source.Store() == nullptr) return;
  const TextStore& store = *source.Store();
  report.source_bytes = store.Size();
  report.text_bytes = source.TextSize();
  if (report.CutAtNul()) {
    const TextMeasure& measure = source.Measure();
    const bool after_line_end = measure.lines == measure.counts.ends();
    report.nul_line = measure.length == 0 || after_line_end ? source.size() + 1 : source.size();
  }
  if (store.Size() >= 2) {
    char mark[2];
    store.Read(0, 2, mark);
    const std::string_view start(mark, 2);
    report.utf16_mark = start == "\xFF\xFE" || start == "\xFE\xFF";
  }
}

void Split(const std::string& source_path, const LineList& source, RunReceiver& receiver,
           FeedFiles& files, const RunSettings& settings, const CodePage& code_page,
           const PathRules& rules, RunResult& result) {
  if (source.empty()) return;
  receiver.ProgressMaximum(source.size());
  if (receiver.StopRequested()) {
    result.outcome = RunOutcome::Stopped;
    return;
  }
  if (source.size() < settings.line_limit) {
    result.outcome = RunOutcome::NotSplit;
    return;
  }

  ItemScanner scanner(*source.Store(), source.TextSize(), source.size(),
                      settings.read_block != 0 ? settings.read_block : kReadBlock);
  PartPacker packer(source_path, source, receiver, files, settings, code_page, rules);
  if (UseTwoThreads(settings.threads, source.TextSize())) {
    PackOnTwoThreads(scanner, packer);
  } else {
    PackOnOneThread(scanner, packer);
  }
  result.outcome = packer.Stopped()        ? RunOutcome::Stopped
                   : packer.FoundProblem() ? RunOutcome::Problem
                                           : RunOutcome::Completed;
  result.parts_written = packer.PartsWritten();
  RunReport report = packer.TakeReport();
  report.source_bytes = result.report.source_bytes;
  report.text_bytes = result.report.text_bytes;
  report.nul_line = result.report.nul_line;
  report.utf16_mark = result.report.utf16_mark;
  result.report = std::move(report);
}

}  // namespace

RunResult RunSplitting(const std::string& source_path, RunReceiver& receiver, FeedFiles& files,
                       const RunSettings& settings) {
  const CodePage& code_page = settings.code_page ? *settings.code_page : SystemCodePage();
  const PathRules& rules = settings.path_rules ? *settings.path_rules : SystemPathRules();
  LineList source = files.LoadSourceLines(source_path);
  RunResult result;
  NoteText(source, result.report);
  Split(source_path, source, receiver, files, settings, code_page, rules, result);
  // What was counted and scanned came from the source as it is on disk.
  source.CheckIntact();
  // Released before the front end shows the outcome: the source may be large
  // and the user may take a while over a message.
  source.Clear();
  if (result.outcome == RunOutcome::Completed)
    result.folder = FolderOfSource(source_path, code_page, rules);
  return result;
}

RunResult RunSplitting(const std::string& source_path, RunReceiver& receiver,
                       const RunSettings& settings) {
  SystemFeedFiles files;
  return RunSplitting(source_path, receiver, files, settings);
}

}  // namespace qarvel
