// The part packer: the writing half of a splitting run. It takes the item
// scanner's steps in order, on the thread that called the run, hands the
// receiver every progress call, and packs whole items into the pending part
// under the line limit (and the byte cap), writing each full part file with
// one call to the file operations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/code_page.h"
#include "split/feed_files.h"
#include "split/item_scanner.h"
#include "split/line_list.h"
#include "split/path_rules.h"
#include "split/splitting_run.h"

namespace qarvel {

class PartPacker {
 public:
  /// `source` is the source's line list, whose text the steps refer to. Every
  /// reference outlives the packer.
  PartPacker(const std::string& source_path, const LineList& source, RunReceiver& receiver,
             FeedFiles& files, const RunSettings& settings, const CodePage& code_page,
             const PathRules& rules);

  /// Takes one step: its progress calls, then what it does to the pending
  /// part. At End the last part file is written. Returns false at End, at
  /// OutOfOrder and once the receiver asks to stop (after a progress call, or
  /// before a part file is begun), after which it takes no more steps.
  /// Failures of the file operations pass to the caller.
  bool Take(const ScanStep& step);

  /// Whether the last step taken was OutOfOrder.
  bool FoundProblem() const { return problem_; }
  /// Whether the receiver asked to stop.
  bool Stopped() const { return stopped_; }
  /// The part files written so far.
  std::int64_t PartsWritten() const { return parts_written_; }
  /// What reached no part file (whole once End is taken); moved out.
  RunReport TakeReport() { return std::move(report_); }

  /// Lets go of every list, and with them of the source.
  void Release();

 private:
  void TakeHeader(const ScanStep& step);
  bool Fits(std::int64_t item_lines, std::uint64_t item_written_size) const;
  bool Pack(const LineStretch& item, const LineEndCounts& counts);
  bool WritePendingPart();
  bool GoOn();
  void LeaveOut(const LineStretch& lines);

  const std::string& source_path_;
  const LineList& source_;
  RunReceiver& receiver_;
  FeedFiles& files_;
  const std::int64_t line_limit_;
  const std::uint64_t max_bytes_;
  const CodePage& code_page_;
  const PathRules& rules_;

  LineList pending_;
  LineList header_;
  std::int64_t part_number_ = 1;
  std::int64_t parts_written_ = 0;
  std::int64_t last_item_lines_ = 0;  // of the pending part's last item
  bool problem_ = false;
  bool stopped_ = false;
  RunReport report_;
  std::vector<LineStretch> dropped_;  // of items opened again since the last item
};

}  // namespace qarvel
