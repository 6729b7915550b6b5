#include "split/text_cursor.h"

#include <algorithm>
#include <cstring>

namespace qarvel {

namespace {

constexpr char kTagTail[] = "item>";

}  // namespace

TextCursor::TextCursor(const TextStore& store, std::uint64_t text_size, std::size_t block)
    : store_(store), text_size_(text_size), block_(std::max(block, kSmallestBlock)) {
  buffer_.Resize(kKept + static_cast<std::size_t>(std::min<std::uint64_t>(block_, text_size_)));
  begin_ = end_ = at_ = new_begin_ = across_ = buffer_.data();
  if (text_size_ > 0) ReadNextBlock(end_);
}

void TextCursor::ReadNextBlock(const char* unsearched) {
  const auto held = static_cast<std::size_t>(end_ - begin_);
  const std::size_t kept = std::min(kKept, held);
  const std::size_t across = std::min<std::size_t>(end_ - unsearched, kTailLength - 1);
  // The window always starts at the buffer's first byte.
  char* const buffer = buffer_.data();
  std::memmove(buffer, end_ - kept, kept);
  window_offset_ += held - kept;
  const auto size =
      static_cast<std::size_t>(std::min<std::uint64_t>(block_, text_size_ - read_to_));
  store_.Read(read_to_, size, buffer + kept);
  read_to_ += size;
  new_begin_ = begin_ + kept;
  end_ = new_begin_ + size;
  at_ = new_begin_;
  across_ = new_begin_ - across;
}

bool TextCursor::TailAcrossBlocks() {
  while (across_ < new_begin_) {
    const char* const start = across_++;
    if (end_ - start >= static_cast<std::ptrdiff_t>(kTailLength) &&
        std::memcmp(start, kTagTail, kTailLength) == 0) {
      // No other tail can start inside this one.
      across_ = new_begin_;
      at_ = start;
      return true;
    }
  }
  return false;
}

bool TextCursor::ToLineEnd() {
  while (true) {
    const char* const line_end = FindLineEnd(at_, end_);
    if (line_end != end_) {
      at_ = line_end;
      return true;
    }
    if (AllRead()) {
      at_ = end_;
      return false;
    }
    ReadNextBlock(end_);
  }
}

bool TextCursor::ToTagTail(LineEndCounts& counts, std::uint64_t& line_start) {
  while (true) {
    // The bytes of a tail that starts before the new block were counted with
    // the block before; they hold no line end.
    if (TailAcrossBlocks()) return true;
    const char* const from = at_;
    const char* const tail = FindItemTagTail(from, end_, counts);
    // The line start is known already unless a line end lies in between.
    const char* const start = FindLineStart(from, tail);
    if (start != from) line_start = OffsetOf(start);
    if (tail != end_) {
      at_ = tail;
      return true;
    }
    if (AllRead()) {
      at_ = end_;
      return false;
    }
    const bool cr_counted_last = from < end_ && end_[-1] == '\r';
    ReadNextBlock(from);
    // A CR LF across the two blocks: counted as a lone CR and, once the next
    // search passes it, a lone LF.
    if (cr_counted_last && new_begin_ < end_ && *new_begin_ == '\n') ++counts.crlf;
  }
}

TextCursor::Stop TextCursor::ToTagTailOrLineEnd() {
  // Most tags end their line.
  if (at_ < end_ && (*at_ == '\r' || *at_ == '\n') && across_ == new_begin_) return Stop::kLineEnd;
  while (true) {
    if (TailAcrossBlocks()) return Stop::kTail;
    const char* const from = at_;
    const char* const line_end = FindLineEnd(from, end_);
    const char* const tail = FindItemTagTail(from, line_end);
    if (tail != line_end) {
      at_ = tail;
      return Stop::kTail;
    }
    if (line_end != end_) {
      at_ = line_end;
      return Stop::kLineEnd;
    }
    if (AllRead()) {
      at_ = end_;
      return Stop::kEnd;
    }
    ReadNextBlock(from);
  }
}

// The kept bytes reach back far enough: a tail is found no earlier than
// four bytes before the latest block, and kKept are kept.
TagAtTail TextCursor::TagHere() const {
  const std::uint64_t offset = Offset();
  if (offset >= 1 && at_[-1] == '<') return TagAtTail::kStart;
  if (offset >= 2 && at_[-1] == '/' && at_[-2] == '<') return TagAtTail::kEnd;
  return TagAtTail::kNone;
}

void TextCursor::PassLineEnd(LineEndCounts& counts) {
  if (*at_ == '\n') {
    ++counts.lf;
    ++at_;
    return;
  }
  ++counts.cr;
  ++at_;
  if (at_ == end_ && !AllRead()) ReadNextBlock(end_);
  if (at_ < end_ && *at_ == '\n') {
    ++counts.lf;
    ++counts.crlf;
    ++at_;
  }
}

}  // namespace qarvel
