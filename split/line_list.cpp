#include "split/line_list.h"

#include <cassert>
#include <cstring>
#include <utility>

#include "split/line_scan.h"

namespace qarvel {

LineList LineList::FromText(ByteBuffer buffer) {
  buffer.Truncate(LengthBeforeNul({buffer.data(), buffer.size()}));
  auto owner = std::make_shared<const ByteBuffer>(std::move(buffer));
  const std::string_view text(owner->data(), owner->size());
  LineList list;
  if (text.empty()) return list;
  Piece piece = MakeLinesPiece(owner, text, CountLines(text));
  list.size_ = piece.entries;
  list.pieces_.push_back(std::move(piece));
  return list;
}

LineList LineList::FromBytes(std::string_view bytes) {
  ByteBuffer buffer(bytes.size());
  if (!bytes.empty()) std::memcpy(buffer.data(), bytes.data(), bytes.size());
  return FromText(std::move(buffer));
}

LineList::Piece LineList::MakeLinesPiece(std::shared_ptr<const void> owner, std::string_view raw,
                                         std::int64_t lines) {
  return MakeLinesPiece(std::move(owner), raw, lines, CountLineEnds(raw));
}

LineList::Piece LineList::MakeLinesPiece(std::shared_ptr<const void> owner, std::string_view raw,
                                         std::int64_t lines, const LineEndCounts& counts) {
  Piece piece;
  piece.owner = std::move(owner);
  piece.raw = raw;
  piece.entries = lines;
  piece.is_lines = true;
  piece.is_crlf = counts.cr == lines && counts.lf == lines;
  piece.written_size = raw.size() - static_cast<std::uint64_t>(counts.cr + counts.lf) +
                       2 * static_cast<std::uint64_t>(lines);
  return piece;
}

void LineList::Append(std::string_view entry) {
  auto owner = std::make_shared<const std::string>(entry);
  Piece piece;
  piece.raw = *owner;
  piece.owner = std::move(owner);
  piece.entries = 1;
  piece.written_size = entry.size() + 2;
  pieces_.push_back(std::move(piece));
  ++size_;
}

void LineList::AppendList(const LineList& other) {
  for (const Piece& piece : other.pieces_) {
    // Lines that follow on from the last piece in the same text join it, so
    // that consecutive items are written with one copy.
    if (!pieces_.empty()) {
      Piece& last = pieces_.back();
      if (last.is_lines && piece.is_lines && last.owner == piece.owner &&
          last.raw.data() + last.raw.size() == piece.raw.data()) {
        last.raw = std::string_view(last.raw.data(), last.raw.size() + piece.raw.size());
        last.entries += piece.entries;
        last.written_size += piece.written_size;
        last.is_crlf = last.is_crlf && piece.is_crlf;
        size_ += piece.entries;
        continue;
      }
    }
    pieces_.push_back(piece);
    size_ += piece.entries;
  }
}

void LineList::Clear() {
  pieces_.clear();
  size_ = 0;
}

std::string_view LineList::Text() const {
  if (pieces_.size() != 1 || !pieces_.front().is_lines) return {};
  return pieces_.front().raw;
}

LineList LineList::Slice(std::string_view raw, std::int64_t lines) const {
  return Slice(raw, lines, CountLineEnds(raw));
}

LineList LineList::Slice(std::string_view raw, std::int64_t lines,
                         const LineEndCounts& counts) const {
  assert(!pieces_.empty());
  LineList list;
  if (lines == 0) return list;
  list.pieces_.push_back(MakeLinesPiece(pieces_.front().owner, raw, lines, counts));
  list.size_ = lines;
  return list;
}

std::uint64_t LineList::WrittenSize() const {
  std::uint64_t size = 0;
  for (const Piece& piece : pieces_) size += piece.written_size;
  return size;
}

void LineList::WriteTo(char* out) const {
  for (const Piece& piece : pieces_) {
    if (piece.is_lines && !piece.is_crlf) {
      out = CopyLinesWithCrLf(piece.raw.data(), piece.raw.data() + piece.raw.size(), out);
      continue;
    }
    std::memcpy(out, piece.raw.data(), piece.raw.size());
    out += piece.raw.size();
    if (!piece.is_lines) {
      *out++ = '\r';
      *out++ = '\n';
    }
  }
}

std::vector<std::string> LineList::Entries() const {
  std::vector<std::string> entries;
  for (const Piece& piece : pieces_) {
    if (!piece.is_lines) {
      entries.emplace_back(piece.raw);
      continue;
    }
    const char* p = piece.raw.data();
    const char* end = p + piece.raw.size();
    while (p < end) {
      const char* line_end = FindLineEnd(p, end);
      entries.emplace_back(p, line_end);
      p = SkipLineEnd(line_end, end);
    }
  }
  return entries;
}

}  // namespace qarvel
