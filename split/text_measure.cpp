#include "split/text_measure.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace qarvel {

namespace {

// Below this a thread costs more than it saves.
constexpr std::uint64_t kBytesPerThread = std::uint64_t{8} << 20;

// The blocks of all threads together take at most this much memory.
constexpr std::size_t kBlocksMemory = std::size_t{8} << 20;

// The measure of a stretch of bytes, taken in pieces that follow one another
// and joined with the stretch after it.
class StretchMeasure {
 public:
  // False once the text has ended at a NUL: what follows does not count.
  bool Add(std::string_view piece) {
    if (ended_) return false;
    const TextMeasure measure = MeasureText(piece);
    const std::string_view text = piece.substr(0, measure.length);
    Join(text.size(), measure.counts, text.size() < piece.size(),
         text.empty() ? '\0' : text.front(), text.empty() ? '\0' : text.back());
    return !ended_;
  }
  void Add(const StretchMeasure& next) {
    if (!ended_) Join(next.length_, next.counts_, next.ended_, next.first_, next.last_);
  }
  TextMeasure Result() const {
    TextMeasure measure;
    measure.length = length_;
    measure.counts = counts_;
    // A last line without a line end is a line too.
    measure.lines = counts_.ends() + (length_ > 0 && !IsLineEnd(last_) ? 1 : 0);
    return measure;
  }

 private:
  void Join(std::uint64_t length, const LineEndCounts& counts, bool ended, char first, char last) {
    if (length > 0) {
      // A CR that ended the bytes before and an LF that starts these.
      if (length_ > 0 && last_ == '\r' && first == '\n') ++counts_.crlf;
      if (length_ == 0) first_ = first;
      last_ = last;
    }
    length_ += length;
    counts_ += counts;
    ended_ = ended;
  }

  std::uint64_t length_ = 0;
  LineEndCounts counts_;
  bool ended_ = false;  // a NUL byte ended the text in these bytes
  char first_ = '\0';
  char last_ = '\0';
};

StretchMeasure MeasureStretch(const TextStore& store, std::uint64_t from, std::uint64_t to,
                              std::size_t block) {
  StretchMeasure measure;
  ByteBuffer buffer;
  ReadBlocks(
      store, from, to, buffer,
      [&](std::string_view bytes, std::uint64_t) { return measure.Add(bytes); }, block);
  return measure;
}

}  // namespace

TextMeasure MeasureStore(const TextStore& store, RunThreads& threads, std::size_t stretches,
                         std::size_t block) {
  const std::uint64_t size = store.Size();
  const std::uint64_t count = std::clamp<std::uint64_t>(stretches, 1, size / 2 + 1);
  std::vector<std::uint64_t> cuts;
  for (std::uint64_t k = 0; k <= count; ++k) cuts.push_back(size / count * k);
  cuts.back() = size;
  std::vector<StretchMeasure> measures(count);
  threads.ParallelFor(count, [&](std::size_t k, unsigned) {
    measures[k] = MeasureStretch(store, cuts[k], cuts[k + 1], block);
  });
  // The text ends at the first NUL, in the first stretch that has one.
  StretchMeasure joined;
  for (const StretchMeasure& measure : measures) joined.Add(measure);
  return joined.Result();
}

TextMeasure MeasureStoreOnAllThreads(const TextStore& store, RunThreads& threads) {
  const auto stretches = static_cast<std::size_t>(
      std::min<std::uint64_t>(threads.Count(), store.Size() / kBytesPerThread + 1));
  return MeasureStore(store, threads, stretches,
                      std::clamp(kBlocksMemory / stretches, kHeldBack + 1, kBlockSize));
}

}  // namespace qarvel
