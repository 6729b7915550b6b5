#include "split/splitting_run.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "split/part_file_name.h"

namespace qarvel {
namespace {

using Lines = std::vector<std::string>;

// An in-memory stand-in for the file operations.
class FakeFiles final : public FeedFiles {
 public:
  std::map<std::string, std::string> sources;
  std::vector<std::pair<std::string, std::string>> saved;  // path, written bytes
  int fail_on_save = 0;                                    // 1-based; 0 never

  LineList LoadSourceLines(const std::string& path) override {
    auto it = sources.find(path);
    if (it == sources.end()) throw EFOpenError("Cannot open file \"" + path + "\". missing");
    return LineList::FromBytes(it->second);
  }
  void SavePartFile(const LineList& lines, const std::string& path) override {
    if (static_cast<int>(saved.size()) + 1 == fail_on_save) throw EFCreateError("no room");
    std::string bytes(lines.WrittenSize(), '\0');
    lines.WriteTo(bytes.data());
    saved.emplace_back(path, bytes);
  }
};

// Everything a run delivered, in order.
struct Recorder final : RunReceiver {
  std::vector<std::string> events;  // "max N", "message M", "folder F"
  std::vector<std::int64_t> positions;
  std::size_t events_before_first_position = 0;

  void ProgressMaximum(std::int64_t maximum) override {
    events.push_back("max " + std::to_string(maximum));
  }
  void ProgressPosition(std::int64_t position) override {
    if (positions.empty()) events_before_first_position = events.size();
    positions.push_back(position);
  }
  void Message(std::string_view text) override { events.push_back("message " + std::string(text)); }
  void FolderToOpen(std::string_view folder) override {
    events.push_back("folder " + std::string(folder));
  }
};

// The run as a plain loop over a vector of lines, step by step in the order
// the tool describes it; the real run, which jumps from tag to tag over one
// text, must give exactly the same outputs and files.
struct ReferenceResult {
  std::vector<std::string> events;
  std::vector<std::int64_t> positions;
  std::vector<std::pair<std::string, std::string>> saved;
};

bool HoldsTag(const std::string& line, std::string_view tag, const CodePage& code_page) {
  for (std::size_t at = line.find(tag); at != std::string::npos; at = line.find(tag, at + 1)) {
    if (!IsSecondByte(line, at, code_page)) return true;
  }
  return false;
}

std::string WriteLines(const Lines& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

ReferenceResult ReferenceRun(const std::string& path, const std::string& bytes, std::int64_t limit,
                             const CodePage& code_page) {
  ReferenceResult result;
  const Lines source = LineList::FromBytes(bytes).Entries();
  const auto n = static_cast<std::int64_t>(source.size());
  Lines pending, item, header;
  std::int64_t part = 1;
  auto save = [&](const Lines& lines) {
    result.saved.emplace_back(PartFileName(path, part, code_page, kPosixPathRules),
                              WriteLines(lines));
  };
  if (n > 0) {
    result.events.push_back("max " + std::to_string(n));
    if (n < limit) {
      result.events.push_back("message " + std::string(kNoSplitMessage));
      return result;
    }
    std::int64_t start = 0, end = 0;
    pending.emplace_back(kDeclarationLine);
    for (std::int64_t i = 1; i < n; ++i) {
      if (HoldsTag(source[i], kItemStartTag, code_page)) {
        start = i;
        if (header.empty()) {
          header.assign(source.begin(), source.begin() + i);
          pending.insert(pending.end(), header.begin(), header.end());
        }
      }
      if (HoldsTag(source[i], kItemEndTag, code_page)) end = i;
      result.positions.push_back(i + 1);
      if (start == 0 || end == 0) continue;
      if (start >= end) {
        result.events.push_back("message " + std::string(kProblemMessage));
        return result;
      }
      item.assign(source.begin() + start, source.begin() + end + 1);
      start = end = 0;
      if (static_cast<std::int64_t>(pending.size() + item.size()) <= limit) {
        pending.insert(pending.end(), item.begin(), item.end());
      } else {
        pending.emplace_back(kClosingEntry);
        save(pending);
        ++part;
        pending = header;
        pending.insert(pending.end(), item.begin(), item.end());
      }
      item.clear();
    }
    pending.emplace_back(kClosingEntry);
    save(pending);
  }
  result.events.push_back("message " + std::string(kCompletionMessage));
  result.events.push_back("folder " + FolderOfSource(path, code_page, kPosixPathRules));
  return result;
}

struct RunResult {
  Recorder recorder;
  FakeFiles files;
};

void RunOn(RunResult& result, const std::string& path, std::int64_t limit,
           const CodePage& code_page) {
  RunSettings settings;
  settings.line_limit = limit;
  settings.code_page = &code_page;
  settings.path_rules = &kPosixPathRules;
  RunSplitting(path, result.recorder, result.files, settings);
}

std::string Join(const Lines& lines, std::string_view end = "\r\n") {
  std::string out;
  for (const std::string& line : lines) out += line + std::string(end);
  return out;
}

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

TEST(SplittingRunTest, TypicalRunWritesPartsThenMessageThenFolder) {
  RunResult r;
  const Lines feed = Feed(3, {4, 4, 4});  // 17 lines
  r.files.sources["/in/feed.xml"] = Join(feed);
  RunOn(r, "/in/feed.xml", 12, CodePage());

  ASSERT_EQ(r.files.saved.size(), 2u);
  EXPECT_EQ(r.files.saved[0].first, "/in/feed_1.xml");
  EXPECT_EQ(r.files.saved[0].second,
            Join({std::string(kDeclarationLine), "<rss>", "  <h1/>", "  <h2/>", "<item>",
                  "  <p>0</p>", "  <p>0</p>", "</item>", "<item>", "  <p>1</p>", "  <p>1</p>",
                  "</item>", " </channel>", "</rss>"}));
  EXPECT_EQ(r.files.saved[1].first, "/in/feed_2.xml");
  EXPECT_EQ(r.files.saved[1].second, Join({"<rss>", "  <h1/>", "  <h2/>", "<item>", "  <p>2</p>",
                                           "  <p>2</p>", "</item>", " </channel>", "</rss>"}));
  EXPECT_EQ(r.recorder.events,
            (std::vector<std::string>{"max 17", "message " + std::string(kCompletionMessage),
                                      "folder /in/"}));
  EXPECT_EQ(r.recorder.events_before_first_position, 1u);
  std::vector<std::int64_t> expected_positions;
  for (std::int64_t p = 2; p <= 17; ++p) expected_positions.push_back(p);
  EXPECT_EQ(r.recorder.positions, expected_positions);
}

TEST(SplittingRunTest, ShortSourceIsNotSplit) {
  RunResult r;
  r.files.sources["f.xml"] = Join(Lines(4999, "<item></item>"));
  RunOn(r, "f.xml", kLineLimit, CodePage());
  EXPECT_EQ(r.recorder.events,
            (std::vector<std::string>{"max 4999", "message " + std::string(kNoSplitMessage)}));
  EXPECT_TRUE(r.recorder.positions.empty());
  EXPECT_TRUE(r.files.saved.empty());
}

TEST(SplittingRunTest, SourceOfTheLimitWithoutItemsGivesOneBarePart) {
  RunResult r;
  r.files.sources["f.xml"] = Join(Lines(5000, "x"), "\n");
  RunOn(r, "f.xml", kLineLimit, CodePage());
  ASSERT_EQ(r.files.saved.size(), 1u);
  EXPECT_EQ(r.files.saved[0].second,
            std::string(kDeclarationLine) + "\r\n </channel>\r\n</rss>\r\n");
  EXPECT_EQ(r.recorder.positions.size(), 4999u);
  EXPECT_EQ(r.recorder.positions.back(), 5000);
}

TEST(SplittingRunTest, EmptySourceCompletesWithoutProgressOrParts) {
  for (std::string bytes : {std::string(), std::string("\0<rss>\r\n", 8)}) {
    RunResult r;
    r.files.sources["d/e.xml"] = bytes;
    RunOn(r, "d/e.xml", kLineLimit, CodePage());
    EXPECT_EQ(r.recorder.events, (std::vector<std::string>{
                                     "message " + std::string(kCompletionMessage), "folder d/"}));
    EXPECT_TRUE(r.recorder.positions.empty());
    EXPECT_TRUE(r.files.saved.empty());
  }
}

TEST(SplittingRunTest, PackingAtTheLimit) {
  // Declaration + 9 header lines + an item of 4980 = 4990 entries; then an item
  // of 10 fits exactly, one of 11 starts part 2.
  for (int second : {10, 11}) {
    RunResult r;
    r.files.sources["f.xml"] = Join(Feed(9, {4980, second, 30}));
    RunOn(r, "f.xml", kLineLimit, CodePage());
    ASSERT_EQ(r.files.saved.size(), 2u) << second;
    const Lines part1 = LineList::FromBytes(r.files.saved[0].second).Entries();
    const Lines part2 = LineList::FromBytes(r.files.saved[1].second).Entries();
    EXPECT_EQ(part1.size(), second == 10 ? 5002u : 4992u);
    EXPECT_EQ(part2.size(), second == 10 ? 9u + 30 + 2 : 9u + 11 + 30 + 2);
  }
}

TEST(SplittingRunTest, ItemTooLargeForAnyPartGetsAPartWithTheHeader) {
  RunResult r;
  r.files.sources["f.xml"] = Join(Feed(2, {3, 20, 3}));
  RunOn(r, "f.xml", 10, CodePage());
  ASSERT_EQ(r.files.saved.size(), 3u);
  EXPECT_EQ(LineList::FromBytes(r.files.saved[0].second).size(), 1 + 2 + 3 + 2);
  EXPECT_EQ(LineList::FromBytes(r.files.saved[1].second).size(), 2 + 20 + 2);
  EXPECT_EQ(LineList::FromBytes(r.files.saved[2].second).size(), 2 + 3 + 2);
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
    RunResult r;
    r.files.sources["f.xml"] = Join(lines);
    RunOn(r, "f.xml", 2, CodePage());
    EXPECT_EQ(r.recorder.events.back(), "message " + std::string(kProblemMessage));
    EXPECT_EQ(r.recorder.positions.size(), c.positions);
    EXPECT_EQ(r.files.saved.size(), c.parts);
  }
}

TEST(SplittingRunTest, DroppedLinesAndReopenedItems) {
  RunResult r;
  r.files.sources["f.xml"] = Join({"<rss><item></item>", "head", "<item>", "lost", "<item>", "kept",
                                   "</item>", "between", "<item>", "never closed"});
  RunOn(r, "f.xml", 10, CodePage());
  ASSERT_EQ(r.files.saved.size(), 1u);
  EXPECT_EQ(r.files.saved[0].second,
            Join({std::string(kDeclarationLine), "<rss><item></item>", "head", "<item>", "kept",
                  "</item>", " </channel>", "</rss>"}));
}

TEST(SplittingRunTest, TagAfterAnOddRunOfLeadBytesDoesNotCount) {
  const Lines lines{"<rss>", "\xE4\xB8\xAD<item>", "a\xE4\xB8<item>", "x", "</item>", "end"};
  for (const CodePage& code_page : {CodePage::Gbk(), CodePage()}) {
    RunResult r;
    r.files.sources["f.xml"] = Join(lines);
    RunOn(r, "f.xml", 6, code_page);
    ASSERT_EQ(r.files.saved.size(), 1u);
    const Lines part = LineList::FromBytes(r.files.saved[0].second).Entries();
    // Under 936 the item opens on line 2; without double-byte characters on line 1.
    EXPECT_EQ(part.size(), code_page.IsDoubleByte() ? 1u + 2 + 3 + 2 : 1u + 1 + 3 + 2);
  }
}

TEST(SplittingRunTest, FailuresPassThroughAndKeepEarlierParts) {
  RunResult r;
  r.files.sources["f.xml"] = Join(Feed(2, {3, 3, 3}));
  r.files.fail_on_save = 2;
  EXPECT_THROW(RunOn(r, "f.xml", 6, CodePage()), EFCreateError);
  EXPECT_EQ(r.files.saved.size(), 1u);
  EXPECT_EQ(r.recorder.events, (std::vector<std::string>{"max 13"}));
  EXPECT_EQ(r.recorder.positions.back(), 11);

  RunResult missing;
  EXPECT_THROW(RunOn(missing, "nowhere.xml", 6, CodePage()), EFOpenError);
  EXPECT_TRUE(missing.recorder.events.empty());
  EXPECT_TRUE(missing.recorder.positions.empty());
}

// Random feeds built from lines that matter to the scan: tags alone, together,
// inside text, after lead bytes, across every kind of line end.
std::string RandomFeed(std::mt19937& random, int lines) {
  static const char* const kLines[] = {
      "<item>",   "</item>",     "  <title>t</title>", "x",      "",        "<item>a",
      "b</item>", "\x81<item>",  "\x81\x81<item>",     "<ITEM>", "<item >", "</subitem>",
      "item>",    "\x9C</item>", "<item></item>",
  };
  static const char* const kEnds[] = {"\r\n", "\n", "\r", "\r\n", "\r\n"};
  std::uniform_int_distribution<std::size_t> line(0, std::size(kLines) - 1);
  std::uniform_int_distribution<std::size_t> end(0, std::size(kEnds) - 1);
  std::uniform_int_distribution<int> weight(0, 9);
  std::string feed = "<rss>\r\n";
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

TEST(SplittingRunTest, AgreesWithTheLineByLineRunOnRandomFeeds) {
  std::mt19937 random(2026);
  std::uniform_int_distribution<int> lines(0, 60);
  std::uniform_int_distribution<int> limit(1, 40);
  for (int round = 0; round < 2000; ++round) {
    const std::string feed = RandomFeed(random, lines(random));
    const std::int64_t line_limit = limit(random);
    const CodePage code_page = round % 2 ? CodePage::Gbk() : CodePage();
    RunResult r;
    r.files.sources["/a/feed.xml"] = feed;
    RunOn(r, "/a/feed.xml", line_limit, code_page);
    const ReferenceResult expected = ReferenceRun("/a/feed.xml", feed, line_limit, code_page);
    ASSERT_EQ(r.recorder.events, expected.events) << ::testing::PrintToString(feed);
    ASSERT_EQ(r.recorder.positions, expected.positions) << ::testing::PrintToString(feed);
    ASSERT_EQ(r.files.saved, expected.saved) << ::testing::PrintToString(feed);
  }
}

}  // namespace
}  // namespace qarvel
