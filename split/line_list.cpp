#include "split/line_list.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "split/line_scan.h"
#include "split/text_blocks.h"

namespace qarvel {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// Puts the written form together in the caller's scratch buffer and hands it
// on whenever the buffer is full.
class Assembler {
 public:
  Assembler(ByteBuffer& scratch, std::size_t size,
            const std::function<void(std::span<const std::string_view>)>& put)
      : put_(put) {
    if (scratch.size() < size) scratch.Resize(size);
    begin_ = scratch.data();
    end_ = begin_ + size;
    at_ = begin_;
  }

  std::uint64_t Done() const { return done_ + static_cast<std::uint64_t>(at_ - begin_); }

  void Copy(std::string_view bytes) {
    while (!bytes.empty()) {
      const std::size_t size = std::min<std::size_t>(bytes.size(), Room());
      std::memcpy(at_, bytes.data(), size);
      at_ += size;
      bytes.remove_prefix(size);
    }
  }
  // Copies `bytes` with their line ends made CR LF. `bytes` must not end
  // inside a CR LF.
  void Convert(std::string_view bytes) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
      if (at_ == end_) Flush();
      char* const was = at_;
      const char* copied_to = p;
      at_ = ConvertLineEnds(p, end, at_, end_, &copied_to);
      if (copied_to == p) {
        // Nothing fitted: the buffer is handed on first, and a line longer
        // than all of it goes as it is up to its line end.
        if (was != begin_) {
          Flush();
          continue;
        }
        const auto size = std::min<std::size_t>(Room(), FindLineEnd(p, end) - p);
        std::memcpy(at_, p, size);
        at_ += size;
        copied_to = p + size;
      }
      p = copied_to;
    }
  }
  // Room for the bytes of a store, read straight into the buffer.
  char* At() { return at_; }
  std::size_t Room() {
    if (at_ == end_) Flush();
    return static_cast<std::size_t>(end_ - at_);
  }
  void Advance(std::size_t size) { at_ += size; }
  void Flush() {
    if (at_ == begin_) return;
    const std::string_view piece(begin_, static_cast<std::size_t>(at_ - begin_));
    put_(std::span<const std::string_view>(&piece, 1));
    done_ += piece.size();
    at_ = begin_;
  }

 private:
  const std::function<void(std::span<const std::string_view>)>& put_;
  char* begin_;
  char* end_;
  char* at_;
  std::uint64_t done_ = 0;  // bytes handed on
};

// Lines read from a store go straight into the buffer when they need no
// conversion, and are converted a block at a time when they do.
void AssembleFromStore(const TextStore& store, std::uint64_t offset, std::uint64_t size,
                       bool convert, ByteBuffer& block, std::size_t block_size, Assembler& out) {
  if (!convert) {
    for (std::uint64_t at = offset; at < offset + size;) {
      const auto room =
          static_cast<std::size_t>(std::min<std::uint64_t>(out.Room(), offset + size - at));
      store.Read(at, room, out.At());
      out.Advance(room);
      at += room;
    }
    return;
  }
  ReadBlocks(
      store, offset, offset + size, block,
      [&](std::string_view bytes, std::uint64_t) {
        out.Convert(bytes);
        return true;
      },
      block_size);
}

}  // namespace

void LineList::Append(std::string_view entry) {
  Piece piece;
  piece.text = entry;
  piece.is_entry = true;
  pieces_.push_back(std::move(piece));
  ++size_;
}

void LineList::AppendLines(std::string_view bytes, const LineStretch& lines) {
  assert(lines.end - lines.begin == bytes.size());
  Piece piece;
  piece.bytes = bytes;
  piece.lines = lines;
  pieces_.push_back(std::move(piece));
  size_ += lines.lines;
}

void LineList::AppendLines(const TextStore& store, const LineStretch& lines) {
  Piece piece;
  piece.store = &store;
  piece.lines = lines;
  pieces_.push_back(std::move(piece));
  size_ += lines.lines;
}

std::uint64_t LineList::WrittenSize() const {
  std::uint64_t size = 0;
  for (const Piece& piece : pieces_) size += piece.WrittenSize();
  return size;
}

void LineList::Write(Scratch& scratch, std::size_t chunk,
                     const std::function<void(std::span<const std::string_view>)>& put) const {
  // Everything in memory as it lies: handed on as it is, in one call.
  if (std::all_of(pieces_.begin(), pieces_.end(),
                  [](const Piece& piece) { return piece.is_entry || piece.AsItLies(); })) {
    std::vector<std::string_view> gathered;
    gathered.reserve(2 * pieces_.size());
    for (const Piece& piece : pieces_) {
      gathered.push_back(piece.is_entry ? std::string_view(piece.text) : piece.bytes);
      if (piece.is_entry || piece.lines.last_unended) gathered.push_back(kCrLf);
    }
    put(gathered);
    return;
  }
  chunk = std::max<std::size_t>(chunk, 64);
  Assembler out(scratch.text,
                static_cast<std::size_t>(std::min<std::uint64_t>(WrittenSize(), chunk)), put);
  for (const Piece& piece : pieces_) {
    const std::uint64_t before = out.Done();
    if (piece.is_entry) {
      out.Copy(piece.text);
    } else if (piece.store != nullptr) {
      AssembleFromStore(*piece.store, piece.lines.begin, piece.lines.end - piece.lines.begin,
                        piece.lines.lone_ends > 0, scratch.block, chunk, out);
    } else if (piece.lines.lone_ends > 0) {
      out.Convert(piece.bytes);
    } else {
      out.Copy(piece.bytes);
    }
    if (piece.is_entry || piece.lines.last_unended) out.Copy(kCrLf);
    // Lines read again from a store that no longer have the line ends they
    // were counted with: another program wrote the source.
    if (out.Done() - before != piece.WrittenSize()) {
      assert(piece.store != nullptr);
      piece.store->CheckIntact(true);
    }
    // Nor is text read again from a source that another program has written
    // since the run began.
    if (piece.store != nullptr) piece.store->CheckIntact();
  }
  out.Flush();
}

}  // namespace qarvel
