// The bytes that line lists refer to: a source file held open for the whole
// run, or bytes in memory. Lines are kept as offsets into a store, never as
// copies, and whoever needs their bytes reads them from it into memory of its
// own: the scanner into a small window it moves along the text, a part file
// into the buffer it is assembled in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace qarvel {

class TextStore {
 public:
  virtual ~TextStore() = default;

  /// How many bytes the store holds (the file's size when it was opened).
  virtual std::uint64_t Size() const = 0;
  /// Reads bytes [offset, offset + size) into `out`; they lie inside Size().
  /// Safe on any thread, at the same time as other reads. Throws the store's
  /// read failure when they cannot all be read: EFOpenError for a source file
  /// (SourceFailure::kUnreadable for a read that failed, kChanged for a file
  /// that is shorter now than it was at the open).
  virtual void Read(std::uint64_t offset, std::size_t size, char* out) const = 0;
  /// Throws EFOpenError (SourceFailure::kChanged) when the bytes may not all
  /// be the file's as it was at the open: its size or modification time
  /// changed since, or `changed` says that the caller saw the bytes change. A
  /// store in memory never throws.
  virtual void CheckIntact(bool changed) const = 0;
  /// The store that CheckIntact checks: this one, or the one it copied from.
  virtual const TextStore& Checked() const { return *this; }
};

/// A store of a copy of `bytes`.
std::shared_ptr<const TextStore> MemoryStore(std::string_view bytes);

/// A store of bytes [offset, offset + size) of `source`, read once and kept
/// in memory; it is intact for as long as `source` is (CheckIntact asks it).
/// Throws `source`'s read failures.
std::shared_ptr<const TextStore> CopyOfBytes(std::shared_ptr<const TextStore> source,
                                             std::uint64_t offset, std::size_t size);

}  // namespace qarvel
