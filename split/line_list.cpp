#include "split/line_list.h"

#include <cassert>
#include <cstring>
#include <utility>

#include "split/line_scan.h"
#include "split/parallel_measure.h"

namespace qarvel {

namespace {

// Bytes held in memory: a copied source, an appended entry.
class MemoryStore final : public TextStore {
 public:
  explicit MemoryStore(std::string_view bytes) : bytes_(bytes) {}
  std::string_view Bytes() const override { return bytes_; }
  void CheckIntact(bool) const override {}

 private:
  const std::string bytes_;
};

}  // namespace

LineList LineList::FromStore(std::shared_ptr<const TextStore> store) {
  const std::string_view bytes = store->Bytes();
  const TextMeasure measure = MeasureTextOnAllCores(bytes);
  LineList list;
  list.source_ = store;
  if (measure.length == 0) return list;
  Piece piece = MakeLinesPiece(std::move(store), bytes.substr(0, measure.length), measure.lines,
                               measure.counts);
  list.size_ = piece.entries;
  list.pieces_.push_back(std::move(piece));
  return list;
}

LineList LineList::FromBytes(std::string_view bytes) {
  return FromStore(std::make_shared<const MemoryStore>(bytes));
}

LineList::Piece LineList::MakeLinesPiece(std::shared_ptr<const TextStore> owner,
                                         std::string_view raw, std::int64_t lines,
                                         const LineEndCounts& counts) {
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
  auto owner = std::make_shared<const MemoryStore>(entry);
  Piece piece;
  piece.raw = owner->Bytes();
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
  source_.reset();
}

std::string_view LineList::Text() const {
  if (pieces_.size() != 1 || !pieces_.front().is_lines) return {};
  return pieces_.front().raw;
}

std::string_view LineList::SourceBytes() const {
  return source_ ? source_->Bytes() : std::string_view();
}

LineList LineList::Slice(std::string_view raw, std::int64_t lines) const {
  return Slice(raw, lines, CountLineEnds(raw));
}

LineList LineList::Slice(std::string_view raw, std::int64_t lines,
                         const LineEndCounts& counts) const {
  LineList list;
  SliceInto(list, raw, lines, counts);
  return list;
}

void LineList::SliceInto(LineList& list, std::string_view raw, std::int64_t lines,
                         const LineEndCounts& counts) const {
  assert(!pieces_.empty());
  list.Clear();
  if (lines == 0) return;
  list.pieces_.push_back(MakeLinesPiece(pieces_.front().owner, raw, lines, counts));
  list.size_ = lines;
}

std::uint64_t LineList::WrittenSize() const {
  std::uint64_t size = 0;
  for (const Piece& piece : pieces_) size += piece.written_size;
  return size;
}

std::uint64_t LineList::WriteTo(char* out) const {
  char* const start = out;
  for (const Piece& piece : pieces_) {
    if (piece.is_lines && !piece.is_crlf) {
      // The line ends are found again here. Should the text have changed
      // since it was counted, the copy still stays inside the piece's room.
      char* const room_end = out + piece.written_size;
      char* const end =
          CopyLinesWithCrLf(piece.raw.data(), piece.raw.data() + piece.raw.size(), out, room_end);
      if (end != room_end) return static_cast<std::uint64_t>(end - start);
      out = end;
      continue;
    }
    std::memcpy(out, piece.raw.data(), piece.raw.size());
    out += piece.raw.size();
    if (!piece.is_lines) {
      *out++ = '\r';
      *out++ = '\n';
    }
  }
  return static_cast<std::uint64_t>(out - start);
}

bool LineList::WrittenRanges(std::vector<std::string_view>& ranges) const {
  static constexpr std::string_view kCrLf = "\r\n";
  ranges.clear();
  for (const Piece& piece : pieces_) {
    if (piece.is_lines && !piece.is_crlf) return false;
    ranges.push_back(piece.raw);
    if (!piece.is_lines) ranges.push_back(kCrLf);
  }
  return true;
}

void LineList::CheckIntact(bool changed) const {
  const TextStore* checked = nullptr;
  for (const Piece& piece : pieces_) {
    if (piece.owner.get() == checked) continue;
    checked = piece.owner.get();
    checked->CheckIntact(changed);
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
