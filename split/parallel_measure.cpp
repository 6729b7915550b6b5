#include "split/parallel_measure.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace qarvel {

namespace {

// Below this a thread costs more than it saves.
constexpr std::size_t kBytesPerThread = std::size_t{8} << 20;

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

TextMeasure MeasureTextOnThreads(std::string_view bytes, unsigned threads) {
  const std::size_t stretches = std::clamp<std::size_t>(threads, 1, bytes.size() / 2 + 1);
  if (stretches == 1) return MeasureText(bytes);

  // Cuts that never fall between a CR and an LF, so that no stretch counts a
  // CR LF as a lone CR.
  std::vector<std::size_t> cuts{0};
  for (std::size_t k = 1; k < stretches; ++k) {
    std::size_t cut = std::max(cuts.back(), bytes.size() / stretches * k);
    while (cut < bytes.size() && cut > 0 && bytes[cut - 1] == '\r') ++cut;
    cuts.push_back(cut);
  }
  cuts.push_back(bytes.size());

  std::vector<TextMeasure> measures(stretches);
  {
    std::vector<std::jthread> workers;
    for (std::size_t k = 1; k < stretches; ++k)
      workers.emplace_back(
          [&, k] { measures[k] = MeasureText(bytes.substr(cuts[k], cuts[k + 1] - cuts[k])); });
    measures[0] = MeasureText(bytes.substr(0, cuts[1]));
  }

  // The text ends at the first NUL: in the first stretch measured short.
  TextMeasure joined;
  for (std::size_t k = 0; k < stretches; ++k) {
    joined.length = cuts[k] + measures[k].length;
    joined.counts += measures[k].counts;
    if (measures[k].length < cuts[k + 1] - cuts[k]) break;
  }
  joined.lines = joined.counts.ends();
  if (joined.length > 0 && !IsLineEnd(bytes[joined.length - 1])) ++joined.lines;
  return joined;
}

TextMeasure MeasureTextOnAllCores(std::string_view bytes) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const auto useful =
      static_cast<unsigned>(std::min<std::size_t>(cores, bytes.size() / kBytesPerThread + 1));
  return MeasureTextOnThreads(bytes, useful);
}

}  // namespace qarvel
