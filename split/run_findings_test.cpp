#include "split/run_findings.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/support/memory_feed_files.h"

namespace qarvel {

// Readable failures: each record by its fields (GoogleTest's printer finds
// these through the records' namespace).
void PrintTo(const CutAtNul& r, std::ostream* out) {
  *out << "CutAtNul{" << r.byte << ", " << r.line << ", " << r.unread_bytes << "}";
}
void PrintTo(const NoItem& r, std::ostream* out) { *out << "NoItem{" << r.part << "}"; }
void PrintTo(const LinesLeftOut& r, std::ostream* out) {
  *out << "LinesLeftOut{" << r.count << ",";
  for (std::int64_t line : r.first) *out << " " << line;
  *out << "}";
}
void PrintTo(const LargePart& r, std::ostream* out) {
  *out << "LargePart{" << r.part << ", " << r.over_line_limit << ", " << r.file_lines << ", "
       << r.bytes << ", " << r.item_lines << ", " << r.line_limit << ", " << r.max_bytes << "}";
}
void PrintTo(const OrderBroken& r, std::ostream* out) { *out << "OrderBroken{" << r.line << "}"; }
void PrintTo(const OneLineItem& r, std::ostream* out) { *out << "OneLineItem{" << r.line << "}"; }
void PrintTo(const FirstPartEmpty& r, std::ostream* out) {
  *out << "FirstPartEmpty{" << r.part << "}";
}
void PrintTo(const FewLongLines& r, std::ostream* out) {
  *out << "FewLongLines{" << r.lines << ", " << r.line_limit << ", " << r.average_bytes << "}";
}
void PrintTo(const StaleParts& r, std::ostream* out) {
  *out << "StaleParts{";
  for (const std::string& part : r.parts) *out << " " << part;
  *out << "}";
}

namespace {

using testing::MemoryFeedFiles;

class NoProgress final : public RunReceiver {
 public:
  void ProgressMaximum(std::int64_t) override {}
  void ProgressPosition(std::int64_t) override {}
};

// `items` items of three lines between "<rss>" and "</rss>", `between` after
// each.
std::string Feed(int items, const std::string& between = "") {
  std::string feed = "<rss>\n";
  for (int i = 0; i < items; ++i)
    feed += "<item>\n<p>" + std::to_string(i) + "</p>\n</item>\n" + between;
  return feed + "</rss>\n";
}

struct Case {
  const char* label;
  std::string feed;
  std::int64_t line_limit;
  std::uint64_t max_bytes;
  std::set<std::string> beside;
  std::vector<RunFinding> expected;
};

std::vector<RunFinding> FindingsOf(const Case& c) {
  MemoryFeedFiles files;
  files.sources["in/feed.xml"] = c.feed;
  files.present = c.beside;
  NoProgress receiver;
  const CodePage code_page;
  RunSettings settings;
  settings.line_limit = c.line_limit;
  settings.max_bytes = c.max_bytes;
  settings.code_page = &code_page;
  settings.path_rules = &kPosixPathRules;
  const RunResult result = RunSplitting("in/feed.xml", receiver, files, settings);
  const std::vector<RunFinding> findings = RunFindings("in/feed.xml", result, settings);
  // Part files are asked for one after another, from the one after the last
  // written, and only until one is missing.
  const std::vector<std::string>& asked = files.asked;
  for (std::size_t i = 1; i < asked.size(); ++i) {
    EXPECT_TRUE(c.beside.count(asked[i - 1])) << asked[i - 1];
  }
  if (!asked.empty()) {
    EXPECT_FALSE(c.beside.count(asked.back())) << asked.back();
  }
  return findings;
}

// Each kind of finding from a real run, and only for the outcomes that can
// tell it: a source-wide finding for every outcome, what went into the part
// files only for a completed run, the stale part files for a run that wrote
// part files or meant to.
TEST(RunFindingsTest, EachRunGivesWhatItHasToTellInOrder) {
  const std::string lost = "<rss>\n<item>\na\n</item>\nstray\n\n<item>\nb\n</item>\n<item>\nopen\n";
  const std::set<std::string> earlier = {"in/feed_3.xml", "in/feed_4.xml", "in/feed_6.xml"};
  const Case kCases[] = {
      {"a clean split", Feed(3), 7, 0, {}, {}},
      {"a clean split beside another source's parts", Feed(3), 7, 0, {"in/other_3.xml"}, {}},
      {"lines in no item and earlier part files",
       lost,
       5,
       0,
       earlier,
       {LinesLeftOut{3, {5, 10, 11}}, StaleParts{{"in/feed_3.xml", "in/feed_4.xml"}}}},
      {"more lines left out than are named",
       Feed(7, "x\n"),
       20,
       0,
       {},
       {LinesLeftOut{7, {5, 9, 13, 17, 21}}}},
      {"no item", "<rss>\n<p>1</p>\n<p>2</p>\n</rss>\n", 2, 0, {}, {NoItem{"in/feed_1.xml"}}},
      {"items larger than the line limit",
       Feed(2),
       3,
       0,
       {},
       {LargePart{"in/feed_2.xml", true, 6, 55, 3, 3, 0},
        LargePart{"in/feed_3.xml", true, 6, 55, 3, 3, 0}, FirstPartEmpty{"in/feed_1.xml"}}},
      {"an item larger than the byte cap",
       Feed(1) + "<item>\n<p>" + std::string(100, 'x') + "</p>\n</item>\n",
       8,
       100,
       {},
       {LargePart{"in/feed_2.xml", false, 6, 154, 3, 8, 100}}},
      {"text after a NUL byte, and an earlier part past it",
       Feed(2) + std::string("\0more", 5),
       4,
       0,
       {"in/feed_4.xml"},
       {CutAtNul{62, 9, 4}, FirstPartEmpty{"in/feed_1.xml"}, StaleParts{{"in/feed_4.xml"}}}},
      {"UTF-16, not split: no part files are looked for",
       std::string("\xFF\xFE<\0r\0", 6),
       4,
       0,
       {"in/feed_1.xml"},
       {Utf16Mark{}, CutAtNul{4, 1, 2}}},
      {"empty", "", 5000, 0, {"in/feed_1.xml"}, {EmptySource{}, StaleParts{{"in/feed_1.xml"}}}},
      {"tags out of order: the line, and the parts past those written",
       "<rss>\n<item>\n</item>\nstray\n</item>\n<item>\n</rss>\n",
       3,
       0,
       {"in/feed_2.xml"},
       {OrderBroken{6}, StaleParts{{"in/feed_2.xml"}}}},
      {"a line that opens and closes an item",
       "<rss>\n<item></item>\n</rss>\n",
       3,
       0,
       {},
       {OrderBroken{2}, OneLineItem{2}}},
      {"not split: few lines, long ones",
       "<rss><item>" + std::string(3000, 'x') + "</item></rss>\n",
       5000,
       0,
       {"in/feed_1.xml"},
       {FewLongLines{1, 5000, 3025}}},
      {"not split: few lines, short ones", Feed(3), 5000, 0, {}, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(FindingsOf(c), c.expected);
  }
}

// The part file names follow the run's path rules: under the Windows rules
// "\" ends the folder, so "x.d" is a folder and the name has no extension;
// under the POSIX rules "\" is an ordinary byte and ".d\feed" the extension.
TEST(RunFindingsTest, StalePartNamesFollowTheRunsPathRules) {
  const struct {
    const PathRules* rules;
    std::string stale;
  } kCases[] = {{&kWindowsPathRules, "C:\\x.d\\feed_3.xml"}, {&kPosixPathRules, "C:\\x_3.xml"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.stale);
    RunSettings settings;
    settings.path_rules = c.rules;
    MemoryFeedFiles files;
    files.present = {c.stale};
    EXPECT_EQ(StalePartsAfter(files, "C:\\x.d\\feed", 2, settings),
              std::vector<std::string>{c.stale});
  }
}

}  // namespace
}  // namespace qarvel
