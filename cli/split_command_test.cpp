// qarvel-split's run in process, on the in-memory file operations: what it
// lists, what it notes on standard error, and how it ends.
#include "cli/split_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "tests/support/memory_feed_files.h"

namespace qarvel::cli {
namespace {

using testing::MemoryFeedFiles;

// A stream that the test reads back.
class Capture {
 public:
  Capture() : file_(std::tmpfile()) {}
  ~Capture() { std::fclose(file_); }
  std::FILE* get() const { return file_; }
  std::string Text() const {
    std::fflush(file_);
    std::rewind(file_);
    std::string text;
    for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
    return text;
  }

 private:
  std::FILE* file_;
};

struct Outcome {
  int status = 0;
  std::string out;
  std::string err;
};

Outcome RunCommand(const std::string& feed, std::vector<std::string> args,
                   const std::set<std::string>& beside = {},
                   std::function<int(const MemoryFeedFiles&)> stop = {}, unsigned threads = 0) {
  MemoryFeedFiles files;
  files.sources["in/feed.xml"] = feed;
  files.present = beside;
  args.push_back("--quiet");
  args.push_back("in/feed.xml");
  const ParseResult parsed = ParseCommandLine(args);
  EXPECT_TRUE(parsed.options.has_value()) << parsed.error;
  Capture out, err;
  CommandEnvironment environment;
  environment.files = &files;
  environment.out = out.get();
  environment.err = err.get();
  environment.interruption = [&] { return stop ? stop(files) : 0; };
  environment.threads = threads;
  Outcome outcome;
  outcome.status = RunSplitCommand(*parsed.options, environment);
  outcome.out = out.Text();
  outcome.err = err.Text();
  return outcome;
}

// <rss>, `items` items of three lines, </rss>.
std::string Feed(int items, const std::string& between = "") {
  std::string feed = "<rss>\n";
  for (int i = 0; i < items; ++i)
    feed += "<item>\n<p>" + std::to_string(i) + "</p>\n</item>\n" + between;
  return feed + "</rss>\n";
}

TEST(SplitCommandTest, StatusListingAndNotes) {
  const std::string lost = "<rss>\n<item>\na\n</item>\nstray\n\n<item>\nb\n</item>\n<item>\nopen\n";
  const struct {
    const char* label;
    std::string feed;
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  } kCases[] = {
      {"a clean split",
       Feed(3),
       {"--lines", "7"},
       kExitCompleted,
       "in/feed_1.xml\nin/feed_2.xml\n行了，哥们\n",
       ""},
      {"blank and closing lines are no loss",
       Feed(2, "  \n </channel>\n"),
       {"--lines", "5"},
       kExitCompleted,
       "in/feed_1.xml\nin/feed_2.xml\n行了，哥们\n",
       ""},
      {"lines in no item",
       lost,
       {"--lines", "5"},
       kExitCompleted,
       "in/feed_1.xml\nin/feed_2.xml\n行了，哥们\n",
       "qarvel-split: 3 lines after the header are in no complete item and in no part file: "
       "lines 5, 10, 11\n"},
      {"--strict makes it a status",
       lost,
       {"--lines", "5", "--strict"},
       kExitLeftOut,
       "in/feed_1.xml\nin/feed_2.xml\n行了，哥们\n",
       "qarvel-split: 3 lines after the header are in no complete item and in no part file: "
       "lines 5, 10, 11\n"},
      {"no item",
       "<rss>\n<p>1</p>\n<p>2</p>\n</rss>\n",
       {"--lines", "2", "--strict"},
       kExitLeftOut,
       "in/feed_1.xml\n行了，哥们\n",
       "qarvel-split: no line holds <item>: in/feed_1.xml holds only the declaration and the "
       "closing lines\n"},
      {"an item larger than the limit",
       Feed(2),
       {"--lines", "3", "--strict"},
       kExitCompleted,
       "in/feed_1.xml\nin/feed_2.xml\nin/feed_3.xml\n行了，哥们\n",
       "qarvel-split: in/feed_2.xml holds 6 lines, more than --lines 3 allows, for one item of 3 "
       "lines\nqarvel-split: in/feed_3.xml holds 6 lines, more than --lines 3 allows, for one "
       "item of 3 lines\n"
       "qarvel-split: in/feed_1.xml holds no item: the declaration, the header and the first "
       "item together are more than the limits allow, so an importer gets an empty feed from it\n"},
      {"text after a NUL byte",
       Feed(2) + std::string("\0more", 5),
       {"--lines", "4", "--strict"},
       kExitLeftOut,
       "in/feed_1.xml\nin/feed_2.xml\nin/feed_3.xml\n行了，哥们\n",
       "qarvel-split: the text ends at a NUL byte, byte 62 (line 9); the 4 bytes after it were "
       "not read\n"
       "qarvel-split: in/feed_1.xml holds no item: the declaration, the header and the first "
       "item together are more than the limits allow, so an importer gets an empty feed from it\n"},
      {"UTF-16",
       std::string("\xFF\xFE<\0r\0", 6),
       {"--lines", "4"},
       kExitNoSplit,
       "不用拆分\n",
       "qarvel-split: the source starts with a UTF-16 byte-order mark; it is read as bytes, so "
       "its first NUL byte ends the text\nqarvel-split: the text ends at a NUL byte, byte 4 (line "
       "1); the 2 bytes after it were not read\n"},
      {"empty",
       "",
       {"--strict"},
       kExitCompleted,
       "行了，哥们\n",
       "qarvel-split: the source is empty\n"},
      {"tags out of order",
       "<rss>\n<item>\n</item>\n</item>\n<item>\n</rss>\n",
       {"--lines", "3"},
       kExitProblem,
       "in/feed_1.xml\n有问题\n",
       "qarvel-split: the item tags are out of order at line 5\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    const Outcome outcome = RunCommand(c.feed, c.args);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(outcome.err, c.err);
  }
}

TEST(SplitCommandTest, PartFilesOfAnEarlierRunAreNamedNotTouched) {
  const Outcome outcome =
      RunCommand(Feed(3), {"--lines", "7"},
                 {"in/feed_3.xml", "in/feed_4.xml", "in/feed_6.xml", "in/other_5.xml"});
  EXPECT_EQ(outcome.status, kExitCompleted);
  EXPECT_EQ(outcome.err,
            "qarvel-split: part files that this run did not write are beside it: in/feed_3.xml, "
            "in/feed_4.xml (left as they are)\n");
}

TEST(SplitCommandTest, AStopRequestEndsTheRunBetweenPartFiles) {
  // On one thread the part file is in place before the run asks again: the
  // request comes as soon as the first part file is written, which is
  // listed, and no other is started.
  const Outcome outcome = RunCommand(
      Feed(6), {"--lines", "7"}, {},
      [](const MemoryFeedFiles& files) { return files.saved.empty() ? 0 : 2; }, 1);
  EXPECT_EQ(outcome.status, 128 + 2);
  EXPECT_EQ(outcome.out, "in/feed_1.xml\n");
  EXPECT_NE(outcome.err.find("interrupted by "), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.err.find(" after 1 part file, in/feed_1.xml\n"), std::string::npos)
      << outcome.err;
}

TEST(SplitCommandTest, AFailureGivesItsTextAndStatusOne) {
  MemoryFeedFiles files;
  Capture out, err;
  CommandEnvironment environment;
  environment.files = &files;
  environment.out = out.get();
  environment.err = err.get();
  environment.interruption = [] { return 0; };
  Options options;
  options.source = "in/missing.xml";
  options.quiet = true;
  EXPECT_EQ(RunSplitCommand(options, environment), kExitFileFailure);
  EXPECT_EQ(out.Text(), "");
  EXPECT_EQ(err.Text(), "Cannot open file \"in/missing.xml\". No such file or directory.\n");
}

}  // namespace
}  // namespace qarvel::cli
