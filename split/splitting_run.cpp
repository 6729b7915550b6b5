#include "split/splitting_run.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "split/part_file_name.h"
#include "split/part_packer.h"
#include "split/part_writers.h"
#include "split/processors.h"
#include "split/source_windows.h"
#include "split/task_pool.h"
#include "split/text_measure.h"
#include "split/window_scan.h"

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

// The source held in memory: a few windows of this size.
constexpr std::size_t kWindowSize = std::size_t{8} << 20;
constexpr std::size_t kWindows = 4;

// A header up to this size is read once and kept; a larger one is read again
// for every part file.
constexpr std::uint64_t kHeaderKept = std::uint64_t{1} << 20;

// Each window is shared out in a few stretches per thread, so that a thread
// that is still writing a part file when the scan starts leaves its share to
// the others.
constexpr std::size_t kStretchesPerThread = 4;

// Part files written but not yet in place, each of which holds a file open:
// the run queues no part this far ahead of the last one in place.
constexpr std::int64_t kPartsAhead = 64;

// Temporary files that a killed run may have left are looked for up to this
// many part numbers past the last part file or temporary file found.
constexpr std::int64_t kLeftBehindReach = 64;

unsigned Threads(const RunSettings& settings) {
  if (settings.threads != 0) return settings.threads;
  return UsableProcessors();
}

// Where the text ends and how it starts.
void NoteText(const SourceLines& source, RunReport& report) {
  const TextStore& store = *source.store;
  const TextMeasure& measure = source.measure;
  report.source_bytes = store.Size();
  report.text_bytes = measure.length;
  report.lines = measure.lines;
  if (report.CutAtNul()) {
    const bool after_line_end = measure.lines == measure.counts.ends();
    report.nul_line = measure.length == 0 || after_line_end ? measure.lines + 1 : measure.lines;
  }
  if (store.Size() >= 2) {
    char mark[2];
    store.Read(0, 2, mark);
    const std::string_view start(mark, 2);
    report.utf16_mark = start == "\xFF\xFE" || start == "\xFE\xFF";
  }
}

// What the packer decides, carried out: part files from the windows in
// memory (or from the store, for lines no window holds any more), lines left
// out read for the account.
class RunSink final : public PackerSink {
 public:
  RunSink(const std::string& source_path, const CodePage& code_page, const PathRules& rules,
          const TextStore& store, SourceWindows& windows, PartWriters& writers,
          RunReceiver& receiver, RunReport& report, const Idle& idle)
      : source_path_(source_path),
        code_page_(code_page),
        rules_(rules),
        store_(store),
        windows_(windows),
        writers_(writers),
        receiver_(receiver),
        report_(report),
        idle_(idle) {}

  void TakeHeader(const LineStretch& header) override {
    header_ = header;
    if (header.end <= kHeaderKept) {
      kept_header_.resize(static_cast<std::size_t>(header.end));
      store_.Read(0, kept_header_.size(), kept_header_.data());
    }
  }

  void WritePart(std::int64_t number, bool declaration,
                 std::span<const LineStretch> items) override {
    writers_.WaitUntilAhead(number, kPartsAhead, idle_);
    ReportPlaced();
    // After a part file that failed, none is started: the run ends at the
    // next look.
    if (writers_.Failed()) return;
    LineList lines;
    std::vector<SourceWindows::Hold> holds;
    if (declaration) lines.Append(kDeclarationLine);
    if (header_) {
      const LineCounts counts{header_->lines, header_->lone_ends, false};
      if (!kept_header_.empty() || header_->end == 0) {
        lines.AppendLines(kept_header_, counts);
      } else {
        lines.AppendLines(store_, 0, header_->end, counts);
      }
    }
    for (const LineStretch& item : items) {
      if (!windows_.AppendHeld(item, lines, holds)) {
        lines.AppendLines(store_, item.begin, item.end - item.begin,
                          {item.lines, item.lone_ends, item.last_unended});
      }
    }
    lines.Append(kClosingEntry);
    auto held = std::make_shared<std::vector<SourceWindows::Hold>>(std::move(holds));
    writers_.Write(number, PartFileName(source_path_, number, code_page_, rules_), std::move(lines),
                   [held] { held->clear(); });
  }

  void LeaveOut(const LineStretch& lines) override {
    report_.left_out.Add(lines.first_line, lines.lines,
                         [&](const std::function<void(std::string_view)>& take) {
                           windows_.ReadBytes(lines, take);
                         });
  }

  // Tells the receiver of the part files put in place since it last heard.
  void ReportPlaced() {
    for (const std::int64_t placed = writers_.InPlace(); reported_ < placed;) {
      ++reported_;
      receiver_.PartWritten(reported_, PartFileName(source_path_, reported_, code_page_, rules_));
    }
  }

 private:
  const std::string& source_path_;
  const CodePage& code_page_;
  const PathRules& rules_;
  const TextStore& store_;
  SourceWindows& windows_;
  PartWriters& writers_;
  RunReceiver& receiver_;
  RunReport& report_;
  const Idle& idle_;
  std::optional<LineStretch> header_;
  std::string kept_header_;
  std::int64_t reported_ = 0;
};

// The windows one after another: read, scanned, packed. False when the
// packer ended the run early (a problem, a stop) or a part file failed.
// The windows one after another: each read and scanned on the workers while
// the calling thread packs the one before it. False when the packer ended the
// run early (a problem, a stop) or a part file failed.
bool PackWindows(SourceWindows& windows, PartPacker& packer, PartWriters& writers, RunSink& sink,
                 TaskPool& pool, std::size_t stretches, ScanState& state, const Idle& idle) {
  // Two windows in turn: one read and scanned ahead, the other packed.
  struct Turn {
    explicit Turn(std::size_t stretches) : scanner(stretches) {}
    WindowScanner scanner;
    std::size_t slot = 0;
    Window window;
    std::int64_t lone_before = 0;  // lone line ends before the window
    std::shared_ptr<TaskPool::Started> started;
  };
  Turn turns[2] = {Turn(stretches), Turn(stretches)};
  const auto start = [&](Turn& turn, std::uint64_t offset) {
    turn.slot = windows.Reserve(idle);
    turn.lone_before = state.lone_ends;
    turn.started = pool.Start([&windows, &turn, &state, &pool, offset] {
      turn.window = windows.Read(turn.slot, offset, state, pool);
      turn.scanner.Scan(turn.window, state, pool);
    });
  };
  // Work started ahead is waited for on every way out: it refers to what is
  // here.
  Turn* ahead = nullptr;
  struct WaitOnExit {
    TaskPool& pool;
    Turn*& ahead;
    ~WaitOnExit() {
      if (ahead == nullptr) return;
      try {
        pool.Wait(*ahead->started);
      } catch (...) {
      }
    }
  } wait_on_exit{pool, ahead};

  std::size_t next = 0;
  start(turns[next], 0);
  ahead = &turns[next];
  while (ahead != nullptr) {
    Turn& now = *ahead;
    ahead = nullptr;
    pool.Wait(*now.started, idle);
    windows.Publish(now.slot, now.window, now.lone_before);
    next ^= 1;
    if (!windows.AllRead()) {
      start(turns[next], windows.NextOffset());
      ahead = &turns[next];
    }
    for (std::size_t k = 0; k < now.scanner.Stretches(); ++k)
      if (!packer.Take(now.scanner.TagLines(k))) return false;
    sink.ReportPlaced();
    if (writers.Failed()) return false;
  }
  return true;
}

// Removes what a killed run left of the part files past the last one placed.
void RemoveLeftBehind(FeedFiles& files, const std::string& source_path, std::int64_t placed,
                      const CodePage& code_page, const PathRules& rules) {
  for (std::int64_t number = placed + 1, reach = placed + kLeftBehindReach; number <= reach;
       ++number) {
    if (files.RemoveLeftTemporary(PartFileName(source_path, number, code_page, rules)))
      reach = number + kLeftBehindReach;
  }
}

void Split(const std::string& source_path, const SourceLines& source, RunReceiver& receiver,
           FeedFiles& files, const RunSettings& settings, const CodePage& code_page,
           const PathRules& rules, TaskPool& pool, RunResult& result) {
  const unsigned threads = pool.Workers() + 1;
  const TextMeasure& measure = source.measure;
  SourceWindows windows(*source.store, measure.length,
                        settings.window_size != 0 ? settings.window_size : kWindowSize, kWindows,
                        settings.read_block);
  PartWriters writers(files, pool);
  // While the calling thread waits for the others, it takes a share of
  // their work, and the receiver hears that the run goes on (and of the part
  // files put in place meanwhile) about every TaskPool::kWaitStep.
  RunSink* placed = nullptr;
  auto told = std::chrono::steady_clock::now();
  const Idle idle = [&] {
    const bool helped = pool.HelpOnce();
    if (std::chrono::steady_clock::now() - told >= TaskPool::kWaitStep) {
      receiver.Waiting();
      if (placed != nullptr) placed->ReportPlaced();
      told = std::chrono::steady_clock::now();
    }
    return helped;
  };
  RunSink sink(source_path, code_page, rules, *source.store, windows, writers, receiver,
               result.report, idle);
  placed = &sink;
  PackLimits limits;
  limits.line_limit = settings.line_limit;
  limits.max_bytes = settings.max_bytes;
  limits.text_size = measure.length;
  limits.text_unended = measure.lines > measure.counts.ends();
  PartPacker packer(receiver, sink, limits, result.report);
  ScanState state;
  try {
    if (PackWindows(windows, packer, writers, sink, pool, threads * kStretchesPerThread, state,
                    idle)) {
      // What the windows held is what was counted, unless another program
      // wrote the source between the two.
      if (state.lines != measure.lines) source.store->CheckIntact(true);
      packer.Finish(measure.lines);
    }
    writers.Finish(idle);
  } catch (...) {
    // The part files being written are finished and put in place first; the
    // first failure in part order is the run's.
    std::exception_ptr failure = std::current_exception();
    try {
      writers.Finish([&] {
        receiver.Waiting();
        return pool.HelpOnce();
      });
    } catch (...) {
      failure = std::current_exception();
    }
    sink.ReportPlaced();
    RemoveLeftBehind(files, source_path, writers.InPlace(), code_page, rules);
    std::rethrow_exception(failure);
  }
  sink.ReportPlaced();
  RemoveLeftBehind(files, source_path, writers.InPlace(), code_page, rules);
  result.outcome = packer.Stopped()        ? RunOutcome::Stopped
                   : packer.FoundProblem() ? RunOutcome::Problem
                                           : RunOutcome::Completed;
  result.parts_written = writers.InPlace();
}

}  // namespace

RunResult RunSplitting(const std::string& source_path, RunReceiver& receiver, FeedFiles& files,
                       const RunSettings& settings) {
  const CodePage& code_page = settings.code_page ? *settings.code_page : PathCodePage();
  const PathRules& rules = settings.path_rules ? *settings.path_rules : SystemPathRules();
  SourceLines source;
  source.store = files.OpenSource(source_path);
  RunResult result;
  {
    // The threads count the lines, then scan and write; all have ended once
    // the pool goes.
    TaskPool pool(Threads(settings) - 1);
    source.measure = MeasureStoreOnAllCores(*source.store, pool);
    NoteText(source, result.report);
    if (source.size() > 0) {
      receiver.ProgressMaximum(source.size());
      if (receiver.StopRequested()) {
        result.outcome = RunOutcome::Stopped;
      } else if (source.size() < settings.line_limit) {
        result.outcome = RunOutcome::NotSplit;
      } else {
        Split(source_path, source, receiver, files, settings, code_page, rules, pool, result);
      }
    }
  }
  // What was counted and scanned came from the source as it is on disk.
  source.store->CheckIntact();
  // Let go of before the front end shows the outcome: the user may take a
  // while over a message.
  source.store.reset();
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
