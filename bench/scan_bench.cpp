// The hot scans of a run, and a whole run in memory, on a synthetic feed.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "split/line_scan.h"
#include "split/run_threads.h"
#include "split/splitting_run.h"
#include "split/text_blocks.h"
#include "split/window_scan.h"
#include "tests/support/memory_feed_files.h"

namespace qarvel {
namespace {

// A synthetic feed of 64 MiB, or the first 64 MiB of the file that
// QARVEL_BENCH_FEED names.
const std::string& Feed() {
  static const std::string feed = [] {
    if (const char* path = std::getenv("QARVEL_BENCH_FEED")) {
      std::ifstream file(path, std::ios::binary);
      std::string text(std::size_t{64} << 20, '\0');
      file.read(text.data(), static_cast<std::streamsize>(text.size()));
      text.resize(static_cast<std::size_t>(file.gcount()));
      return text;
    }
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

// The feed's first `range(0)` bytes, or all of it for 0: a stretch of 256 KiB
// stays in the cache, as a run's chunks do; the whole feed does not.
std::string_view Bytes(const benchmark::State& state) {
  const std::string& feed = Feed();
  const auto size = static_cast<std::size_t>(state.range(0));
  return std::string_view(feed).substr(0, size == 0 ? feed.size() : size);
}

void BM_MeasureText(benchmark::State& state) {
  const std::string_view bytes = Bytes(state);
  for (auto _ : state) benchmark::DoNotOptimize(MeasureText(bytes));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_MeasureText)->Arg(0)->Arg(256 << 10);

void BM_ScanTagLines(benchmark::State& state) {
  const std::string_view bytes = Bytes(state);
  std::vector<TagLine> records(bytes.size() / 7 + 2);
  std::size_t found = 0;
  for (auto _ : state) {
    TagScan scan;
    scan.window = bytes.data();
    scan.out = records.data();
    ScanTagLines(bytes.data(), bytes.data() + bytes.size(), scan);
    found += scan.count;
  }
  benchmark::DoNotOptimize(found);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ScanTagLines)->Arg(0)->Arg(256 << 10);

// The scan of windows of 4 MiB in memory into tag-line records, on the
// calling thread alone (one stretch) or on every core.
void BM_ScanWindows(benchmark::State& state) {
  const std::string& feed = Feed();
  const std::size_t threads = static_cast<std::size_t>(state.range(0));
  RunThreads run_threads(static_cast<unsigned>(threads));
  constexpr std::size_t kWindow = std::size_t{4} << 20;
  WindowScanner scanner(threads, kWindow);
  std::int64_t tag_lines = 0;
  for (auto _ : state) {
    ScanState scan;
    for (std::size_t offset = 0; offset < feed.size();) {
      Window window;
      window.bytes = feed.data() + offset;
      window.offset = offset;
      window.readable = std::min<std::size_t>(feed.size() - offset, kWindow);
      window.ends_text = offset + window.readable == feed.size();
      scanner.Scan(window, scan, run_threads);
      for (std::size_t k = 0; k < scanner.Stretches(); ++k) tag_lines += scanner.TagLines(k).size();
      offset += window.size;
    }
  }
  benchmark::DoNotOptimize(tag_lines);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(feed.size()));
}
BENCHMARK(BM_ScanWindows)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

struct CountingReceiver final : RunReceiver {
  std::int64_t last = 0;
  void ProgressMaximum(std::int64_t) override {}
  void ProgressPosition(std::int64_t position) override { last = position; }
};

void BM_WholeRunInMemory(benchmark::State& state) {
  // Part files are assembled, but only their sizes are kept.
  testing::MemoryFeedFiles files;
  files.sources["feed.xml"] = Feed();
  files.record_bytes = false;
  for (auto _ : state) {
    files.saved.clear();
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
