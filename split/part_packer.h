// The part packer: the writing half of a splitting run. It takes the item
// scanner's steps in order, on the thread that called the run, hands the
// receiver every progress call, and packs whole items into the pending part
// under the line limit (and the byte cap), writing each full part file with
// one call to the file operations.
#pragma once

#include <cstdint>
#include <string>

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
  /// part. At End the last part file is written. Returns false at End and at
  /// OutOfOrder, after which it takes no more steps. Failures of the file
  /// operations pass to the caller.
  bool Take(const ScanStep& step);

  /// Whether the last step taken was OutOfOrder.
  bool FoundProblem() const { return problem_; }

  /// Lets go of every list, and with them of the source.
  void Release();

 private:
  void TakeHeader(const ScanStep& step);
  bool Fits() const;
  void Pack();
  void WritePendingPart();

  const std::string& source_path_;
  const LineList& source_;
  RunReceiver& receiver_;
  FeedFiles& files_;
  const std::int64_t line_limit_;
  const std::uint64_t max_bytes_;
  const CodePage& code_page_;
  const PathRules& rules_;

  LineList pending_;
  LineList item_;
  LineList header_;
  std::int64_t part_number_ = 1;
  bool problem_ = false;
};

}  // namespace qarvel
