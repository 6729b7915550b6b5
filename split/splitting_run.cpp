#include "split/splitting_run.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "split/machine.h"
#include "split/part_file_name.h"
#include "split/part_packer.h"
#include "split/part_writers.h"
#include "split/run_threads.h"
#include "split/source_windows.h"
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

// The source held in memory: a few windows of this size. A window's tag
// lines take at most about twice its size again (a tag line of seven bytes
// is a record of 16), for the window being packed and the one scanned ahead.
constexpr std::size_t kWindowSize = std::size_t{4} << 20;
constexpr std::size_t kWindows = 4;

// A header up to this size is read once and kept; a larger one is read again
// for every part file.
constexpr std::uint64_t kHeaderKept = std::uint64_t{1} << 20;

// Each window is shared out in a few stretches per thread, so that a thread
// that is still writing a part file when the scan starts leaves its share to
// the others.
constexpr std::size_t kStretchesPerThread = 4;

// Part files queued ahead of the last one in place, each of which holds a
// file open once it is begun: at most this many, and fewer when the process
// may not open that many files (beside a few it keeps for other things).
constexpr int kPartsAhead = 64;
constexpr int kFilesKept = 8;

// The memory in which part files that are not written as they lie are put
// together, for all threads: each takes its share, at most kOneWrite.
constexpr std::size_t kScratchMemory = std::size_t{8} << 20;
constexpr std::size_t kLeastScratch = std::size_t{64} << 10;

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

// Whether the text starts with an XML declaration: "<?xml" and then white
// space or the end of line 0, after a UTF-8 byte-order mark if there is one
// ("<?xml-stylesheet" is a processing instruction, no declaration).
bool StartsWithDeclaration(const TextStore& store, std::uint64_t text_size) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  constexpr std::string_view kOpen = "<?xml";
  char bytes[kMark.size() + kOpen.size() + 1];
  const std::size_t size =
      static_cast<std::size_t>(std::min<std::uint64_t>(text_size, sizeof bytes));
  store.Read(0, size, bytes);
  std::string_view start(bytes, size);
  if (start.starts_with(kMark)) start.remove_prefix(kMark.size());
  if (!start.starts_with(kOpen)) return false;
  start.remove_prefix(kOpen.size());
  return start.empty() || start.front() == ' ' || start.front() == '\t' || start.front() == '\r' ||
         start.front() == '\n';
}

// One run over a counted source: its windows read and scanned on every
// thread, packed on the calling thread, and what the packer decides carried
// out here: part files from the windows in memory (or from the store, for
// lines no window holds any more), lines left out read for the account.
class WindowsRun final : public PackerSink {
 public:
  WindowsRun(const std::string& source_path, const SourceLines& source, RunReceiver& receiver,
             FeedFiles& files, const RunSettings& settings, RunThreads& threads, RunResult& result)
      : source_path_(source_path),
        settings_(settings),
        store_(*source.store),
        measure_(source.measure),
        receiver_(receiver),
        threads_(threads),
        report_(result.report),
        windows_(store_, threads, measure_.length,
                 settings.window_size != 0 ? settings.window_size : kWindowSize, kWindows,
                 settings.read_block),
        writers_(files, threads,
                 std::max(1, std::min(kPartsAhead,
                                      OpenFilesLeft(kPartsAhead + kFilesKept) - kFilesKept)),
                 std::clamp(kScratchMemory / threads.Count(), kLeastScratch, kOneWrite)),
        packer_(receiver, *this, Limits(settings, *source.store, measure_), result.report),
        stretches_(threads.Count() * kStretchesPerThread),
        window_size_(settings.window_size != 0 ? settings.window_size : kWindowSize) {}

  // Packs every window and waits for the part files; false when the packer
  // ended the run early (a problem, a stop) or a part file failed. On the
  // way out, by return or throw, every part file begun is finished and
  // those after a failure dropped.
  void Run(RunResult& result) {
    try {
      if (PackWindows()) {
        // What the windows held is what was counted, unless another program
        // wrote the source between the two.
        if (state_.lines != measure_.lines) store_.CheckIntact(true);
        packer_.Finish(measure_.lines);
      }
      writers_.Finish();
    } catch (...) {
      // Nothing more is begun; the part files being written are finished
      // and put in place first, and the first failure in part order is the
      // run's.
      std::exception_ptr failure = std::current_exception();
      writers_.Cancel();
      try {
        writers_.Finish();
      } catch (...) {
        failure = std::current_exception();
      }
      try {
        ReportPlaced();
      } catch (...) {
      }
      std::rethrow_exception(failure);
    }
    ReportPlaced();
    result.outcome = stopped_                 ? RunOutcome::Stopped
                     : packer_.FoundProblem() ? RunOutcome::Problem
                                              : RunOutcome::Completed;
    result.parts_written = writers_.InPlace();
  }

  // Tells the receiver of the part files put in place since it last heard.
  void ReportPlaced() {
    for (const std::int64_t placed = writers_.InPlace(); reported_ < placed;) {
      ++reported_;
      const PartSummary part = std::move(queued_.front());
      queued_.pop_front();
      receiver_.PartWritten(part);
    }
  }

  void TakeHeader(const LineStretch& header) override {
    header_ = header;
    if (header.end <= kHeaderKept) {
      kept_header_.resize(static_cast<std::size_t>(header.end));
      store_.Read(0, kept_header_.size(), kept_header_.data());
    }
  }

  void WritePart(const PartSummary& part, bool declaration,
                 std::span<const LineStretch> items) override {
    ReportPlaced();
    // After a part file that failed, none is started: the run ends at the
    // next look.
    if (writers_.Failed()) return;
    LineList lines;
    SourceWindows::Held held;
    if (declaration) lines.Append(kDeclarationLine);
    if (header_) {
      if (!kept_header_.empty() || header_->end == 0) {
        lines.AppendLines(kept_header_, *header_);
      } else {
        lines.AppendLines(store_, *header_);
      }
    }
    for (const LineStretch& item : items)
      if (!windows_.AppendHeld(item, lines, held)) lines.AppendLines(store_, item);
    lines.Append(kClosingEntry);
    windows_.Hold(held);
    // Kept until the part is in place, for the receiver: no more than the
    // writers let be queued.
    queued_.push_back(part);
    queued_.back().path = RunPartFileName(source_path_, part.number, settings_);
    writers_.Write(
        part.number, queued_.back().path, std::move(lines),
        [windows = &windows_, held](RunThreads::Lock& lock) { windows->Release(lock, held); });
  }

  void Stopping() override {
    stopped_ = true;
    writers_.Cancel();
  }

  void LeaveOut(const LineStretch& lines) override {
    report_.left_out.Add(lines.first_line, lines.lines,
                         [&](const std::function<void(std::string_view)>& take) {
                           windows_.ReadBytes(lines, take);
                         });
  }

 private:
  static PackLimits Limits(const RunSettings& settings, const TextStore& store,
                           const TextMeasure& measure) {
    PackLimits limits;
    limits.line_limit = settings.line_limit;
    limits.max_bytes = settings.max_bytes;
    limits.max_items = settings.max_items;
    limits.own_declaration =
        settings.one_declaration && StartsWithDeclaration(store, measure.length);
    limits.text_size = measure.length;
    limits.text_unended = measure.lines > measure.counts.ends();
    return limits;
  }

  // The windows one after another: each read and scanned on the workers
  // while the calling thread packs the one before it. False when the packer
  // ended the run early (a problem, a stop) or a part file failed.
  bool PackWindows() {
    // Two windows in turn: one read and scanned ahead, the other packed.
    struct Turn {
      Turn(std::size_t stretches, std::size_t window_size) : scanner(stretches, window_size) {}
      WindowScanner scanner;
      std::size_t slot = 0;
      Window window;
      std::int64_t lone_before = 0;  // lone line ends before the window
      std::shared_ptr<RunThreads::Started> started;
    };
    Turn turns[2] = {Turn(stretches_, window_size_), Turn(stretches_, window_size_)};
    const auto start = [&](Turn& turn, std::uint64_t offset) {
      turn.slot = windows_.Reserve();
      turn.lone_before = state_.lone_ends;
      turn.started = threads_.Start([this, &turn, offset](unsigned) {
        turn.window = windows_.Read(turn.slot, offset, state_, turn.scanner);
      });
    };
    // Work started ahead is waited for on every way out: it refers to what
    // is here.
    Turn* ahead = nullptr;
    struct WaitOnExit {
      RunThreads& threads;
      Turn*& ahead;
      ~WaitOnExit() {
        if (ahead == nullptr) return;
        try {
          threads.Wait(*ahead->started);
        } catch (...) {
        }
      }
    } wait_on_exit{threads_, ahead};

    std::size_t next = 0;
    start(turns[next], 0);
    ahead = &turns[next];
    while (ahead != nullptr) {
      Turn& now = *ahead;
      ahead = nullptr;
      threads_.Wait(*now.started);
      windows_.Publish(now.slot, now.window, now.lone_before);
      next ^= 1;
      if (!windows_.AllRead()) {
        start(turns[next], windows_.NextOffset());
        ahead = &turns[next];
      }
      for (std::size_t k = 0; k < now.scanner.Stretches(); ++k)
        if (!packer_.Take(now.scanner.TagLines(k), now.scanner.Base(k))) return false;
      {
        // The part files of this window go to sleeping threads now, whatever
        // their size.
        RunThreads::Lock lock(threads_.Mutex());
        threads_.Wake(lock);
      }
      ReportPlaced();
      if (writers_.Failed()) return false;
    }
    return true;
  }

  const std::string& source_path_;
  const RunSettings& settings_;
  const TextStore& store_;
  const TextMeasure& measure_;
  RunReceiver& receiver_;
  RunThreads& threads_;
  RunReport& report_;
  SourceWindows windows_;
  PartWriters writers_;
  PartPacker packer_;
  const std::size_t stretches_;
  const std::size_t window_size_;
  ScanState state_;
  std::optional<LineStretch> header_;
  std::string kept_header_;
  std::deque<PartSummary> queued_;  // the parts queued and not yet told of, in order
  std::int64_t reported_ = 0;
  bool stopped_ = false;  // the receiver asked the run to stop
};

}  // namespace

std::vector<std::string> StalePartsAfter(FeedFiles& files, const std::string& source_path,
                                         std::int64_t parts_written, const RunSettings& settings) {
  std::vector<std::string> stale;
  for (std::int64_t number = parts_written + 1;; ++number) {
    std::string name = RunPartFileName(source_path, number, settings);
    if (!files.Exists(name)) break;
    stale.push_back(std::move(name));
  }
  return stale;
}

RunResult RunSplitting(const std::string& source_path, RunReceiver& receiver, FeedFiles& files,
                       const RunSettings& settings) {
  const CodePage& code_page = settings.CodePageOfPaths();
  const PathRules& rules = settings.PathRulesOfPaths();
  RunResult result;
  std::shared_ptr<const TextStore> store;
  {
    // The threads count the lines, then scan and write; all have ended once
    // they go. While the calling thread waits for them, the receiver hears
    // that the run goes on, and of the part files put in place meanwhile.
    WindowsRun* windows_run = nullptr;
    RunThreads threads(Threads(settings), [&] {
      receiver.Waiting();
      if (windows_run == nullptr) return;
      windows_run->ReportPlaced();
      // A stop asked for while the run waits (for a slow disk, say) stops
      // the part files queued at once, not once the packer asks again.
      if (receiver.StopRequested()) windows_run->Stopping();
    });
    const SourceLines source = LoadSourceLines(files, source_path, threads);
    store = source.store;
    NoteText(source, result.report);
    if (source.size() > 0) {
      receiver.ProgressMaximum(source.size());
      if (receiver.StopRequested()) {
        result.outcome = RunOutcome::Stopped;
      } else if (settings.line_limit != 0 && source.size() < settings.line_limit) {
        result.outcome = RunOutcome::NotSplit;
      } else {
        // What runs that were killed left beside the part files goes, on a
        // thread of its own while the windows are read.
        const auto leftovers = threads.Start(
            [&](unsigned) { files.RemoveLeftovers(RunPartStem(source_path, settings)); });
        try {
          WindowsRun run(source_path, source, receiver, files, settings, threads, result);
          windows_run = &run;
          struct Forget {
            WindowsRun*& run;
            ~Forget() { run = nullptr; }
          } forget{windows_run};
          run.Run(result);
        } catch (...) {
          threads.Wait(*leftovers);
          throw;
        }
        threads.Wait(*leftovers);
      }
    }
  }
  if (result.outcome != RunOutcome::NotSplit)
    result.stale_parts = StalePartsAfter(files, source_path, result.parts_written, settings);
  // What was counted and scanned came from the source as it is on disk.
  store->CheckIntact();
  // Let go of before the front end shows the outcome: the user may take a
  // while over a message.
  store.reset();
  if (result.outcome == RunOutcome::Completed)
    result.folder = settings.output_folder.empty() ? FolderOfSource(source_path, code_page, rules)
                                                   : settings.output_folder;
  return result;
}

RunResult RunSplitting(const std::string& source_path, RunReceiver& receiver,
                       const RunSettings& settings) {
  SystemFeedFiles files;
  return RunSplitting(source_path, receiver, files, settings);
}

}  // namespace qarvel
