#include "split/line_list.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <memory>
#include <utility>

#include "split/byte_buffer.h"
#include "split/line_scan.h"
#include "split/parallel_measure.h"

namespace qarvel {

LineList LineList::FromStore(std::shared_ptr<const TextStore> store) {
  LineList list;
  list.measure_ = MeasureStoreOnAllCores(*store);
  list.source_ = store;
  if (list.measure_.length == 0) return list;
  Piece piece = MakeLinesPiece(std::move(store), 0, list.measure_.length, list.measure_.lines,
                               list.measure_.counts);
  list.size_ = piece.entries;
  list.pieces_.push_back(std::move(piece));
  return list;
}

LineList LineList::FromBytes(std::string_view bytes) { return FromStore(MemoryStore(bytes)); }

LineList LineList::OfCountedStore(std::shared_ptr<const TextStore> store, std::int64_t lines,
                                  const LineEndCounts& counts) {
  LineList list;
  if (lines == 0) return list;
  const std::uint64_t size = store->Size();
  list.AppendPiece(MakeLinesPiece(std::move(store), 0, size, lines, counts));
  return list;
}

std::uint64_t LineList::WrittenSizeOfLines(std::uint64_t size, std::int64_t lines,
                                           const LineEndCounts& counts) {
  return size - static_cast<std::uint64_t>(counts.cr + counts.lf) +
         2 * static_cast<std::uint64_t>(lines);
}

LineList::Piece LineList::MakeLinesPiece(std::shared_ptr<const TextStore> owner,
                                         std::uint64_t offset, std::uint64_t size,
                                         std::int64_t lines, const LineEndCounts& counts) {
  Piece piece;
  piece.owner = std::move(owner);
  piece.offset = offset;
  piece.size = size;
  piece.entries = lines;
  piece.is_lines = true;
  piece.is_crlf = counts.cr == lines && counts.lf == lines;
  piece.written_size = WrittenSizeOfLines(size, lines, counts);
  return piece;
}

void LineList::Append(std::string_view entry) {
  Piece piece;
  piece.owner = MemoryStore(entry);
  piece.size = entry.size();
  piece.entries = 1;
  piece.written_size = entry.size() + 2;
  pieces_.push_back(std::move(piece));
  ++size_;
}

void LineList::AppendList(const LineList& other) {
  for (const Piece& piece : other.pieces_) AppendPiece(piece);
}

void LineList::AppendPiece(const Piece& piece) {
  if (!JoinLast(piece.owner.get(), piece)) pieces_.push_back(piece);
  size_ += piece.entries;
}

// Lines that follow on from the last piece in the same store join it, so
// that consecutive items are read with one call. `owner` stands for
// `piece.owner`, which may be left empty.
bool LineList::JoinLast(const TextStore* owner, const Piece& piece) {
  if (pieces_.empty() || !piece.is_lines) return false;
  Piece& last = pieces_.back();
  if (!last.is_lines || last.owner.get() != owner || last.offset + last.size != piece.offset)
    return false;
  last.size += piece.size;
  last.entries += piece.entries;
  last.written_size += piece.written_size;
  last.is_crlf = last.is_crlf && piece.is_crlf;
  return true;
}

void LineList::Clear() {
  pieces_.clear();
  size_ = 0;
  source_.reset();
  measure_ = {};
}

LineList LineList::Slice(std::uint64_t offset, std::uint64_t size, std::int64_t lines,
                         const LineEndCounts& counts) const {
  LineList list;
  list.AppendLines(*this, offset, size, lines, counts);
  return list;
}

void LineList::AppendLines(const LineList& source, std::uint64_t offset, std::uint64_t size,
                           std::int64_t lines, const LineEndCounts& counts) {
  assert(source.source_ != nullptr && offset + size <= source.measure_.length);
  if (lines == 0) return;
  // The store's pointer is copied only for a piece of its own: a copy costs
  // an atomic count.
  Piece piece = MakeLinesPiece(nullptr, offset, size, lines, counts);
  if (!JoinLast(source.source_.get(), piece)) {
    piece.owner = source.source_;
    pieces_.push_back(std::move(piece));
  }
  size_ += lines;
}

std::uint64_t LineList::WrittenSize() const {
  std::uint64_t size = 0;
  for (const Piece& piece : pieces_) size += piece.written_size;
  return size;
}

// Reads the piece a block at a time and copies its lines with CR LF. A block
// is cut after its last whole line end, so that a CR LF is never torn apart
// and a line is never ended where a block ends; the bytes after the cut are
// read again with the next block. A block that holds no whole line end is
// part of one long line and is copied as it is. Null when the piece's lines
// no longer fit the room counted for them.
char* LineList::WriteConverted(const Piece& piece, char* out, char* room_end) {
  const auto block = static_cast<std::size_t>(std::min<std::uint64_t>(piece.size, kConvertBlock));
  // Kept, so that the next part's blocks go where this one's went.
  thread_local ByteBuffer kept;
  if (kept.size() < block) kept.Resize(kConvertBlock);
  char* const scratch = kept.data();
  std::uint64_t offset = piece.offset;
  const std::uint64_t piece_end = piece.offset + piece.size;
  while (offset < piece_end) {
    const auto got = static_cast<std::size_t>(std::min<std::uint64_t>(block, piece_end - offset));
    piece.owner->Read(offset, got, scratch);
    const bool last = offset + got == piece_end;
    std::size_t cut = got;
    if (!last) {
      // After the last LF, or after the last CR that a byte follows.
      while (cut > 0 && scratch[cut - 1] != '\n' && !(scratch[cut - 1] == '\r' && cut < got)) --cut;
    }
    if (cut == 0) {
      // Inside one line: its bytes as they are, but a CR at the end waits for
      // the byte after it.
      const std::size_t plain = scratch[got - 1] == '\r' ? got - 1 : got;
      if (static_cast<std::size_t>(room_end - out) < plain) return nullptr;
      std::memcpy(out, scratch, plain);
      out += plain;
      offset += plain;
      continue;
    }
    const char* copied_to = nullptr;
    out = CopyLinesWithCrLf(scratch, scratch + cut, out, room_end, &copied_to);
    if (copied_to != scratch + cut) return nullptr;
    offset += cut;
  }
  return out;
}

bool LineList::WriteTo(char* out) const {
  for (const Piece& piece : pieces_) {
    char* const room_end = out + piece.written_size;
    if (piece.is_lines && !piece.is_crlf) {
      // The line ends are found again here; should the text have changed
      // since they were counted, the copy still stays inside the room.
      if (WriteConverted(piece, out, room_end) != room_end) return false;
      out = room_end;
      continue;
    }
    piece.owner->Read(piece.offset, static_cast<std::size_t>(piece.size), out);
    out += piece.size;
    if (!piece.is_lines) {
      *out++ = '\r';
      *out++ = '\n';
    }
  }
  return true;
}

// Each store once, however many pieces come from it: a check may ask the
// system.
void LineList::CheckIntact(bool changed) const {
  std::vector<const TextStore*> checked;
  for (const Piece& piece : pieces_) {
    const TextStore* const store = &piece.owner->Checked();
    if (std::find(checked.begin(), checked.end(), store) != checked.end()) continue;
    checked.push_back(store);
    store->CheckIntact(changed);
  }
}

std::vector<std::string> LineList::Entries() const {
  std::vector<std::string> entries;
  for (const Piece& piece : pieces_) {
    std::string bytes(piece.size, '\0');
    piece.owner->Read(piece.offset, bytes.size(), bytes.data());
    if (!piece.is_lines) {
      entries.push_back(std::move(bytes));
      continue;
    }
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (p < end) {
      const char* line_end = FindLineEnd(p, end);
      entries.emplace_back(p, line_end);
      p = SkipLineEnd(line_end, end);
    }
  }
  return entries;
}

}  // namespace qarvel
