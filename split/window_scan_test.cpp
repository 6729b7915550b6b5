#include "split/window_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "split/source_windows.h"
#include "split/text_blocks.h"
#include "tests/support/memory_feed_files.h"

namespace qarvel {

void PrintTo(const TagLineAt& line, std::ostream* out) {
  *out << "{line " << line.line << " [" << line.begin << ", " << line.end << ") lone "
       << line.lone_ends_before << (line.opens ? " opens" : "") << (line.closes ? " closes" : "")
       << (line.lone_end ? " lone end" : "") << "}";
}

namespace {

// The tag lines of `text`, line by line.
std::vector<TagLineAt> ReferenceTagLines(const std::string& text, std::int64_t& lines) {
  std::vector<TagLineAt> found;
  std::size_t at = 0;
  std::int64_t lone = 0;
  lines = 0;
  while (at < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", at);
    const std::string line =
        text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    std::size_t after = end == std::string::npos ? text.size() : end + 1;
    if (end != std::string::npos && text[end] == '\r' && after < text.size() && text[after] == '\n')
      ++after;
    TagLineAt tags;
    tags.line = lines;
    tags.begin = at;
    tags.end = after;
    tags.lone_ends_before = lone;
    tags.opens = line.find("<item>") != std::string::npos;
    tags.closes = line.find("</item>") != std::string::npos;
    tags.lone_end = after - (end == std::string::npos ? after : end) == 1;
    if (tags.opens || tags.closes) found.push_back(tags);
    lone += tags.lone_end ? 1 : 0;
    ++lines;
    at = after;
  }
  return found;
}

// Scans `text` window after window as a run does, the windows read through
// SourceWindows.
std::vector<TagLineAt> Scanned(const std::string& text, std::size_t window_size,
                               std::size_t stretches, RunThreads& threads, std::int64_t& lines,
                               WindowShares shares = {}) {
  const auto store = testing::MemoryStore(text);
  SourceWindows windows(*store, threads, text.size(), window_size, 3);
  WindowScanner scanner(stretches, window_size, shares);
  ScanState state;
  std::vector<TagLineAt> found;
  while (!windows.AllRead()) {
    const std::size_t slot = windows.Reserve();
    const std::int64_t lone_before = state.lone_ends;
    const Window window = windows.Read(slot, windows.NextOffset(), state, scanner);
    windows.Publish(slot, window, lone_before);
    for (std::size_t k = 0; k < scanner.Stretches(); ++k)
      for (const TagLine& line : scanner.TagLines(k)) found.push_back(scanner.Base(k).At(line));
  }
  lines = state.lines;
  return found;
}

// Tags, line ends of every kind and lines longer than a window, at every
// position relative to the windows' edges and the stretches within them.
TEST(WindowScanTest, TagLinesAreFoundWhateverTheWindowsAndStretches) {
  std::mt19937 random(99);
  const char* const kPieces[] = {"<item>", "</item>", "\r\n",          "\n",
                                 "\r",     "x",       "item>",         "</",
                                 "<",      "\r\r\n",  "<item></item>", "  "};
  RunThreads threads(4);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int pieces = 1 + static_cast<int>(random() % 60);
    for (int i = 0; i < pieces; ++i) {
      text += kPieces[random() % std::size(kPieces)];
      // Now and then a line longer than any small window.
      if (random() % 20 == 0) text += std::string(random() % 90, 'z');
    }
    std::int64_t expected_lines = 0;
    const std::vector<TagLineAt> expected = ReferenceTagLines(text, expected_lines);
    for (std::size_t window = kHeldBack + 1; window <= 40; window += 3) {
      for (const std::size_t stretches : {std::size_t{1}, std::size_t{3}, std::size_t{8}}) {
        // Stretches of a few bytes, read a byte or a few at a time: every
        // share's end falls inside lines, line ends and tags somewhere.
        for (const WindowShares shares : {WindowShares{1, 1}, WindowShares{2, 3}, WindowShares{}}) {
          SCOPED_TRACE(::testing::PrintToString(text) + " windows of " + std::to_string(window) +
                       ", " + std::to_string(stretches) + " stretches of at least " +
                       std::to_string(shares.smallest) + ", read " + std::to_string(shares.chunk) +
                       " at a time");
          std::int64_t lines = 0;
          ASSERT_EQ(Scanned(text, window, stretches, threads, lines, shares), expected);
          EXPECT_EQ(lines, expected_lines);
        }
      }
    }
  }
}

// A window of megabytes is cut into stretches of whole lines, one a thread:
// the lines found are the same as in one stretch.
TEST(WindowScanTest, LargeWindowsAreSharedOutOverThreads) {
  std::string text;
  for (int i = 0; i < 100'000; ++i) {
    text += "<item>\n  <title>" + std::to_string(i) + "</title>\r\n</item>";
    text += i % 3 ? "\r\n" : "\r";
  }
  std::int64_t expected_lines = 0;
  const std::vector<TagLineAt> expected = ReferenceTagLines(text, expected_lines);
  RunThreads threads(8);
  for (const std::size_t stretches : {std::size_t{1}, std::size_t{32}}) {
    for (const std::size_t chunk : {std::size_t{4093}, std::size_t{256} << 10}) {
      std::int64_t lines = 0;
      EXPECT_EQ(Scanned(text, std::size_t{1} << 20, stretches, threads, lines,
                        WindowShares{std::size_t{64} << 10, chunk}),
                expected);
      EXPECT_EQ(lines, expected_lines);
    }
  }
}

}  // namespace
}  // namespace qarvel
