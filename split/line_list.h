// The line list: an ordered list of byte strings (entries), written out with
// CR LF after every entry.
//
// Lists are cheap to build from a source text: the lines of a source are kept
// where the text holds them (a file mapped into memory, or a copy), with their
// original line ends, and a list that takes lines from another list shares
// that text instead of copying it. Only the written form (WriteTo) turns every
// line end into CR LF.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "split/line_scan.h"

namespace qarvel {

/// Holds the bytes that line lists refer to. Every list that takes lines from
/// a store shares it; the bytes go when the last of them lets go.
class TextStore {
 public:
  virtual ~TextStore() = default;
  virtual std::string_view Bytes() const = 0;
  /// Throws the store's read failure (EFOpenError for a source file) when its
  /// bytes are not all the file's: a page of a mapped file that could not be
  /// read (the file was shortened under us, its device went away) reads as
  /// zeros, and `changed` says that the caller saw the bytes change. A store
  /// in memory never throws.
  virtual void CheckIntact(bool changed) const = 0;
};

class LineList {
 public:
  LineList() = default;

  /// The lines of the store's bytes by the line rule: the text is the bytes
  /// up to the first NUL byte; CR LF, a lone CR and a lone LF each end one
  /// line; a last line without a line end is a line; an empty text has no
  /// lines.
  static LineList FromStore(std::shared_ptr<const TextStore> store);
  /// As FromStore, for a copy of `bytes` in memory.
  static LineList FromBytes(std::string_view bytes);

  /// Number of entries.
  std::int64_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  /// Appends one entry holding `entry` exactly; it may hold any bytes, CR LF
  /// included, and is still one entry.
  void Append(std::string_view entry);
  /// Appends every entry of `other`, in order, sharing its text.
  void AppendList(const LineList& other);
  /// Removes every entry.
  void Clear();

  /// For a list made by FromStore or FromBytes: the whole text that its lines
  /// were made from, line ends included (empty for other lists).
  std::string_view Text() const;
  /// For a list made by FromStore or FromBytes: all of the store's bytes, the
  /// first NUL byte and what follows it included (empty for other lists).
  std::string_view SourceBytes() const;
  /// The lines that `raw` holds, as a new list sharing this list's text.
  /// `raw` lies inside Text(), starts at a line start and ends right after a
  /// line end or at the end of the text, and holds `lines` lines.
  LineList Slice(std::string_view raw, std::int64_t lines) const;
  /// As Slice, with the line-end counts of `raw` that the caller already has.
  LineList Slice(std::string_view raw, std::int64_t lines, const LineEndCounts& counts) const;
  /// As Slice, into `list`, which keeps the memory it has.
  void SliceInto(LineList& list, std::string_view raw, std::int64_t lines,
                 const LineEndCounts& counts) const;

  /// Bytes of the written form: every entry followed by CR LF.
  std::uint64_t WrittenSize() const;
  /// Writes the written form into `out`, which has room for WrittenSize()
  /// bytes, and returns the number of bytes written. Never writes more: that
  /// number is smaller only when the text changed since the list was made
  /// (another program wrote into a mapped source).
  std::uint64_t WriteTo(char* out) const;
  /// The written form as byte ranges that follow one another: the lines as
  /// their text holds them, and after each appended entry CR LF. Only when
  /// every line already ends with CR LF, so that the form needs no copy;
  /// false otherwise (`ranges` then holds an unfinished list). The ranges
  /// stay valid as long as the list's stores do.
  bool WrittenRanges(std::vector<std::string_view>& ranges) const;
  /// Throws as TextStore::CheckIntact for every store the entries come from.
  void CheckIntact(bool changed = false) const;
  /// Every entry as its own string, in order. Meant for tests and small lists.
  std::vector<std::string> Entries() const;

 private:
  // A stretch of entries that lie side by side in memory.
  struct Piece {
    std::shared_ptr<const TextStore> owner;  // keeps `raw` alive
    std::string_view raw;
    std::int64_t entries = 0;
    std::uint64_t written_size = 0;
    // Source lines with their own line ends (converted when written), or one
    // entry added by Append (written as it stands, then CR LF).
    bool is_lines = false;
    // Lines whose every line end is already CR LF, the last one included.
    bool is_crlf = false;
  };

  static Piece MakeLinesPiece(std::shared_ptr<const TextStore> owner, std::string_view raw,
                              std::int64_t lines, const LineEndCounts& counts);

  std::vector<Piece> pieces_;
  std::int64_t size_ = 0;
  std::shared_ptr<const TextStore> source_;  // for a list made from a store
};

}  // namespace qarvel
