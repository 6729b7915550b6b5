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

#include "split/machine.h"
#include "split/text_store.h"

namespace qarvel {

/// Source lines side by side: lines [first_line, first_line + lines), held
/// by bytes [begin, end) of the text with their line ends.
struct LineStretch {
  std::uint64_t begin = 0;
  std::uint64_t end = 0;
  std::int64_t first_line = 0;
  std::int64_t lines = 0;
  std::int64_t lone_before = 0;  ///< lone CRs and LFs in the text before `begin`
  std::int64_t lone_ends = 0;  ///< lone CRs and LFs among its line ends, each a byte short of CR LF
  bool last_unended = false;   ///< its last line ends the text without a line end

  /// Its bytes once every line end is CR LF.
  std::uint64_t WrittenSize() const {
    return end - begin + static_cast<std::uint64_t>(lone_ends) + (last_unended ? 2 : 0);
  }
};

/// The bytes of an entry of the run's own once written: the entry and CR LF.
inline std::uint64_t EntryWrittenSize(std::string_view entry) { return entry.size() + 2; }

class LineList {
 public:
  /// Memory a thread keeps from list to list for writing them: the written
  /// form put together, and blocks read from a store.
  struct Scratch {
    ByteBuffer text;
    ByteBuffer block;
  };

  /// Number of entries.
  std::int64_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  /// Appends one entry holding a copy of `entry`; it may hold any bytes, CR
  /// LF included, and is still one entry.
  void Append(std::string_view entry);
  /// Appends the source lines of `lines` that `bytes` holds with their line
  /// ends: as many bytes as the stretch has. The bytes are not copied: they
  /// must stay as they are until the list is written.
  void AppendLines(std::string_view bytes, const LineStretch& lines);
  /// As above, for the lines that bytes [lines.begin, lines.end) of `store`
  /// hold; they are read when the list is written. The store outlives the
  /// list.
  void AppendLines(const TextStore& store, const LineStretch& lines);

  /// Bytes of the written form: every entry followed by CR LF.
  std::uint64_t WrittenSize() const;

  /// Hands the written form to `put` in order: lists in memory whose every
  /// line end is CR LF in one call, as they lie; the rest put together in
  /// `scratch` in calls of at most `chunk` bytes (at least 64), and bytes of
  /// a store read a block of at most `chunk` bytes at a time. Each call gives
  /// pieces to be written one after another. Throws EFOpenError
  /// (SourceFailure::kChanged) when lines read from a store no longer have
  /// the line ends they were counted with (another program wrote the source),
  /// and the store's read failures.
  void Write(Scratch& scratch, std::size_t chunk,
             const std::function<void(std::span<const std::string_view>)>& put) const;

 private:
  struct Piece {
    std::string text;                  // an entry of the list's own
    std::string_view bytes;            // source lines in memory
    const TextStore* store = nullptr;  // or source lines read from here
    LineStretch lines;                 // for source lines
    bool is_entry = false;
    std::uint64_t WrittenSize() const {
      return is_entry ? EntryWrittenSize(text) : lines.WrittenSize();
    }
    bool AsItLies() const { return !is_entry && store == nullptr && lines.lone_ends == 0; }
  };

  std::vector<Piece> pieces_;
  std::int64_t size_ = 0;
};

}  // namespace qarvel
