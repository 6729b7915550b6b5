// The line list: the entries of one part file, in order, written out with CR
// LF after every entry. Its entries are the run's own (the declaration, the
// closing lines), copied in, and source lines, which it refers to where they
// are: bytes in memory (a window of the source that the run keeps until the
// part file is written) or a stretch of a store (read when the list is
// written). Source lines keep their own line ends until they are written,
// when every one becomes CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "split/byte_buffer.h"
#include "split/text_store.h"

namespace qarvel {

/// Source lines: how many, and what their line ends need to become CR LF.
struct LineCounts {
  std::int64_t lines = 0;
  /// Lone CRs and LFs among their line ends, each one byte short of CR LF.
  std::int64_t lone_ends = 0;
  /// The last line has no line end (it ends the text): it gets CR LF.
  bool last_unended = false;
};

class LineList {
 public:
  /// Number of entries.
  std::int64_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  /// Appends one entry holding a copy of `entry`; it may hold any bytes, CR
  /// LF included, and is still one entry.
  void Append(std::string_view entry);
  /// Appends the source lines that `bytes` holds with their line ends, as
  /// `counts` counts them. The bytes are not copied: they must stay as they
  /// are until the list is written.
  void AppendLines(std::string_view bytes, const LineCounts& counts);
  /// As AppendLines, for the lines that bytes [offset, offset + size) of
  /// `store` hold; they are read when the list is written. The store
  /// outlives the list.
  void AppendLines(const TextStore& store, std::uint64_t offset, std::uint64_t size,
                   const LineCounts& counts);
  /// Appends the lines of `bytes` by the line rule (the text ends at the
  /// first NUL), counting them here; the bytes are not copied.
  void AppendText(std::string_view bytes);

  /// Bytes of the written form: every entry followed by CR LF.
  std::uint64_t WrittenSize() const;

  /// Hands the written form to `put` in order, in one call for a list of at
  /// most `chunk` written bytes and in calls of at most about that many for a
  /// larger one: each call gives pieces to be written one after another.
  /// Lines in memory whose every line end is CR LF are handed as they lie;
  /// the rest is put together in `scratch`, which the caller keeps from list
  /// to list. Throws EFOpenError (SourceFailure::kChanged) when lines read
  /// from a store no longer have the line ends they were counted with
  /// (another program wrote the source), and the store's read failures.
  void Write(ByteBuffer& scratch, std::size_t chunk,
             const std::function<void(std::span<const std::string_view>)>& put) const;
  /// The written form as one string: for tests and small lists.
  std::string WrittenForm() const;
  /// Every entry as its own string, in order: for tests and small lists.
  std::vector<std::string> Entries() const;

 private:
  struct Piece {
    std::string text;                  // an entry of the list's own
    std::string_view bytes;            // source lines in memory
    const TextStore* store = nullptr;  // or source lines read from here
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    LineCounts counts;  // for source lines
    bool is_entry = false;
    std::uint64_t WrittenSize() const;
    bool AsItLies() const { return !is_entry && store == nullptr && counts.lone_ends == 0; }
  };

  std::vector<Piece> pieces_;
  std::int64_t size_ = 0;
};

}  // namespace qarvel
