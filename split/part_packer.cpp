#include "split/part_packer.h"

#include <algorithm>

#include "split/splitting_run.h"

namespace qarvel {

namespace {

const std::uint64_t kDeclarationWrittenSize = EntryWrittenSize(kDeclarationLine);
const std::uint64_t kClosingEntryWrittenSize = EntryWrittenSize(kClosingEntry);

}  // namespace

PartPacker::PartPacker(RunReceiver& receiver, PackerSink& sink, const PackLimits& limits,
                       RunReport& report)
    : receiver_(receiver), sink_(sink), limits_(limits), report_(report) {
  // Part file 1 starts with the declaration line.
  pending_.entries = 1;
  pending_.written_size = kDeclarationWrittenSize;
}

bool PartPacker::Take(std::span<const TagLine> lines, const StretchBase& base) {
  const TagLine* line = lines.data();
  const TagLine* const end = line + lines.size();
  while (line < end) {
    const TagLineAt at = base.At(*line);
    // Most items are a line that opens one and the line that closes it, with
    // no other tag in them, after the header and with no item open: those go
    // straight to the packing.
    if (end - line >= 2 && header_ && !markers_.start && markers_.end == 0 && at.line > 0 &&
        at.opens && !at.closes && line[1].closes && !line[1].opens) {
      const TagLineAt closing = base.At(line[1]);
      lines_.examined = closing.line;
      if (!PackItem(at, closing)) return false;
      line += 2;
      continue;
    }
    if (!TakeLine(at)) return false;
    ++line;
  }
  if (!lines.empty()) lines_.examined = std::max(lines_.examined, base.At(lines.back()).line);
  return Progress();
}

bool PartPacker::Finish(std::int64_t line_count) {
  lines_.examined = line_count - 1;
  if (!Progress()) return false;
  if (header_) {
    LeaveOut(Until(unpacked_, limits_.text_size, line_count, unpacked_.lone_before));
  } else {
    report_.no_item = true;
  }
  return WritePending();
}

// One examined line that holds a tag: the lines before it hold none.
bool PartPacker::TakeLine(const TagLineAt& line) {
  const std::int64_t i = line.line;
  if (i == 0) return true;  // line 0 belongs to every part's header, tags or not
  lines_.examined = i;
  if (line.opens) {
    markers_.start = line;
    if (!header_) {
      header_ = LineStretch{0, line.begin, 0, i, 0, line.lone_ends_before, false};
      sink_.TakeHeader(*header_);
      pending_.entries += header_->lines;
      pending_.written_size += header_->WrittenSize();
      // Part file 1 carries the source's own declaration, line 0, alone.
      if (limits_.own_declaration) {
        pending_.declaration = false;
        pending_.entries -= 1;
        pending_.written_size -= kDeclarationWrittenSize;
      }
      unpacked_ = LineStretch{line.begin, line.begin, i, 0, line.lone_ends_before, 0, false};
    }
  }
  if (line.closes) markers_.end = i;
  if (!markers_.start || markers_.end == 0) return true;
  const TagLineAt start = *markers_.start;
  if (start.line >= markers_.end) {
    if (!Progress()) return false;
    report_.order_broken_at = i + 1;
    report_.order_broken_on_one_line = line.opens && line.closes;
    end_ = End::kProblem;
    return false;
  }
  markers_ = {};
  return PackItem(start, line);
}

// The item from the line `start` to the line `end`.
bool PartPacker::PackItem(const TagLineAt& start, const TagLineAt& end) {
  LineStretch item;
  item.begin = start.begin;
  item.end = end.end;
  item.first_line = start.line;
  item.lines = end.line - start.line + 1;
  item.lone_before = start.lone_ends_before;
  item.lone_ends = end.lone_ends_before + (end.lone_end ? 1 : 0) - start.lone_ends_before;
  item.last_unended = end.end == limits_.text_size && limits_.text_unended;
  // The lines since the last item went into none: between items, of items
  // opened again, stray end tags. Most items follow the one before at once.
  if (item.first_line > unpacked_.first_line)
    LeaveOut(Until(unpacked_, item.begin, item.first_line, item.lone_before));
  unpacked_.begin = item.end;
  unpacked_.first_line = end.line + 1;
  unpacked_.lone_before = item.lone_before + item.lone_ends;
  return Pack(item);
}

LineStretch PartPacker::Until(const LineStretch& from, std::uint64_t end, std::int64_t end_line,
                              std::int64_t lone_at_end) const {
  LineStretch lines = from;
  lines.end = end;
  lines.lines = end_line - from.first_line;
  lines.lone_ends = lone_at_end - from.lone_before;
  lines.last_unended = end == limits_.text_size && limits_.text_unended;
  return lines;
}

void PartPacker::LeaveOut(const LineStretch& lines) {
  if (lines.lines > 0) sink_.LeaveOut(lines);
}

// False, for good, once the receiver asks to stop.
bool PartPacker::GoOn() {
  if (end_ == End::kNot && receiver_.StopRequested()) {
    end_ = End::kStopped;
    sink_.Stopping();
  }
  return end_ == End::kNot;
}

// The progress calls come in stretches: for the lines examined since the
// last call, up to the one that needs them next (a part file due, the tags
// out of order, the end of a stretch of the scan).
bool PartPacker::Progress() {
  if (lines_.examined > lines_.delivered) {
    receiver_.ProgressPositions(lines_.delivered + 2, lines_.examined + 1);
    lines_.delivered = lines_.examined;
  }
  return GoOn();
}

// The item joins the pending part when both limits let it; otherwise the
// pending part is written and a new one starts with the header and the item,
// however large that makes it.
bool PartPacker::Fits(const LineStretch& item) const {
  if (limits_.line_limit != 0 && pending_.entries + item.lines > limits_.line_limit) return false;
  if (limits_.max_items != 0 && pending_.item_count >= limits_.max_items) return false;
  return limits_.max_bytes == 0 ||
         pending_.written_size + item.WrittenSize() + kClosingEntryWrittenSize <= limits_.max_bytes;
}

bool PartPacker::Pack(const LineStretch& item) {
  if (!Fits(item)) {
    // Part 1 closed before its first item: the declaration, the header and
    // that item are more than the limits allow together.
    if (pending_.number == 1 && pending_.items.empty()) report_.first_part_without_item = true;
    if (!WritePending()) return false;
    StartPart();
  }
  std::vector<LineStretch>& items = pending_.items;
  if (!items.empty() && items.back().end == item.begin) {
    items.back().end = item.end;
    items.back().lines += item.lines;
    items.back().lone_ends += item.lone_ends;
    items.back().last_unended = item.last_unended;
  } else {
    items.push_back(item);
  }
  pending_.entries += item.lines;
  pending_.written_size += item.WrittenSize();
  pending_.last_item_lines = item.lines;
  ++pending_.item_count;
  return true;
}

// Hands the pending part to the sink, closed, unless the receiver has asked
// to stop: then nothing is written and it is false.
bool PartPacker::WritePending() {
  if (!Progress()) return false;
  const std::uint64_t written_size = pending_.written_size + kClosingEntryWrittenSize;
  // The closing entry is two text lines.
  const std::int64_t file_lines = pending_.entries + 2;
  // Only one item can take a part past its limits: a second one would not
  // have been let in.
  if ((limits_.line_limit != 0 && pending_.entries > limits_.line_limit) ||
      (limits_.max_bytes != 0 && written_size > limits_.max_bytes))
    report_.oversized.push_back(
        {pending_.number, pending_.last_item_lines, written_size, file_lines});
  PartSummary part;
  part.number = pending_.number;
  part.lines = file_lines;
  part.bytes = written_size;
  part.items = pending_.item_count;
  sink_.WritePart(part, pending_.declaration, pending_.items);
  ++pending_.number;
  return true;
}

void PartPacker::StartPart() {
  pending_.entries = header_ ? header_->lines : 0;
  pending_.written_size = header_ ? header_->WrittenSize() : 0;
  pending_.items.clear();
  pending_.item_count = 0;
  pending_.last_item_lines = 0;
  pending_.declaration = false;
}

}  // namespace qarvel
