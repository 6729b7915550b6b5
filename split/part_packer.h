// The part packer: one plain pass, on the calling thread, over the tag lines
// that the window scans find. It runs the item markers, delivers every
// progress call, finds tags out of order, and packs whole items into part
// files under the line limit and the byte cap; what it decides goes to a
// sink, which writes the part files and reads the lines left out.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "split/line_list.h"
#include "split/run_report.h"
#include "split/window_scan.h"

namespace qarvel {

class RunReceiver;
struct PartSummary;

/// Where the packer's decisions go.
class PackerSink {
 public:
  virtual ~PackerSink() = default;
  /// The header: every line before the first item's start line, found once,
  /// before the first part file.
  virtual void TakeHeader(const LineStretch& header) = 0;
  /// Part file `part.number` (1, 2, ... in order): the declaration line when
  /// `declaration`, the header, the lines of `items` in order, the closing
  /// entry. `part` gives its text lines, bytes and items as written; its
  /// path is the sink's to give.
  virtual void WritePart(const PartSummary& part, bool declaration,
                         std::span<const LineStretch> items) = 0;
  /// Lines after the header that went into no part file.
  virtual void LeaveOut(const LineStretch& lines) = 0;
  /// The receiver asked the run to stop: no part file queued is begun any
  /// more. Told at once, before the packer returns.
  virtual void Stopping() = 0;
};

struct PackLimits {
  std::int64_t line_limit = 0;  ///< 0: none
  std::uint64_t max_bytes = 0;  ///< 0: none
  std::int64_t max_items = 0;   ///< 0: none
  /// Line 0 is an XML declaration that part file 1 carries in place of
  /// kDeclarationLine (RunSettings::one_declaration); without a header (no
  /// item) part file 1 still gets kDeclarationLine.
  bool own_declaration = false;
  std::uint64_t text_size = 0;
  bool text_unended = false;  ///< the text's last line has no line end
};

class PartPacker {
 public:
  /// The references outlive the packer.
  PartPacker(RunReceiver& receiver, PackerSink& sink, const PackLimits& limits, RunReport& report);

  /// Takes the next tag lines of the text, in order, counted from `base`,
  /// and the items they complete, then gives the progress for every line up
  /// to the last of them (in stretches: ProgressPositions). False once the
  /// run ends here: the tags are out of order (FoundProblem()), or the
  /// receiver asked to stop (Stopped()).
  bool Take(std::span<const TagLine> lines, const StretchBase& base);
  /// After the last tag line of a text of `line_count` lines: the rest of
  /// the progress calls and the last part file. False when the receiver
  /// asked to stop first.
  bool Finish(std::int64_t line_count);

  bool FoundProblem() const { return end_ == End::kProblem; }
  bool Stopped() const { return end_ == End::kStopped; }

 private:
  // The part being put together.
  struct Pending {
    std::int64_t number = 1;
    std::int64_t entries = 0;
    std::uint64_t written_size = 0;
    std::vector<LineStretch> items;  // adjoining items joined
    std::int64_t item_count = 0;     // the items, each counted
    std::int64_t last_item_lines = 0;
    bool declaration = true;  // kDeclarationLine is its first entry (part 1 only)
  };
  enum class End { kNot, kProblem, kStopped };

  bool TakeLine(const TagLineAt& line);
  bool PackItem(const TagLineAt& start, const TagLineAt& end);
  bool GoOn();
  bool Progress();
  // The lines from `from` up to, not including, the line that starts at
  // `end` (line `end_line`, after `lone_at_end` lone line ends).
  LineStretch Until(const LineStretch& from, std::uint64_t end, std::int64_t end_line,
                    std::int64_t lone_at_end) const;
  void LeaveOut(const LineStretch& lines);
  bool Fits(const LineStretch& item) const;
  bool Pack(const LineStretch& item);
  bool WritePending();
  void StartPart();

  RunReceiver& receiver_;
  PackerSink& sink_;
  const PackLimits limits_;
  RunReport& report_;

  // The item markers: the open item's start line, and the line of an end
  // tag that no start tag came before.
  struct Markers {
    std::optional<TagLineAt> start;
    std::int64_t end = 0;
  };

  // The lines examined so far, and those whose positions the receiver has.
  struct Lines {
    std::int64_t examined = 0;
    std::int64_t delivered = 0;
  };

  Lines lines_;
  Markers markers_;
  std::optional<LineStretch> header_;
  LineStretch unpacked_;  // where the lines after the last item packed begin
  Pending pending_;
  End end_ = End::kNot;
};

}  // namespace qarvel
