// The bytes a splitting run reads: the source file, held open for the whole
// run (FeedFiles::OpenSource), or bytes in memory for tests. Whoever needs
// bytes reads them into memory of its own: the run a window at a time, the
// line count and part files that are not in a window a block at a time
// (split/text_blocks.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace qarvel {

/// Safe to share between threads: every member may be called on any thread,
/// at the same time as any other.
class TextStore {
 public:
  virtual ~TextStore() = default;

  /// How many bytes the store holds (the file's size when it was opened).
  virtual std::uint64_t Size() const = 0;
  /// Reads bytes [offset, offset + size) into `out`; they lie inside Size().
  /// Throws the store's read failure when they cannot all be read:
  /// EFOpenError for a source file (SourceFailure::kUnreadable for a read
  /// that failed, kChanged for a file that is shorter now than at the open).
  virtual void Read(std::uint64_t offset, std::size_t size, char* out) const = 0;
  /// Throws EFOpenError (SourceFailure::kChanged) when the bytes may not all
  /// be the file's as it was at the open: its size or modification time
  /// changed since, or `changed` says that the caller saw the bytes change. A
  /// store in memory never throws.
  virtual void CheckIntact(bool changed = false) const = 0;
};

}  // namespace qarvel
