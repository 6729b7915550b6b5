#include "split/part_packer.h"

#include "split/part_file_name.h"

namespace qarvel {

namespace {

constexpr std::uint64_t kClosingEntryWrittenSize = kClosingEntry.size() + 2;

// A header up to this size is kept in memory.
constexpr std::uint64_t kHeaderKept = std::uint64_t{1} << 20;

}  // namespace

PartPacker::PartPacker(const std::string& source_path, const LineList& source,
                       RunReceiver& receiver, FeedFiles& files, const RunSettings& settings,
                       const CodePage& code_page, const PathRules& rules)
    : source_path_(source_path),
      source_(source),
      receiver_(receiver),
      files_(files),
      line_limit_(settings.line_limit),
      max_bytes_(settings.max_bytes),
      code_page_(code_page),
      rules_(rules) {
  pending_.Append(kDeclarationLine);
}

bool PartPacker::Take(const ScanStep& step) {
  switch (step.kind) {
    case ScanKind::Lines:
      receiver_.ProgressPositions(step.stretch.first + 1, step.stretch.first + step.stretch.lines);
      return GoOn();
    case ScanKind::TagLine:
      TakeHeader(step);
      // An item opened again: its lines so far go into no part file. They
      // count once the next item closes; the end's gap holds them already.
      if (step.opens && step.stretch.lines > 0) dropped_.push_back(step.stretch);
      receiver_.ProgressPosition(step.line + 1);
      return GoOn();
    case ScanKind::WholeItem: {
      // As TagLine, Lines and Item would give the item's start line, the
      // lines between and its end line.
      const std::int64_t start = step.stretch.first;
      receiver_.ProgressPosition(start + 1);
      if (!GoOn()) return false;
      if (step.line > start + 1) {
        receiver_.ProgressPositions(start + 2, step.line);
        if (!GoOn()) return false;
      }
    }
      [[fallthrough]];
    case ScanKind::Item:
      receiver_.ProgressPosition(step.line + 1);
      if (!GoOn()) return false;
      LeaveOut(step.gap);
      for (const LineStretch& lines : dropped_) LeaveOut(lines);
      dropped_.clear();
      return Pack(step.stretch, step.counts);
    case ScanKind::OutOfOrder:
      TakeHeader(step);
      receiver_.ProgressPosition(step.line + 1);
      report_.order_broken_at = step.line + 1;
      problem_ = true;
      return false;
    case ScanKind::End:
      if (header_.empty()) {
        report_.no_item = true;
      } else {
        LeaveOut(step.gap);
      }
      WritePendingPart();
      return false;
  }
  return false;
}

// False, for good, once the receiver asks to stop.
bool PartPacker::GoOn() {
  if (!stopped_ && receiver_.StopRequested()) stopped_ = true;
  return !stopped_;
}

void PartPacker::LeaveOut(const LineStretch& lines) {
  if (lines.lines > 0)
    report_.left_out.Add(*source_.Store(), lines.offset, lines.size, lines.first, lines.lines);
}

// The header is every line before the first start tag. Every part file
// repeats it: unless it is large, it is read once and kept.
void PartPacker::TakeHeader(const ScanStep& step) {
  if (!step.opens || !header_.empty()) return;
  header_ = step.at <= kHeaderKept
                ? LineList::OfCountedStore(
                      CopyOfBytes(source_.Store(), 0, static_cast<std::size_t>(step.at)), step.line,
                      step.counts)
                : source_.Slice(0, step.at, step.line, step.counts);
  pending_.AppendList(header_);
}

// The item joins the pending part when both limits let it; otherwise the
// pending part is written and a new one starts with the header and the item,
// however large that makes it.
bool PartPacker::Fits(std::int64_t item_lines, std::uint64_t item_written_size) const {
  if (pending_.size() + item_lines > line_limit_) return false;
  return max_bytes_ == 0 ||
         pending_.WrittenSize() + item_written_size + kClosingEntryWrittenSize <= max_bytes_;
}

// False when the receiver asked to stop before a part file was due.
bool PartPacker::Pack(const LineStretch& item, const LineEndCounts& counts) {
  if (!Fits(item.lines, LineList::WrittenSizeOfLines(item.size, item.lines, counts))) {
    if (!WritePendingPart()) return false;
    ++part_number_;
    pending_.Clear();
    pending_.AppendList(header_);
  }
  pending_.AppendLines(source_, item.offset, item.size, item.lines, counts);
  last_item_lines_ = item.lines;
  return true;
}

// Closes the pending part and writes it as part file part_number_, unless
// the receiver has asked to stop: then nothing is written and it is false.
bool PartPacker::WritePendingPart() {
  if (!GoOn()) return false;
  const std::int64_t entries = pending_.size();
  pending_.Append(kClosingEntry);
  const std::uint64_t written_size = pending_.WrittenSize();
  // Only one item can take a part past its limits: a second one would not
  // have been let in.
  if (entries > line_limit_ || (max_bytes_ != 0 && written_size > max_bytes_))
    report_.oversized.push_back({part_number_, last_item_lines_, written_size, entries + 2});
  files_.SavePartFile(pending_, PartFileName(source_path_, part_number_, code_page_, rules_));
  ++parts_written_;
  last_item_lines_ = 0;
  return true;
}

void PartPacker::Release() {
  pending_.Clear();
  header_.Clear();
}

}  // namespace qarvel
