// The hot scans of a run, and a whole run in memory, on a synthetic feed.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "split/line_scan.h"
#include "split/splitting_run.h"

namespace qarvel {
namespace {

const std::string& Feed() {
  static const std::string feed = [] {
    std::mt19937 random(1);
    std::string text = "<rss>\r\n <channel>\r\n";
    while (text.size() < (64u << 20)) {
      text += "  <item>\r\n";
      for (int i = 4 + static_cast<int>(random() % 18); i > 0; --i)
        text += "   <p>some text of a post, \xE4\xB8\xAD\xE6\x96\x87 &amp; more</p>\r\n";
      text += "  </item>\r\n";
    }
    return text + " </channel>\r\n</rss>\r\n";
  }();
  return feed;
}

void BM_CountLineEnds(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(CountLineEnds(Feed()));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Feed().size()));
}
BENCHMARK(BM_CountLineEnds);

void BM_FindItemTagTail(benchmark::State& state) {
  const char* end = Feed().data() + Feed().size();
  for (auto _ : state) {
    std::int64_t found = 0;
    for (const char* p = FindItemTagTail(Feed().data(), end); p != end;
         p = FindItemTagTail(p + 1, end))
      ++found;
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Feed().size()));
}
BENCHMARK(BM_FindItemTagTail);

// A run whose part files are assembled but go nowhere.
class MemoryFiles final : public FeedFiles {
 public:
  LineList LoadSourceLines(const std::string&) override { return LineList::FromBytes(Feed()); }
  void SavePartFile(const LineList& lines, const std::string&) override {
    buffer_.resize(lines.WrittenSize());
    lines.WriteTo(buffer_.data());
    benchmark::DoNotOptimize(buffer_.data());
  }

 private:
  std::string buffer_;
};

struct CountingReceiver final : RunReceiver {
  std::int64_t last = 0;
  void ProgressMaximum(std::int64_t) override {}
  void ProgressPosition(std::int64_t position) override { last = position; }
  void Message(std::string_view) override {}
  void FolderToOpen(std::string_view) override {}
};

void BM_WholeRunInMemory(benchmark::State& state) {
  MemoryFiles files;
  for (auto _ : state) {
    CountingReceiver receiver;
    RunSplitting("feed.xml", receiver, files);
    benchmark::DoNotOptimize(receiver.last);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Feed().size()));
}
BENCHMARK(BM_WholeRunInMemory)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qarvel

int main(int argc, char** argv) {
  qarvel::Feed();  // made once, before any timing
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
