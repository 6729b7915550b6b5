#include "split/splitting_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "split/part_file_name.h"
#include "split/text_blocks.h"
#include "tests/support/line_list_text.h"
#include "tests/support/memory_feed_files.h"
#include "tests/support/recording_receiver.h"
#include "tests/support/reference_run.h"

namespace qarvel {
namespace {

using Lines = std::vector<std::string>;
using testing::MemoryFeedFiles;
using testing::RecordingReceiver;
using testing::ReferenceResult;
using testing::ReferenceRun;

struct RunRecord {
  RecordingReceiver receiver;
  MemoryFeedFiles files;
  RunResult result;
};

RunSettings Settings(std::int64_t limit, const CodePage& code_page) {
  RunSettings settings;
  settings.line_limit = limit;
  settings.code_page = &code_page;
  settings.path_rules = &kPosixPathRules;
  return settings;
}

void RunOn(RunRecord& r, const std::string& path, std::int64_t limit, const CodePage& code_page) {
  r.result = RunSplitting(path, r.receiver, r.files, Settings(limit, code_page));
}

std::string Join(const Lines& lines, std::string_view end = "\r\n") {
  std::string out;
  for (const std::string& line : lines) out += line + std::string(end);
  return out;
}

Lines PartLines(const MemoryFeedFiles::Saved& part) { return testing::WrittenLines(part.bytes); }

// A feed with `header` lines (the first is "<rss>"), then items of the given
// sizes (each at least 2 lines), then the source's closing lines.
Lines Feed(int header, const std::vector<int>& item_sizes) {
  Lines lines{"<rss>"};
  for (int i = 1; i < header; ++i) lines.push_back("  <h" + std::to_string(i) + "/>");
  int number = 0;
  for (int size : item_sizes) {
    lines.push_back("<item>");
    for (int i = 0; i < size - 2; ++i) lines.push_back("  <p>" + std::to_string(number) + "</p>");
    lines.push_back("</item>");
    ++number;
  }
  lines.push_back(" </channel>");
  lines.push_back("</rss>");
  return lines;
}

TEST(SplittingRunTest, TypicalRunWritesPartsAndCompletesWithTheFolder) {
  RunRecord r;
  const Lines feed = Feed(3, {4, 4, 4});  // 17 lines
  r.files.sources["/in/feed.xml"] = Join(feed);
  RunOn(r, "/in/feed.xml", 12, CodePage());

  ASSERT_EQ(r.files.saved.size(), 2u);
  EXPECT_EQ(r.files.saved[0].path, "/in/feed_1.xml");
  EXPECT_EQ(r.files.saved[0].bytes,
            Join({std::string(kDeclarationLine), "<rss>", "  <h1/>", "  <h2/>", "<item>",
                  "  <p>0</p>", "  <p>0</p>", "</item>", "<item>", "  <p>1</p>", "  <p>1</p>",
                  "</item>", " </channel>", "</rss>"}));
  EXPECT_EQ(r.files.saved[1].path, "/in/feed_2.xml");
  EXPECT_EQ(r.files.saved[1].bytes, Join({"<rss>", "  <h1/>", "  <h2/>", "<item>", "  <p>2</p>",
                                          "  <p>2</p>", "</item>", " </channel>", "</rss>"}));
  EXPECT_EQ(r.result.outcome, RunOutcome::Completed);
  EXPECT_EQ(r.result.folder, "/in/");
  EXPECT_EQ(r.receiver.maxima, (std::vector<std::int64_t>{17}));
  EXPECT_EQ(r.receiver.positions_before_maximum, 0u);
  std::vector<std::int64_t> expected_positions;
  for (std::int64_t p = 2; p <= 17; ++p) expected_positions.push_back(p);
  EXPECT_EQ(r.receiver.positions, expected_positions);
}

TEST(SplittingRunTest, ShortSourceIsNotSplit) {
  RunRecord r;
  r.files.sources["f.xml"] = Join(Lines(4999, "<item></item>"));
  RunOn(r, "f.xml", kLineLimit, CodePage());
  EXPECT_EQ(r.result.outcome, RunOutcome::NotSplit);
  EXPECT_EQ(r.result.folder, "");
  EXPECT_EQ(r.receiver.maxima, (std::vector<std::int64_t>{4999}));
  EXPECT_TRUE(r.receiver.positions.empty());
  EXPECT_TRUE(r.files.saved.empty());
}

TEST(SplittingRunTest, SourceOfTheLimitWithoutItemsGivesOneBarePart) {
  RunRecord r;
  r.files.sources["f.xml"] = Join(Lines(5000, "x"), "\n");
  RunOn(r, "f.xml", kLineLimit, CodePage());
  ASSERT_EQ(r.files.saved.size(), 1u);
  EXPECT_EQ(r.files.saved[0].bytes,
            std::string(kDeclarationLine) + "\r\n </channel>\r\n</rss>\r\n");
  EXPECT_EQ(r.receiver.positions.size(), 4999u);
  EXPECT_EQ(r.receiver.positions.back(), 5000);
}

TEST(SplittingRunTest, EmptySourceCompletesWithoutProgressOrParts) {
  for (std::string bytes : {std::string(), std::string("\0<rss>\r\n", 8)}) {
    RunRecord r;
    r.files.sources["d/e.xml"] = bytes;
    RunOn(r, "d/e.xml", kLineLimit, CodePage());
    EXPECT_EQ(r.result.outcome, RunOutcome::Completed);
    EXPECT_EQ(r.result.folder, "d/");
    EXPECT_TRUE(r.receiver.maxima.empty());
    EXPECT_TRUE(r.receiver.positions.empty());
    EXPECT_TRUE(r.files.saved.empty());
  }
}

TEST(SplittingRunTest, PackingAtTheLimit) {
  // Declaration + 9 header lines + an item of 4980 = 4990 entries; then an item
  // of 10 fits exactly, one of 11 starts part 2.
  for (int second : {10, 11}) {
    RunRecord r;
    r.files.sources["f.xml"] = Join(Feed(9, {4980, second, 30}));
    RunOn(r, "f.xml", kLineLimit, CodePage());
    ASSERT_EQ(r.files.saved.size(), 2u) << second;
    const Lines part1 = PartLines(r.files.saved[0]);
    const Lines part2 = PartLines(r.files.saved[1]);
    EXPECT_EQ(part1.size(), second == 10 ? 5002u : 4992u);
    EXPECT_EQ(part2.size(), second == 10 ? 9u + 30 + 2 : 9u + 11 + 30 + 2);
  }
}

TEST(SplittingRunTest, ItemTooLargeForAnyPartGetsAPartWithTheHeader) {
  RunRecord r;
  r.files.sources["f.xml"] = Join(Feed(2, {3, 20, 3}));
  RunOn(r, "f.xml", 10, CodePage());
  ASSERT_EQ(r.files.saved.size(), 3u);
  EXPECT_EQ(PartLines(r.files.saved[0]).size(), 1u + 2 + 3 + 2);
  EXPECT_EQ(PartLines(r.files.saved[1]).size(), 2u + 20 + 2);
  EXPECT_EQ(PartLines(r.files.saved[2]).size(), 2u + 3 + 2);
  EXPECT_FALSE(r.result.report.first_part_without_item);

  // The first item too large beside the declaration and the header: part 1
  // holds those and the closing lines only, and the account says so.
  RunRecord first;
  first.files.sources["f.xml"] = Join(Feed(2, {20, 3}));
  RunOn(first, "f.xml", 10, CodePage());
  ASSERT_EQ(first.files.saved.size(), 3u);
  EXPECT_EQ(PartLines(first.files.saved[0]).size(), 1u + 2 + 2);
  EXPECT_TRUE(first.result.report.first_part_without_item);
}

// Part file 1: the declaration (40 bytes written), "<rss>" (7) and two-line items
// of 17 bytes each ("<item>", "</item>"), then the closing lines (21).
TEST(SplittingRunTest, ByteCapClosesAPartBeforeAnItemThatWouldPassIt) {
  Lines feed{"<rss>", "<item>", "</item>", "<item>", "</item>", "<item>", "</item>"};
  feed.resize(100, "after the items: in no part file");  // long enough to be split
  const struct {
    std::uint64_t max_bytes;
    std::vector<std::uint64_t> sizes;
  } kCases[] = {
      {0, {40 + 7 + 3 * 17 + 21}},                                  // no cap
      {40 + 7 + 2 * 17 + 21, {40 + 7 + 2 * 17 + 21, 7 + 17 + 21}},  // two items fit exactly
      {40 + 7 + 2 * 17 + 20, {40 + 7 + 17 + 21, 7 + 2 * 17 + 21}},  // one byte less
      {10, {40 + 7 + 21, 7 + 17 + 21, 7 + 17 + 21, 7 + 17 + 21}},   // each item alone
  };
  for (const auto& c : kCases) {
    RunRecord r;
    r.files.sources["f.xml"] = Join(feed);
    const CodePage none;
    RunSettings settings = Settings(100, none);
    settings.max_bytes = c.max_bytes;
    r.result = RunSplitting("f.xml", r.receiver, r.files, settings);
    std::vector<std::uint64_t> sizes;
    for (const auto& part : r.files.saved) sizes.push_back(part.size);
    EXPECT_EQ(sizes, c.sizes) << c.max_bytes;
  }
}

// The line limit (0: none), the item limit and the byte cap, alone and
// together, on one feed of 250 items of 3 to 7 lines (1,256 lines in all):
// the run gives the reference's part files, each limit holds in every part
// (but for a part that one item makes too large), and the parts are as
// stated where that is simple to say.
TEST(SplittingRunTest, LimitsAloneAndTogetherAgreeWithTheLineByLineRun) {
  std::vector<int> sizes;
  for (int i = 0; i < 250; ++i) sizes.push_back(3 + i % 5);
  const std::string feed = Join(Feed(4, sizes));
  const CodePage none;
  const struct {
    const char* label;
    std::int64_t lines;
    std::int64_t items;
    std::uint64_t bytes;
    RunOutcome outcome;
    std::vector<std::int64_t> items_per_part;  // empty: not stated
  } kCases[] = {
      {"fewer lines than the limit: not split", 5000, 0, 0, RunOutcome::NotSplit, {}},
      {"not split under an item limit either", 5000, 100, 0, RunOutcome::NotSplit, {}},
      {"no line limit: one part", 0, 0, 0, RunOutcome::Completed, {250}},
      {"items alone", 0, 100, 0, RunOutcome::Completed, {100, 100, 50}},
      {"one item a part", 0, 1, 0, RunOutcome::Completed, std::vector<std::int64_t>(250, 1)},
      {"lines alone", 60, 0, 0, RunOutcome::Completed, {}},
      {"lines and items, items closing first", 400, 10, 0, RunOutcome::Completed,
       std::vector<std::int64_t>(25, 10)},
      {"lines and items, lines closing first", 60, 30, 0, RunOutcome::Completed, {}},
      {"bytes alone", 0, 0, 2048, RunOutcome::Completed, {}},
      {"items and bytes", 0, 7, 1024, RunOutcome::Completed, {}},
      {"all three", 60, 7, 1024, RunOutcome::Completed, {}},
      {"items larger than the line limit", 8, 3, 0, RunOutcome::Completed, {}},
      {"items larger than the byte cap", 0, 3, 100, RunOutcome::Completed, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    RunSettings settings = Settings(c.lines, none);
    settings.max_items = c.items;
    settings.max_bytes = c.bytes;
    RunRecord r;
    r.files.sources["f.xml"] = feed;
    r.result = RunSplitting("f.xml", r.receiver, r.files, settings);
    const ReferenceResult expected = ReferenceRun("f.xml", feed, settings);
    ASSERT_EQ(r.result.outcome, c.outcome);
    ASSERT_EQ(expected.result.outcome, c.outcome);
    EXPECT_EQ(r.files.saved, expected.saved);
    EXPECT_EQ(testing::AccountDifference(r.result, expected), "");
    EXPECT_EQ(testing::PartsToldDifference(r.receiver.parts, expected), "");
    if (!c.items_per_part.empty()) {
      EXPECT_EQ(expected.part_items, c.items_per_part);
    }
    std::int64_t items = 0;
    for (std::size_t i = 0; i < r.receiver.parts.size(); ++i) {
      const PartSummary& part = r.receiver.parts[i];
      items += part.items;
      if (c.items != 0) {
        EXPECT_LE(part.items, c.items) << part.path;
      }
      // Over a limit only with one item, which is then too large alone.
      const bool over =
          (c.lines != 0 && part.lines > c.lines + 2) || (c.bytes != 0 && part.bytes > c.bytes);
      if (over) {
        EXPECT_EQ(part.items, i == 0 ? 0 : 1) << part.path;
      }
    }
    if (c.outcome == RunOutcome::Completed) {
      EXPECT_EQ(items, 250);
    }
  }
}

// Part file 1 carries the source's own declaration alone when asked, and
// only when line 0 is one; the parts after it begin with line 0 as always.
TEST(SplittingRunTest, OneDeclarationPutsTheSourcesOwnFirst) {
  const std::string fixed(kDeclarationLine);
  const struct {
    std::string line0;
    bool one_declaration;
    std::string part1_start;  // its first lines, CR LF after each
  } kCases[] = {
      {"<?xml version=\"1.0\"?>", false, fixed + "\r\n<?xml version=\"1.0\"?>\r\n<rss>\r\n"},
      {"<?xml version=\"1.0\"?>", true, "<?xml version=\"1.0\"?>\r\n<rss>\r\n"},
      {"\xEF\xBB\xBF<?xml version=\"1.0\"?>", true,
       "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<rss>\r\n"},
      {"<?xml", true, "<?xml\r\n<rss>\r\n"},
      {"<rss-header>", true, fixed + "\r\n<rss-header>\r\n<rss>\r\n"},
      {"<?xml-stylesheet href=\"a.xsl\"?>", true,
       fixed + "\r\n<?xml-stylesheet href=\"a.xsl\"?>\r\n<rss>\r\n"},
  };
  const CodePage none;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line0);
    const std::string feed = c.line0 + "\n<rss>\n<item>\n1\n</item>\n<item>\n2\n</item>\n</rss>\n";
    RunSettings settings = Settings(6, none);
    settings.one_declaration = c.one_declaration;
    RunRecord r;
    r.files.sources["f.xml"] = feed;
    r.result = RunSplitting("f.xml", r.receiver, r.files, settings);
    ASSERT_EQ(r.files.saved.size(), 2u);
    EXPECT_EQ(r.files.saved[0].bytes.substr(0, c.part1_start.size()), c.part1_start);
    EXPECT_EQ(r.files.saved[1].bytes.substr(0, c.line0.size() + 2), c.line0 + "\r\n");
    EXPECT_EQ(r.files.saved, ReferenceRun("f.xml", feed, settings).saved);
  }
  // A source with no item has no header: part 1 keeps the fixed declaration.
  RunSettings settings = Settings(2, none);
  settings.one_declaration = true;
  RunRecord r;
  r.files.sources["f.xml"] = "<?xml version=\"1.0\"?>\n<rss>\n</rss>\n";
  r.result = RunSplitting("f.xml", r.receiver, r.files, settings);
  ASSERT_EQ(r.files.saved.size(), 1u);
  EXPECT_EQ(r.files.saved[0].bytes, fixed + "\r\n </channel>\r\n</rss>\r\n");
}

// In an output folder the part files take the names they have beside the
// source, after the folder and a separator where it has none at its end;
// the folder to open is that folder.
TEST(SplittingRunTest, AnOutputFolderTakesThePartsUnderTheirNames) {
  const CodePage gbk = CodePage::Gbk();
  const struct {
    std::string source;
    std::string folder;
    const PathRules* rules;
    std::string part2;
  } kCases[] = {
      {"/in/feed.xml", "/out", &kPosixPathRules, "/out/feed_2.xml"},
      {"/in/feed.xml", "/out/", &kPosixPathRules, "/out/feed_2.xml"},
      {"feed.v2.rss", "o", &kPosixPathRules, "o/feed.v2_2.xml"},
      {"/in/feed", ".", &kPosixPathRules, "./feed_2.xml"},
      {"D:\\in\\feed.xml", "E:\\out", &kWindowsPathRules, "E:\\out\\feed_2.xml"},
      {"D:\\in\\feed.xml", "E:\\out\\", &kWindowsPathRules, "E:\\out\\feed_2.xml"},
      {"D:\\in\\feed.xml", "E:", &kWindowsPathRules, "E:feed_2.xml"},
      {"D:\\in\\feed.xml", "E:/out/", &kWindowsPathRules, "E:/out/feed_2.xml"},
      // A folder ending in 淺 (0x9C 0x5C) does not end with a separator.
      {"D:\\in\\feed.xml", "E:\\\x9C\x5C", &kWindowsPathRules, "E:\\\x9C\x5C\\feed_2.xml"},
      {"D:\\\x9C\x5C.xml", "E:\\o", &kWindowsPathRules, "E:\\o\\\x9C\x5C_2.xml"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.source + " in " + c.folder);
    RunSettings settings = Settings(6, gbk);
    settings.path_rules = c.rules;
    settings.output_folder = c.folder;
    EXPECT_EQ(RunPartFileName(c.source, 2, settings), c.part2);
    RunRecord r;
    r.files.sources[c.source] = Join(Feed(2, {3, 3, 3}));
    r.result = RunSplitting(c.source, r.receiver, r.files, settings);
    ASSERT_EQ(r.files.saved.size(), 3u);
    EXPECT_EQ(r.files.saved[1].path, c.part2);
    EXPECT_EQ(r.receiver.written[1], c.part2);
    EXPECT_EQ(r.result.folder, c.folder);
    settings.output_folder.clear();
    EXPECT_EQ(RunPartFileName(c.source, 2, settings), PartFileName(c.source, 2, gbk, *c.rules));
  }
}

TEST(SplittingRunTest, TagsOutOfOrderStopWithTheProblemMessage) {
  const struct {
    Lines body;  // after line 0
    std::size_t positions;
    std::size_t parts;
  } kCases[] = {
      {{"x", "<item></item>", "x"}, 2, 0},                 // both tags on one line
      {{"</item>", "x", "<item>", "</item>"}, 3, 0},       // stray end, then a start
      {{"<item>", "</item><item>", "</item>"}, 2, 0},      // end and next start on one line
      {{"<item>", "</item>", "</item>", "<item>"}, 4, 1},  // stray end after an item
  };
  for (const auto& c : kCases) {
    Lines lines{"<rss>"};
    lines.insert(lines.end(), c.body.begin(), c.body.end());
    RunRecord r;
    r.files.sources["f.xml"] = Join(lines);
    RunOn(r, "f.xml", 2, CodePage());
    EXPECT_EQ(r.result.outcome, RunOutcome::Problem);
    EXPECT_EQ(r.result.folder, "");
    // Only a line that holds both tags opens and closes an item at once.
    EXPECT_EQ(r.result.report.order_broken_on_one_line,
              c.body[c.positions - 1].find("<item>") != std::string::npos &&
                  c.body[c.positions - 1].find("</item>") != std::string::npos);
    EXPECT_EQ(r.receiver.positions.size(), c.positions);
    EXPECT_EQ(r.files.saved.size(), c.parts);
  }
}

TEST(SplittingRunTest, DroppedLinesAndReopenedItems) {
  RunRecord r;
  r.files.sources["f.xml"] = Join({"<rss><item></item>", "head", "<item>", "lost", "<item>", "kept",
                                   "</item>", "between", "<item>", "never closed"});
  RunOn(r, "f.xml", 10, CodePage());
  ASSERT_EQ(r.files.saved.size(), 1u);
  EXPECT_EQ(r.files.saved[0].bytes,
            Join({std::string(kDeclarationLine), "<rss><item></item>", "head", "<item>", "kept",
                  "</item>", " </channel>", "</rss>"}));
}

// UTF-8 text read under code page 936: the three bytes of 中 (E4 B8 AD) all
// lie in the lead-byte range, yet "<" is never a second byte, so the tags
// after them count and no item is lost.
TEST(SplittingRunTest, TagsAfterDoubleByteLookingTextCount) {
  const Lines lines{"<rss>",
                    "<item>",
                    "  <title>\xE4\xB8\xAD</item>",
                    "\xE4\xB8\xAD<item>",
                    "x\xE4\xB8\xAD</item>",
                    "end"};
  for (const CodePage& code_page : {CodePage::Gbk(), CodePage()}) {
    RunRecord r;
    r.files.sources["f.xml"] = Join(lines);
    RunOn(r, "f.xml", 6, code_page);
    ASSERT_EQ(r.files.saved.size(), 1u);
    EXPECT_EQ(PartLines(r.files.saved[0]),
              (Lines{std::string(kDeclarationLine), "<rss>", lines[1], lines[2], lines[3], lines[4],
                     " </channel>", "</rss>"}));
  }
}

TEST(SplittingRunTest, FailuresPassThroughAndKeepEarlierParts) {
  RunRecord r;
  r.files.sources["f.xml"] = Join(Feed(2, {3, 3, 3}));
  r.files.fail_on_save = 2;
  // On one thread the failure comes where the part file is due: at the item
  // that does not fit beside the others.
  const CodePage none;
  RunSettings settings = Settings(6, none);
  settings.threads = 1;
  EXPECT_THROW(RunSplitting("f.xml", r.receiver, r.files, settings), EFCreateError);
  EXPECT_EQ(r.files.saved.size(), 1u);
  EXPECT_EQ(r.receiver.maxima, (std::vector<std::int64_t>{13}));
  EXPECT_EQ(r.receiver.positions.back(), 11);

  RunRecord missing;
  EXPECT_THROW(RunOn(missing, "nowhere.xml", 6, CodePage()), EFOpenError);
  EXPECT_TRUE(missing.receiver.maxima.empty());
  EXPECT_TRUE(missing.receiver.positions.empty());
}

// Random feeds built from lines that matter to the scan: tags alone, together,
// inside text, after lead bytes, across every kind of line end.
std::string RandomFeed(std::mt19937& random, int lines, std::string_view first = "<rss>") {
  static const char* const kLines[] = {
      "<item>",
      "</item>",
      "  <title>t</title>",
      "x",
      "",
      "<item>a",
      "b</item>",
      "\x81<item>",
      "\x81\x81<item>",
      "<ITEM>",
      "<item >",
      "</subitem>",
      "item>",
      "\x9C</item>",
      "<item></item>",
      " </channel>",
      "</rss>",
      "\t",
      "\xE4\xB8\xAD</item>",
  };
  static const char* const kEnds[] = {"\r\n", "\n", "\r", "\r\n", "\r\n"};
  std::uniform_int_distribution<std::size_t> line(0, std::size(kLines) - 1);
  std::uniform_int_distribution<std::size_t> end(0, std::size(kEnds) - 1);
  std::uniform_int_distribution<int> weight(0, 9);
  std::string feed = std::string(first) + "\r\n";
  for (int i = 0; i < lines; ++i) {
    // Mostly well-formed items so that runs get far enough to pack.
    const int w = weight(random);
    if (w < 6) {
      feed += std::string("<item>") + kEnds[end(random)];
      for (int k = weight(random); k > 0; --k) feed += std::string("  <p/>") + kEnds[end(random)];
      feed += std::string("</item>") + kEnds[end(random)];
    } else {
      feed += std::string(kLines[line(random)]) + kEnds[end(random)];
    }
  }
  if (weight(random) < 5) feed += "</rss>";  // sometimes no final line end
  return feed;
}

// First lines that are an XML declaration and some that only look like one,
// for part file 1 with the source's declaration alone.
constexpr std::string_view kFirstLines[] = {
    "<rss>",
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
    "\xEF\xBB\xBF<?xml version=\"1.0\"?>",
    "<?xml\tversion='1.0'?>",
    "<?xml",
    "<?xml-stylesheet href=\"s.xsl\"?>",
    " <?xml version=\"1.0\"?>",
    "\xEF\xBB\xBF<rss>",
};

TEST(SplittingRunTest, AgreesWithTheLineByLineRunOnRandomFeeds) {
  for (const unsigned threads : {1u, 2u, 8u, 64u}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    std::mt19937 random(2026);
    std::uniform_int_distribution<int> lines(0, 60);
    std::uniform_int_distribution<int> limit(1, 40);
    std::uniform_int_distribution<std::size_t> first(0, std::size(kFirstLines) - 1);
    // Sixty-four threads, more than this machine has, for fewer feeds: each
    // run starts and ends all of them.
    const int rounds = threads > 8 ? 300 : 2000;
    for (int round = 0; round < rounds; ++round) {
      // Now and then a feed long enough for many windows of the default size.
      const std::string feed = RandomFeed(random, round % 50 == 0 ? 3000 : lines(random),
                                          round % 4 == 1 ? kFirstLines[first(random)] : "<rss>");
      // Now and then no line limit, which splits every source with lines.
      const std::int64_t line_limit = round % 7 == 3 ? 0 : limit(random);
      const CodePage code_page = round % 2 ? CodePage::Gbk() : CodePage();
      RunSettings settings = Settings(line_limit, code_page);
      settings.threads = threads;
      // Mostly windows and blocks of a few bytes, so that tags, lines, items
      // and CR LFs fall across their edges everywhere.
      if (round % 3 != 0) {
        settings.window_size = kHeldBack + 1 + random() % 64;
        settings.read_block = kHeldBack + 1 + random() % 32;
      }
      // Every other run under a byte cap too, mostly one that closes parts;
      // some under an item limit, beside the other limits or alone.
      if (round % 4 >= 2) settings.max_bytes = 40 + random() % 400;
      if (round % 5 <= 1) settings.max_items = 1 + random() % 4;
      settings.one_declaration = round % 8 < 4;
      if (round % 6 == 5) settings.output_folder = round % 12 == 5 ? "/out" : "o/";
      RunRecord r;
      r.files.sources["/a/feed.xml"] = feed;
      r.result = RunSplitting("/a/feed.xml", r.receiver, r.files, settings);
      const ReferenceResult expected = ReferenceRun("/a/feed.xml", feed, settings);
      ASSERT_EQ(r.result.outcome, expected.result.outcome) << ::testing::PrintToString(feed);
      ASSERT_EQ(r.result.folder, expected.result.folder);
      ASSERT_EQ(r.receiver.maxima, expected.maxima) << ::testing::PrintToString(feed);
      ASSERT_EQ(r.receiver.positions, expected.positions) << ::testing::PrintToString(feed);
      ASSERT_EQ(r.files.saved, expected.saved) << ::testing::PrintToString(feed);
      ASSERT_EQ(testing::AccountDifference(r.result, expected), "")
          << ::testing::PrintToString(feed) << " limit " << line_limit;
      ASSERT_EQ(testing::PartsToldDifference(r.receiver.parts, expected), "")
          << ::testing::PrintToString(feed);
    }
  }
}

// A header of more than a megabyte is not kept in memory but read again for
// every part file; a small one is kept. Both come out the same.
TEST(SplittingRunTest, HeadersLargeAndSmallAreRepeatedInEveryPart) {
  for (const int header_lines : {3, 20'000}) {
    SCOPED_TRACE(header_lines);
    Lines lines{"<rss>"};
    for (int i = 1; i < header_lines; ++i) lines.push_back(std::string(60, 'h'));
    for (int i = 0; i < 30; ++i) {
      lines.push_back("<item>");
      lines.push_back("  <p>" + std::to_string(i) + "</p>");
      lines.push_back("</item>");
    }
    const std::string feed = Join(lines, "\n");
    const CodePage none;
    RunSettings settings = Settings(header_lines + 10, none);
    RunRecord r;
    r.files.sources["f.xml"] = feed;
    r.result = RunSplitting("f.xml", r.receiver, r.files, settings);
    const ReferenceResult expected = ReferenceRun("f.xml", feed, settings);
    EXPECT_EQ(r.files.saved.size(), 10u);  // three items a part
    EXPECT_EQ(r.files.saved, expected.saved);
    EXPECT_EQ(r.receiver.positions, expected.positions);
  }
}

// A part file that fails while the writers are busy with the ones after it:
// the run ends, the parts before it are in place and none after it.
TEST(SplittingRunTest, AFailingPartFileLeavesExactlyThePartsBeforeIt) {
  std::vector<int> sizes(20'000, 3);
  const std::string feed = Join(Feed(2, sizes));
  const CodePage none;  // outlives every run: the settings refer to it
  for (const unsigned threads : {1u, 2u, 8u}) {
    for (const int failing : {1, 2, 50}) {
      SCOPED_TRACE(std::to_string(threads) + " threads, part " + std::to_string(failing));
      RunRecord r;
      r.files.sources["f.xml"] = feed;
      r.files.fail_on_save = failing;
      RunSettings settings = Settings(300, none);
      settings.threads = threads;
      settings.window_size = 4096;
      EXPECT_THROW(r.result = RunSplitting("f.xml", r.receiver, r.files, settings), EFCreateError);
      std::vector<std::string> names;
      for (const auto& part : r.files.saved) names.push_back(part.path);
      std::vector<std::string> expected;
      for (int number = 1; number < failing; ++number)
        expected.push_back(PartFileName("f.xml", number, none, kPosixPathRules));
      EXPECT_EQ(names, expected);
      EXPECT_EQ(r.receiver.written, expected);
      // The run got at least to the item that did not fit into the failing
      // part, perhaps further: the writers fail on threads of their own.
      ASSERT_FALSE(r.receiver.positions.empty());
      EXPECT_GE(r.receiver.positions.back(), 5 + 297 * failing);
    }
  }
}

// A stop request lets the part files in flight finish and starts no other:
// the parts in place are 1 to some M, whole, and the receiver heard of each.
TEST(SplittingRunTest, AStopLeavesWholePartsOneToM) {
  std::vector<int> sizes(20'000, 3);
  const std::string feed = Join(Feed(2, sizes));
  const CodePage none;
  for (const unsigned threads : {1u, 8u}) {
    RunRecord r;
    r.files.sources["f.xml"] = feed;
    r.receiver.stop_after_positions = 30'000;
    RunSettings settings = Settings(300, none);
    settings.threads = threads;
    settings.window_size = 4096;
    r.result = RunSplitting("f.xml", r.receiver, r.files, settings);
    EXPECT_EQ(r.result.outcome, RunOutcome::Stopped);
    const ReferenceResult whole = ReferenceRun("f.xml", feed, settings);
    ASSERT_GT(r.files.saved.size(), 0u);
    ASSERT_LT(r.files.saved.size(), whole.saved.size());
    EXPECT_EQ(r.files.saved, std::vector<MemoryFeedFiles::Saved>(
                                 whole.saved.begin(), whole.saved.begin() + r.files.saved.size()));
    EXPECT_EQ(r.result.parts_written, static_cast<std::int64_t>(r.files.saved.size()));
    EXPECT_EQ(r.receiver.written.size(), r.files.saved.size());
  }
}

// A receiver that throws when it hears of a part file ends the run with its
// own exception and leaves part files 1 to m on disk, each whole: nothing is
// begun after the throw, only the parts already begun are finished, and the
// receiver still hears of each of them.
TEST(SplittingRunTest, AReceiverThatThrowsForAPartEndsTheRunWithWholeParts) {
  struct Refusal {};
  const std::string feed = Join(Feed(2, std::vector<int>(20'000, 3)));
  const CodePage none;
  for (const unsigned threads : {1u, 2u, 8u}) {
    SCOPED_TRACE(threads);
    struct ThrowsAtPart final : RunReceiver {
      void ProgressMaximum(std::int64_t) override {}
      void ProgressPosition(std::int64_t) override {}
      void PartWritten(const PartSummary& part) override {
        ++heard;
        if (part.number == 5) throw Refusal{};
      }
      int heard = 0;
    } receiver;
    MemoryFeedFiles files;
    files.sources["f.xml"] = feed;
    RunSettings settings = Settings(300, none);
    settings.threads = threads;
    settings.window_size = 4096;
    EXPECT_THROW(RunSplitting("f.xml", receiver, files, settings), Refusal);
    const ReferenceResult whole = ReferenceRun("f.xml", feed, settings);
    const std::size_t placed = files.saved.size();
    EXPECT_GE(placed, 5u);
    EXPECT_EQ(static_cast<std::size_t>(receiver.heard), placed);
    EXPECT_LT(placed, whole.saved.size());
    EXPECT_EQ(files.saved, std::vector<MemoryFeedFiles::Saved>(whole.saved.begin(),
                                                               whole.saved.begin() + placed));
  }
}

// Part files written only once the test lets them: each begun one waits, but
// for the first few when `gated` is off.
class GatedFiles final : public FeedFiles {
 public:
  std::shared_ptr<const TextStore> OpenSource(const std::string& path) override {
    return files.OpenSource(path);
  }
  std::unique_ptr<PartFile> CreatePart(const std::string& path) override {
    std::unique_lock lock(mutex);
    ++begun;
    if (!changed.wait_for(lock, std::chrono::seconds(30), [&] { return open; })) timed_out = true;
    lock.unlock();
    return files.CreatePart(path);
  }
  bool Exists(const std::string& path) override { return files.Exists(path); }
  bool IsFolder(const std::string& path) override { return files.IsFolder(path); }
  void Open() {
    std::lock_guard lock(mutex);
    open = true;
    changed.notify_all();
  }

  MemoryFeedFiles files;
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  int begun = 0;
  bool timed_out = false;
};

// A stop lets the part files being written finish and starts none of those
// queued behind them: the parts on disk are 1 to m, each whole, and m is at
// most the number begun when the stop came. The writers are held until then,
// so that many parts wait in the queue: each thread holds at most one part
// then, taken from the queue but perhaps not yet begun where the test sees
// it, and none may take another after the stop.
TEST(SplittingRunTest, AStopFinishesThePartsBegunAndNoOther) {
  const std::string feed = Join(Feed(1, std::vector<int>(400, 3)));
  const CodePage none;
  for (const unsigned threads : {1u, 2u, 8u}) {
    SCOPED_TRACE(threads);
    GatedFiles files;
    files.files.sources["f.xml"] = feed;
    // On one thread every part file is written where it is due.
    if (threads == 1) files.Open();
    struct StopAt final : RunReceiver {
      explicit StopAt(GatedFiles& files) : files(files) {}
      void ProgressMaximum(std::int64_t) override {}
      void ProgressPosition(std::int64_t position) override { last = position; }
      bool StopRequested() override {
        if (last < 200) return false;
        if (begun_at_stop < 0) {
          std::lock_guard lock(files.mutex);
          begun_at_stop = files.begun;
        }
        return true;
      }
      // The run waits for the parts begun, once it has stopped.
      void Waiting() override {
        if (begun_at_stop >= 0) files.Open();
      }
      GatedFiles& files;
      std::int64_t last = 0;
      int begun_at_stop = -1;
    } receiver(files);
    RunSettings settings = Settings(10, none);
    settings.threads = threads;
    const RunResult result = RunSplitting("f.xml", receiver, files, settings);
    EXPECT_EQ(result.outcome, RunOutcome::Stopped);
    EXPECT_FALSE(files.timed_out);
    const ReferenceResult whole = ReferenceRun("f.xml", feed, settings);
    const std::size_t placed = files.files.saved.size();
    EXPECT_GE(receiver.begun_at_stop, 0);
    if (threads == 1) {
      EXPECT_LE(placed, static_cast<std::size_t>(receiver.begun_at_stop));
    } else {
      EXPECT_LE(placed, static_cast<std::size_t>(files.begun));
      EXPECT_LE(files.begun, static_cast<int>(threads));
    }
    EXPECT_EQ(files.files.saved, std::vector<MemoryFeedFiles::Saved>(whole.saved.begin(),
                                                                     whole.saved.begin() + placed));
    EXPECT_EQ(result.parts_written, static_cast<std::int64_t>(placed));
  }
}

}  // namespace
}  // namespace qarvel
