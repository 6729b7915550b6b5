#include "split/item_scanner.h"

namespace qarvel {

ItemScanner::ItemScanner(const TextStore& store, std::uint64_t text_size, std::int64_t line_count,
                         std::size_t block)
    : cursor_(store, text_size, block), line_count_(line_count) {
  if (line_count_ > 0) {
    if (cursor_.ToLineEnd()) cursor_.PassLineEnd(counted_);
    index_ = 1;
    line_offset_ = cursor_.Offset();
  }
  gap_line_ = index_;
  gap_at_ = line_offset_;
}

bool ItemScanner::ScanInto(std::vector<ScanStep>& steps, std::size_t max_steps,
                           std::size_t max_bytes) {
  const std::uint64_t from = line_offset_;
  whole_item_from_ = kNoStep;  // the batch before is another's now
  while (true) {
    if (!Step(steps)) return false;
    if (steps.size() >= max_steps || line_offset_ - from >= max_bytes) return true;
  }
}

// One tag line and the lines before it, or the end.
bool ItemScanner::Step(std::vector<ScanStep>& steps) {
  if (index_ >= line_count_) {
    ScanStep& step = steps.emplace_back();
    step.kind = ScanKind::End;
    step.gap = Stretch(gap_line_, gap_at_, line_count_, cursor_.End());
    return false;
  }
  LineEndCounts passed;
  std::uint64_t line_start = line_offset_;
  const TagAtTail tag = NextTagLine(passed, line_start);
  if (tag == TagAtTail::kNone) {
    AddLines(steps, line_count_ - index_, cursor_.End());
    return Step(steps);
  }
  counted_ += passed;
  AddLines(steps, passed.ends(), line_start);
  return ExamineLine(steps, line_start, tag);
}

void ItemScanner::AddLines(std::vector<ScanStep>& steps, std::int64_t lines, std::uint64_t to) {
  if (lines > 0) {
    ScanStep& step = steps.emplace_back();
    step.kind = ScanKind::Lines;
    step.stretch = Stretch(index_, line_offset_, index_ + lines, to);
    index_ += lines;
  }
  line_offset_ = to;
}

// Moves the cursor to the first tag of the next line that holds one, and
// says which tag it is (kNone when no line does). `passed` gets the line-end
// counts up to that line, `line_start` where it starts.
TagAtTail ItemScanner::NextTagLine(LineEndCounts& passed, std::uint64_t& line_start) {
  while (cursor_.ToTagTail(passed, line_start)) {
    const TagAtTail tag = cursor_.TagHere();
    if (tag != TagAtTail::kNone) return tag;
    cursor_.StepOverTail();
  }
  return TagAtTail::kNone;
}

// Examines the line at `line_start` (line index_), whose first tag the cursor
// stands on, up to its end, and moves past it.
bool ItemScanner::ExamineLine(std::vector<ScanStep>& steps, std::uint64_t line_start,
                              TagAtTail first) {
  bool opens = first == TagAtTail::kStart;
  bool closes = first == TagAtTail::kEnd;
  cursor_.StepOverTail();
  TextCursor::Stop stop;
  while ((stop = cursor_.ToTagTailOrLineEnd()) == TextCursor::Stop::kTail) {
    const TagAtTail tag = cursor_.TagHere();
    opens = opens || tag == TagAtTail::kStart;
    closes = closes || tag == TagAtTail::kEnd;
    cursor_.StepOverTail();
  }
  const LineEndCounts counted_at_start = counted_;
  if (stop == TextCursor::Stop::kLineEnd) cursor_.PassLineEnd(counted_);
  line_offset_ = cursor_.Offset();
  const std::int64_t i = index_++;

  const bool after_header = header_seen_;
  ScanStep& step = steps.emplace_back();
  step.line = i;
  step.opens = opens;
  if (opens) {
    if (!header_seen_) {
      // The header ends here: the lines that belong to no item start here.
      header_seen_ = true;
      gap_line_ = i;
      gap_at_ = line_start;
    }
    step.at = line_start;
    step.counts = counted_at_start;
    if (start_marker_ != 0) {
      step.stretch = Stretch(start_marker_, start_line_, i, line_start);
    } else if (gap_end_line_ < 0) {
      gap_end_line_ = i;
      gap_end_at_ = line_start;
    }
    start_marker_ = i;
    start_line_ = line_start;
    counted_at_start_marker_ = counted_at_start;
  }
  if (closes) end_marker_ = i;
  if (start_marker_ == 0 || end_marker_ == 0) {
    step.kind = ScanKind::TagLine;
    // A start line that opens no item that was open: the item may come whole.
    whole_item_from_ =
        opens && after_header && step.stretch.lines == 0 ? steps.size() - 1 : kNoStep;
    return true;
  }
  if (start_marker_ >= end_marker_) {
    step.kind = ScanKind::OutOfOrder;
    return false;
  }
  ScanStep* item = &step;
  ScanKind kind = ScanKind::Item;
  if (whole_item_from_ != kNoStep) {
    // The start line's step, and the Lines step after it if any, become one
    // with this one.
    steps.resize(whole_item_from_ + 1);
    item = &steps.back();
    item->line = i;
    kind = ScanKind::WholeItem;
    whole_item_from_ = kNoStep;
  }
  item->kind = kind;
  item->opens = false;
  item->at = 0;
  item->stretch = Stretch(start_marker_, start_line_, i + 1, line_offset_);
  item->counts = counted_ - counted_at_start_marker_;
  item->gap = Stretch(gap_line_, gap_at_, gap_end_line_, gap_end_at_);
  start_marker_ = 0;
  end_marker_ = 0;
  gap_line_ = i + 1;
  gap_at_ = line_offset_;
  gap_end_line_ = -1;
  return true;
}

LineStretch ItemScanner::Stretch(std::int64_t first_line, std::uint64_t from, std::int64_t to_line,
                                 std::uint64_t to) {
  return {first_line, to_line - first_line, from, to - from};
}

}  // namespace qarvel
