// The splitting run: one synchronous call that splits a feed into part files
// beside it and reports to a receiver as it goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/code_page.h"
#include "split/feed_files.h"
#include "split/part_file_name.h"
#include "split/run_report.h"

namespace qarvel {

inline constexpr std::int64_t kLineLimit = 5000;

inline constexpr std::string_view kDeclarationLine = "<?xml version=\"1.0\" standalone=\"yes\"?>";
inline constexpr std::string_view kClosingEntry = " </channel>\r\n</rss>";

/// How a run ended, when no failure ended it.
enum class RunOutcome {
  NotSplit,   ///< The source has lines, but fewer than the line limit: nothing written.
  Problem,    ///< The item tags are out of order; part files written before stay.
  Completed,  ///< Every part file is written (none for a source without lines).
  Stopped,    ///< The receiver asked the run to stop; part files written stay.
};

/// What a run gives back to its front end.
struct RunResult {
  RunOutcome outcome = RunOutcome::Completed;
  /// For a completed run, the folder to open: the source path up to and
  /// including its last folder separator, empty when it has none; with
  /// RunSettings::output_folder, that folder.
  std::string folder;
  /// The part files written, 1 to this number.
  std::int64_t parts_written = 0;
  /// What of the source reached no part file, as far as the run got.
  RunReport report;
  /// Part files beside the source past the last one written, of an
  /// earlier, longer run, in the order of their numbers: left as they are.
  /// Looked for after every run that got to its part files.
  std::vector<std::string> stale_parts;
};

/// A part file once it is in place under its name.
struct PartSummary {
  std::int64_t number = 0;  ///< 1, 2, ... in part order
  std::string path;         ///< its name, as the run gives it (RunPartFileName)
  std::int64_t lines = 0;   ///< text lines of the file, closing lines included
  std::uint64_t bytes = 0;  ///< its size
  std::int64_t items = 0;   ///< whole items it holds
};

/// The words that tell the user how a run ended; the window shows them in its
/// message box and qarvel-split prints them. Empty for a stopped run, which
/// the front end that stopped it tells in its own way.
std::string_view OutcomeMessage(RunOutcome outcome);

/// Takes the run's progress, on the thread that called the run. The run
/// goes on only when a call returns: ProgressMaximum once, as soon as the
/// source's lines are counted (not for a source without lines); then a
/// position for every examined line, in order, in stretches of lines
/// (ProgressPositions: those up to where the scan has got, and always those
/// up to a part file's last line before the part file is begun, and up to
/// the line where the tags fell out of order); PartWritten for each part
/// file once it is in place, in part order.
///
/// The run asks StopRequested() after each progress call and before it
/// starts a part file: once it says yes, the run starts no further part file
/// (those being written are finished first) and returns RunOutcome::Stopped.
class RunReceiver {
 public:
  virtual ~RunReceiver() = default;
  /// Whether the run should stop at its next safe point. Cheap: it is asked
  /// often.
  virtual bool StopRequested() { return false; }
  /// The number of source lines (at least 1).
  virtual void ProgressMaximum(std::int64_t maximum) = 0;
  /// The number of source lines passed so far: 2, 3, ... up to the maximum.
  virtual void ProgressPosition(std::int64_t position) = 0;
  /// The positions `first` to `last`, in order, as ProgressPosition would take
  /// them one by one: the run passes a stretch of lines in one call. A
  /// receiver that shows only the latest position may skip to it.
  virtual void ProgressPositions(std::int64_t first, std::int64_t last) {
    for (std::int64_t position = first; position <= last; ++position) ProgressPosition(position);
  }
  /// The run waits for its other threads (part files being written to a
  /// slow disk, a window being read): called about every 50 ms meanwhile. A
  /// front end whose thread must not seem hung looks at its queue here.
  /// Should it throw, the run ends with that exception, and no further
  /// Waiting comes.
  virtual void Waiting() {}
  /// Part file `part.number` is whole under its name, `part.path`: parts 1
  /// to `part.number` - 1 were before it. Part files are written on other
  /// threads while the run goes on, so this comes some time after the
  /// progress calls of the part's last lines.
  virtual void PartWritten([[maybe_unused]] const PartSummary& part) {}
};

struct RunSettings {
  /// Sources with fewer lines are not split; a part file holds at most this
  /// many entries before its closing entry (unless one item forces more).
  /// 0: no line limit, and then every source with lines is split.
  std::int64_t line_limit = kLineLimit;
  /// When not 0, a part file holds at most this many items: a part is also
  /// closed before an item that would be one too many.
  std::int64_t max_items = 0;
  /// When not 0, a part file is also closed before an item that would take
  /// its written size (closing lines included) past this many bytes. An item
  /// too large on its own still goes whole into a part file of its own.
  std::uint64_t max_bytes = 0;
  /// Empty: part files go beside the source. Otherwise the folder they go
  /// into, under the names they would have beside the source
  /// (RunPartFileName); it is taken as it is, and must be there.
  std::string output_folder;
  /// Part file 1 carries only the source's own XML declaration, its line 0,
  /// when the header begins with one (after a UTF-8 byte-order mark, if
  /// any), instead of kDeclarationLine followed by it. Strict XML readers
  /// refuse a declaration anywhere but at the start.
  bool one_declaration = false;
  /// Lead bytes for the path rules; null means those of paths as the program
  /// holds them (PathCodePage).
  const CodePage* code_page = nullptr;
  /// Null means the system's.
  const PathRules* path_rules = nullptr;
  /// The lead bytes and the path rules that part files are named by, and
  /// the folder found: those given, or the system's.
  const CodePage& CodePageOfPaths() const { return code_page ? *code_page : PathCodePage(); }
  const PathRules& PathRulesOfPaths() const { return path_rules ? *path_rules : SystemPathRules(); }
  /// The threads that count, scan and write, the calling thread among them;
  /// 0 means one per processor the process may use, 1 that the calling
  /// thread does everything. The
  /// part files and receiver calls are the same for every number.
  unsigned threads = 0;
  /// The bytes of the source held in memory at a time, in each of a few
  /// windows, and the bytes the line count and the reads outside a window
  /// take at a time; 0 means the run's own choice. The part files and
  /// receiver calls are the same for every size: tests make them small, so
  /// that tags, lines and line ends fall across windows and blocks.
  std::size_t window_size = 0;
  std::size_t read_block = 0;
};

/// The part files of `source_path` past part file `parts_written` that
/// `files` says are there, one name after another until one is missing: for
/// the run's result, and for a front end after a run that a failure ended.
std::vector<std::string> StalePartsAfter(FeedFiles& files, const std::string& source_path,
                                         std::int64_t parts_written, const RunSettings& settings);

/// Splits `source_path` into part files beside it (or in the settings'
/// output folder), reading and writing
/// through `files`, and returns how it ended. The source is counted, then
/// read a window at a time; each window is scanned on every core, packed on
/// the calling thread, and its part files are written on worker threads and
/// put in place in part order. Every receiver call is made on the calling
/// thread; every thread the run starts has ended before it returns or throws,
/// and the source has been let go of.
///
/// File failures (EFOpenError, EFCreateError, EWriteError) and std::bad_alloc
/// pass to the caller and end the run: part files 1 to N-1 are then in place
/// and whole, where N is the first part file that failed, and no later part
/// takes its name. A part file's failure surfaces once the calling thread
/// learns of it, so the progress may by then stand past that part's lines.
/// Exceptions that the receiver throws pass the same way.
RunResult RunSplitting(const std::string& source_path, RunReceiver& receiver, FeedFiles& files,
                       const RunSettings& settings = {});
/// As above, with the system's file operations.
RunResult RunSplitting(const std::string& source_path, RunReceiver& receiver,
                       const RunSettings& settings = {});

}  // namespace qarvel
