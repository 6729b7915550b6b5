#include "split/parallel_measure.h"

#include <algorithm>
#include <exception>
#include <string_view>
#include <thread>
#include <vector>

#include "split/byte_buffer.h"

namespace qarvel {

namespace {

// Below this a thread costs more than it saves.
constexpr std::uint64_t kBytesPerThread = std::uint64_t{8} << 20;

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The measure of a stretch of bytes, taken in pieces that follow one another
// and joined with the stretch after it.
class StretchMeasure {
 public:
  // False once the text has ended at a NUL: what follows does not count.
  bool Add(std::string_view piece) {
    if (ended_) return false;
    const TextMeasure measure = MeasureText(piece);
    Join(measure.length, measure.counts,
         measure.length<piece.size(), measure.length> 0 ? piece.front() : '\0',
         measure.length > 0 ? piece[measure.length - 1] : '\0');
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
  if (from == to) return measure;
  ByteBuffer buffer(static_cast<std::size_t>(std::min<std::uint64_t>(block, to - from)));
  for (std::uint64_t offset = from; offset < to;) {
    const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), to - offset));
    store.Read(offset, size, buffer.data());
    if (!measure.Add(std::string_view(buffer.data(), size))) break;
    offset += size;
  }
  return measure;
}

}  // namespace

TextMeasure MeasureStore(const TextStore& store, unsigned threads, std::size_t block) {
  const std::uint64_t size = store.Size();
  block = std::max<std::size_t>(block, 1);
  const std::uint64_t stretches = std::clamp<std::uint64_t>(threads, 1, size / 2 + 1);
  if (stretches == 1) return MeasureStretch(store, 0, size, block).Result();

  std::vector<std::uint64_t> cuts;
  for (std::uint64_t k = 0; k <= stretches; ++k) cuts.push_back(size / stretches * k);
  cuts.back() = size;
  std::vector<StretchMeasure> measures(stretches);
  std::vector<std::exception_ptr> failures(stretches);
  {
    std::vector<std::jthread> workers;
    for (std::uint64_t k = 1; k < stretches; ++k) {
      workers.emplace_back([&, k] {
        try {
          measures[k] = MeasureStretch(store, cuts[k], cuts[k + 1], block);
        } catch (...) {
          failures[k] = std::current_exception();
        }
      });
    }
    try {
      measures[0] = MeasureStretch(store, cuts[0], cuts[1], block);
    } catch (...) {
      failures[0] = std::current_exception();
    }
  }
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);

  // The text ends at the first NUL, in the first stretch that has one.
  StretchMeasure joined;
  for (const StretchMeasure& measure : measures) joined.Add(measure);
  return joined.Result();
}

TextMeasure MeasureStoreOnAllCores(const TextStore& store) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const auto useful =
      static_cast<unsigned>(std::min<std::uint64_t>(cores, store.Size() / kBytesPerThread + 1));
  return MeasureStore(store, useful);
}

}  // namespace qarvel
