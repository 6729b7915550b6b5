// A cursor that walks a store's text forward through a window of it: the
// bytes are read a block at a time into one buffer, which is reused for the
// whole walk, so the memory stays that of one block whatever the text's size
// and the length of its lines. The item scanner is its one user: it moves
// from one item tag to the next and from a tag to its line's end.
//
// A tag's tail or a CR LF may fall across two blocks: the last bytes of a
// block stay in the window when the next one is read, and what could not be
// told at the end of a block is told once the next one is there.
#pragma once

#include <cstddef>
#include <cstdint>

#include "split/byte_buffer.h"
#include "split/line_scan.h"
#include "split/text_store.h"

namespace qarvel {

/// Which item tag the tail "item>" at the cursor ends, if any.
enum class TagAtTail : std::uint8_t { kNone, kStart, kEnd };

class TextCursor {
 public:
  /// Blocks smaller than this are taken as this size.
  static constexpr std::size_t kSmallestBlock = 16;

  /// Walks bytes [0, text_size) of `store`, read `block` bytes at a time.
  /// The store outlives the cursor. Reads throw the store's failures.
  TextCursor(const TextStore& store, std::uint64_t text_size, std::size_t block);

  /// The offset of the byte at the cursor.
  std::uint64_t Offset() const { return window_offset_ + static_cast<std::uint64_t>(at_ - begin_); }
  /// The offset where the text ends.
  std::uint64_t End() const { return text_size_; }

  /// Moves to the next line-end byte (CR or LF) at or after the cursor;
  /// false, at the end of the text, when there is none.
  bool ToLineEnd();
  /// Moves to the next tail "item>" at or after the cursor, adding the line
  /// ends passed to `counts`; `line_start` becomes the offset after the last
  /// of them, when it passes one. False, at the end of the text with every
  /// line end counted, when there is none.
  bool ToTagTail(LineEndCounts& counts, std::uint64_t& line_start);

  enum class Stop : std::uint8_t { kTail, kLineEnd, kEnd };
  /// Moves to the next tail or line-end byte, whichever comes first, or to
  /// the end of the text.
  Stop ToTagTailOrLineEnd();

  /// At a tail: the tag it ends, from the bytes before it.
  TagAtTail TagHere() const;
  /// Moves past the tail at the cursor. No tail starts inside another (its
  /// "i" is its first byte only), and none holds a line end.
  void StepOverTail() { at_ += kTailLength; }
  /// At a line-end byte: moves past the whole line end (CR LF, a lone CR or
  /// a lone LF) and adds it to `counts`.
  void PassLineEnd(LineEndCounts& counts);

 private:
  // Bytes of a block that stay in the window when the next one is read: a
  // tail's first four and the two of "</" before it.
  static constexpr std::size_t kKept = 6;
  static constexpr std::size_t kTailLength = 5;

  bool AllRead() const { return read_to_ == text_size_; }
  // Reads the next block after the last kKept bytes of the window; the
  // cursor goes to its first byte. Tail starts from `unsearched` to the old
  // window's end were not searched yet: the tail there may end in the new
  // block, and it is looked for first.
  void ReadNextBlock(const char* unsearched);
  // A tail that starts before the new block and ends in it, searched from
  // the cursor on.
  bool TailAcrossBlocks();
  // The offset of `p` in the window.
  std::uint64_t OffsetOf(const char* p) const {
    return window_offset_ + static_cast<std::uint64_t>(p - begin_);
  }

  const TextStore& store_;
  const std::uint64_t text_size_;
  const std::size_t block_;
  ByteBuffer buffer_;

  std::uint64_t window_offset_ = 0;  // of begin_
  std::uint64_t read_to_ = 0;        // the offset of the first byte not yet read
  const char* begin_ = nullptr;
  const char* end_ = nullptr;
  const char* at_ = nullptr;
  const char* new_begin_ = nullptr;  // the first byte of the latest block
  const char* across_ = nullptr;     // tail starts to look at before new_begin_
};

}  // namespace qarvel
