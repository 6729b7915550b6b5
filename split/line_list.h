// The line list: an ordered list of byte strings (entries), written out with
// CR LF after every entry.
//
// Lists are cheap to build from a source: the lines of a source are kept as
// stretches of its store (a file held open, or bytes in memory), with their
// original line ends, and a list that takes lines from another list refers
// to the same stretches instead of copying them. Their bytes are read only
// when the list is written out (WriteTo), which also turns every line end
// into CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "split/line_scan.h"
#include "split/text_store.h"

namespace qarvel {

/// Lines whose ends are turned into CR LF as they are written are read this
/// many bytes at a time, into a buffer that each thread keeps.
inline constexpr std::size_t kConvertBlock = std::size_t{256} << 10;

class LineList {
 public:
  LineList() = default;

  /// The lines of the store's bytes by the line rule: the text is the bytes
  /// up to the first NUL byte; CR LF, a lone CR and a lone LF each end one
  /// line; a last line without a line end is a line; an empty text has no
  /// lines. The text is read once to count them (MeasureStoreOnAllCores).
  /// Throws the store's read failures.
  static LineList FromStore(std::shared_ptr<const TextStore> store);
  /// As FromStore, for a copy of `bytes` in memory.
  static LineList FromBytes(std::string_view bytes);

  /// Number of entries.
  std::int64_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  /// Appends one entry holding `entry` exactly; it may hold any bytes, CR LF
  /// included, and is still one entry.
  void Append(std::string_view entry);
  /// Appends every entry of `other`, in order, sharing its stretches.
  void AppendList(const LineList& other);
  /// Removes every entry.
  void Clear();

  /// For a list made by FromStore or FromBytes: the store it reads (null for
  /// other lists), the length of its text, and how that text's lines end.
  const std::shared_ptr<const TextStore>& Store() const { return source_; }
  std::uint64_t TextSize() const { return measure_.length; }
  const TextMeasure& Measure() const { return measure_; }

  /// The lines that all of `store`'s bytes hold, `lines` of them, whose line
  /// ends `counts` counts (the bytes end right after a line end or are the
  /// end of a text), without reading them.
  static LineList OfCountedStore(std::shared_ptr<const TextStore> store, std::int64_t lines,
                                 const LineEndCounts& counts);
  /// For a list made by FromStore or FromBytes: the lines that bytes
  /// [offset, offset + size) of its text hold, as a new list reading the same
  /// store. The bytes start at a line start and end right after a line end
  /// or at the end of the text; they hold `lines` lines, whose line ends
  /// `counts` counts.
  LineList Slice(std::uint64_t offset, std::uint64_t size, std::int64_t lines,
                 const LineEndCounts& counts) const;
  /// Appends the lines that Slice would give, sharing `source`'s store; lines
  /// that follow on from the last entry in the same store join its piece.
  void AppendLines(const LineList& source, std::uint64_t offset, std::uint64_t size,
                   std::int64_t lines, const LineEndCounts& counts);
  /// The written size of `lines` lines of `size` bytes whose line ends
  /// `counts` counts: each line end becomes CR LF, and a last line without
  /// one gets one.
  static std::uint64_t WrittenSizeOfLines(std::uint64_t size, std::int64_t lines,
                                          const LineEndCounts& counts);

  /// Bytes of the written form: every entry followed by CR LF.
  std::uint64_t WrittenSize() const;
  /// Reads the entries from their stores and writes the written form into
  /// `out`, which has room for WrittenSize() bytes. Never writes past that
  /// room. False when the text's line ends are no longer those counted
  /// (another program wrote into the source): then what `out` holds is not
  /// the written form. Throws the stores' read failures.
  bool WriteTo(char* out) const;
  /// Throws as TextStore::CheckIntact for every store the entries come from.
  void CheckIntact(bool changed = false) const;
  /// Every entry as its own string, in order. Meant for tests and small lists.
  std::vector<std::string> Entries() const;

 private:
  // A stretch of entries that lie side by side in one store.
  struct Piece {
    std::shared_ptr<const TextStore> owner;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::int64_t entries = 0;
    std::uint64_t written_size = 0;
    // Source lines with their own line ends (converted when written), or one
    // entry added by Append (written as it stands, then CR LF).
    bool is_lines = false;
    // Lines whose every line end is already CR LF, the last one included.
    bool is_crlf = false;
  };

  static Piece MakeLinesPiece(std::shared_ptr<const TextStore> owner, std::uint64_t offset,
                              std::uint64_t size, std::int64_t lines, const LineEndCounts& counts);
  void AppendPiece(const Piece& piece);
  bool JoinLast(const TextStore* owner, const Piece& piece);
  static char* WriteConverted(const Piece& piece, char* out, char* room_end);

  std::vector<Piece> pieces_;
  std::int64_t size_ = 0;
  std::shared_ptr<const TextStore> source_;  // for a list made from a store
  TextMeasure measure_;                      // of that store's text
};

}  // namespace qarvel
