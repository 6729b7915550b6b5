// qarvel-split's run in process, on the in-memory file operations: what it
// lists, what it notes on standard error, and how it ends.
#include "cli/split_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "base/interruption.h"
#include "split/part_file_name.h"
#include "tests/support/memory_feed_files.h"

namespace qarvel::cli {
namespace {

using testing::MemoryFeedFiles;

// A stream that the test reads back.
class Capture {
 public:
  // tmpfile gives an anonymous read-write file that is removed when closed, so the command writes
  // to a real FILE* and the destructor's fclose cleans up.
  Capture() : file_(std::tmpfile()) {}
  ~Capture() { std::fclose(file_); }
  std::FILE* get() const { return file_; }
  // Flushes, rewinds and reads to the end, so every call returns all that was written so far, not
  // only what came since the last call.
  std::string Text() const {
    std::fflush(file_);
    std::rewind(file_);
    std::string text;
    // c is an int so that EOF stays apart from a 0xFF byte; each byte is narrowed back to char
    // only after that check.
    for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
    return text;
  }

 private:
  std::FILE* file_;
};

// One run of the command: its exit status and the whole text of standard output and standard
// error.
struct Outcome {
  int status = 0;
  std::string out;
  std::string err;
};

// What the command runs against besides its arguments.
struct Scene {
  // Part files are named after this path, as in/feed_1.xml.
  std::string source = "in/feed.xml";
  /// Files there besides the source, and the folders among them.
  std::set<std::string> beside;
  std::set<std::string> folders;
  // Called for the command's interruption with the file operations, so a stop can depend on what
  // has been saved; unset means no request ever comes.
  std::function<int(const MemoryFeedFiles&)> stop;
  // Handed to MemoryFeedFiles; with 2, the failure test further down sees the creation of
  // in/feed_2.xml fail.
  int fail_on_save = 0;
};

// On one thread the part file is in place before the run asks again: a
// request (2) as soon as part 1 is written stops the run after it.
Scene StopAfterPart1() {
  Scene setup;
  // saved stays empty until part 1 is stored, so the first polls answer 0 and every later one 2;
  // the callers pass --threads 1 to get the order the note above relies on.
  setup.stop = [](const MemoryFeedFiles& files) { return files.saved.empty() ? 0 : 2; };
  return setup;
}

// With kept a test can look at the files afterwards; without it a local MemoryFeedFiles is used
// and dropped.
Outcome RunCommand(const std::string& feed, std::vector<std::string> args, const Scene& setup = {},
                   MemoryFeedFiles* kept = nullptr) {
  MemoryFeedFiles own;
  MemoryFeedFiles& files = kept ? *kept : own;
  files.sources[setup.source] = feed;
  files.fail_on_save = setup.fail_on_save;
  files.present = setup.beside;
  // Folders are also counted as present, so Exists finds them while IsFolder tells them from plain
  // files, the two checks behind the output-folder usage error.
  files.present.insert(setup.folders.begin(), setup.folders.end());
  files.folders = setup.folders;
  // The source goes last, after --quiet; with err not being stderr no progress bar would be drawn
  // anyway.
  args.push_back("--quiet");
  args.push_back(setup.source);
  const ParseResult parsed = ParseCommandLine(args);
  EXPECT_TRUE(parsed.options.has_value()) << parsed.error;
  Capture out, err;
  CommandEnvironment environment;
  environment.files = &files;
  environment.out = out.get();
  environment.err = err.get();
  // Captures setup and files by reference, both alive through RunSplitCommand, and re-reads them
  // at each call so a stop sees the latest saved files.
  environment.interruption = [&] { return setup.stop ? setup.stop(files) : 0; };
  Outcome outcome;
  outcome.status = RunSplitCommand(*parsed.options, environment);
  outcome.out = out.Text();
  outcome.err = err.Text();
  return outcome;
}

// <rss>, `items` items of three lines, </rss>.
std::string Feed(int items, const std::string& between = "") {
  // Feed(2) is eight lines: <rss>, two items of three lines each, </rss>; `between` follows each
  // item.
  std::string feed = "<rss>\n";
  for (int i = 0; i < items; ++i)
    feed += "<item>\n<p>" + std::to_string(i) + "</p>\n</item>\n" + between;
  return feed + "</rss>\n";
}

TEST(SplitCommandTest, StatusListingAndNotes) {
  const std::string lost = "<rss>\n<item>\na\n</item>\nstray\n\n<item>\nb\n</item>\n<item>\nopen\n";
  // Each case gives the exact status and outputs; standard output ends with the run's outcome
  // message, and standard error holds only notes because progress is off.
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
    // Labels any failing expectation with the case it came from.
    SCOPED_TRACE(c.label);
    const Outcome outcome = RunCommand(c.feed, c.args);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(outcome.err, c.err);
  }
}

TEST(SplitCommandTest, PartFilesOfAnEarlierRunAreNamedNotTouched) {
  Scene setup;
  // The expected note names only feed_3 and feed_4, which follow the two parts written, not feed_6
  // past the missing 5 nor other_5 with another stem.
  setup.beside = {"in/feed_3.xml", "in/feed_4.xml", "in/feed_6.xml", "in/other_5.xml"};
  const Outcome outcome = RunCommand(Feed(3), {"--lines", "7"}, setup);
  EXPECT_EQ(outcome.status, kExitCompleted);
  EXPECT_EQ(outcome.err,
            "qarvel-split: part files that this run did not write are beside it: in/feed_3.xml, "
            "in/feed_4.xml (left as they are)\n");
}

TEST(SplitCommandTest, AStopRequestEndsTheRunBetweenPartFiles) {
  // The part file is listed, and no other is started.
  const Outcome outcome = RunCommand(Feed(6), {"--lines", "7", "--threads", "1"}, StopAfterPart1());
  // 128 plus the request number 2 that StopAfterPart1 returns.
  EXPECT_EQ(outcome.status, 128 + 2);
  // Only part 1 is listed and no outcome message follows it, since a stopped run skips that line.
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
  // Options are built directly, bypassing the command line; the source exists nowhere in the
  // files, so opening it fails.
  Options options;
  options.source = "in/missing.xml";
  options.quiet = true;
  EXPECT_EQ(RunSplitCommand(options, environment), kExitFileFailure);
  EXPECT_EQ(out.Text(), "");
  // The failure text gets a full stop and no cause line, because an open failure that is only a
  // missing file adds no cause.
  EXPECT_EQ(err.Text(), "Cannot open file \"in/missing.xml\". No such file or directory.\n");
}

// An --output-dir that is missing or no folder ends the command before the
// source is opened.
TEST(SplitCommandTest, AnOutputFolderThatIsNoFolderIsAUsageError) {
  // The tail that the usage error text adds after its message.
  const std::string help = "\nRun with --help for more information.\n";
  Scene a_file;
  a_file.beside = {"out"};
  const struct {
    Scene setup;
    std::string err;
  } kCases[] = {
      {Scene(), "qarvel-split: --output-dir 'out' does not exist: the folder must be there" + help},
      {a_file, "qarvel-split: --output-dir 'out' is no folder" + help},
  };
  for (const auto& c : kCases) {
    MemoryFeedFiles files;
    // Files are kept so that loaded and saved can show the source was never read and no part was
    // written.
    const Outcome outcome = RunCommand(Feed(3), {"--output-dir", "out"}, c.setup, &files);
    EXPECT_EQ(outcome.status, kExitUsage);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, c.err);
    EXPECT_TRUE(files.loaded.empty());
    EXPECT_TRUE(files.saved.empty());
  }
}

// In the output folder the part files are listed and looked for under their
// names there; those beside the source are not the run's. (The source's
// folder ends with the system's separator; "/" ends the output folder's on
// both systems.)
TEST(SplitCommandTest, PartFilesGoIntoTheOutputFolder) {
  // The system's first folder separator, so the source's folder ends as that system writes it.
  const std::string in = "in" + std::string(1, SystemPathRules().folder_separators.front());
  MemoryFeedFiles files;
  Scene setup;
  setup.source = in + "feed.xml";
  setup.beside = {"out/feed_3.xml", in + "feed_4.xml"};
  setup.folders = {"out/"};
  const Outcome outcome =
      RunCommand(Feed(3), {"--lines", "7", "--output-dir", "out/"}, setup, &files);
  EXPECT_EQ(outcome.status, kExitCompleted);
  EXPECT_EQ(outcome.out, "out/feed_1.xml\nout/feed_2.xml\n行了，哥们\n");
  // The stale file in the output folder is named; in/feed_4.xml beside the source is not, since
  // this run's parts go into out/.
  EXPECT_EQ(outcome.err,
            "qarvel-split: a part file that this run did not write is beside it: out/feed_3.xml "
            "(left as they are)\n");
  ASSERT_EQ(files.saved.size(), 2u);
  // The second save is the second part, under the output folder's name.
  EXPECT_EQ(files.saved[1].path, "out/feed_2.xml");
}

using Json = nlohmann::json;

// The report on standard output, parsed back; it is one line and all there
// is there.
Json Report(const Outcome& outcome) {
  // The first line end is the last character, so the report is a single line ended by the
  // listing's line end.
  EXPECT_EQ(outcome.out.find('\n'), outcome.out.size() - 1) << outcome.out;
  return Json::parse(outcome.out);
}

TEST(SplitCommandTest, TheJsonReportOfACompletedRun) {
  const std::string lost = "<rss>\n<item>\na\n</item>\nstray\n\n<item>\nb\n</item>\n<item>\nopen\n";
  // --items 9 shows up among the limits; the unset byte limit reports 0 for none.
  const Outcome outcome =
      RunCommand(lost, {"--lines", "5", "--items", "9", "--report", "json", "--strict"});
  EXPECT_EQ(outcome.status, kExitLeftOut);
  // Standard error notes as without the report.
  EXPECT_EQ(outcome.err,
            "qarvel-split: 3 lines after the header are in no complete item and in no part file: "
            "lines 5, 10, 11\n");
  const Json report = Report(outcome);
  EXPECT_EQ(report["outcome"], "completed");
  EXPECT_EQ(report["exit_status"], kExitLeftOut);
  EXPECT_EQ(report["limits"], Json({{"lines", 5}, {"items", 9}, {"bytes", 0}}));
  // The source's bytes are the feed's size, and its lines are the eleven counted in `lost`.
  EXPECT_EQ(report["source"],
            Json({{"path", "in/feed.xml"}, {"bytes", lost.size()}, {"lines", 11}}));
  // <?xml ...?> (38 bytes, CR LF), <rss>, the item, the closing lines.
  const std::size_t part1_bytes = 40 + 7 + 8 + 3 + 9 + 21;
  EXPECT_EQ(report["parts"][0], Json({{"number", 1},
                                      {"name", "in/feed_1.xml"},
                                      {"lines", 7},
                                      {"bytes", part1_bytes},
                                      {"items", 1}}));
  EXPECT_EQ(report["parts"].size(), 2u);
  // Only the left-out lines are noted, with the same numbers as on standard error.
  EXPECT_EQ(report["notes"],
            Json({{"lines_left_out", {{"count", 3}, {"first_lines", {5, 10, 11}}}}}));
  EXPECT_FALSE(report.contains("failure"));
  EXPECT_FALSE(report.contains("interruption"));
}

// After a failure the report gives the text, the part files in place before
// it and what the run had counted; a source not split says so.
TEST(SplitCommandTest, TheJsonReportOfAFailureAndOfASourceNotSplit) {
  Scene setup;
  setup.beside = {"in/feed_3.xml"};
  // Part 1 is written, then creating part 2 fails and ends the run.
  setup.fail_on_save = 2;
  const Outcome failed = RunCommand(Feed(6), {"--lines", "7", "--report", "json"}, setup);
  EXPECT_EQ(failed.status, kExitFileFailure);
  const Json report = Report(failed);
  EXPECT_EQ(report["outcome"], "failed");
  EXPECT_EQ(report["exit_status"], kExitFileFailure);
  EXPECT_EQ(report["failure"],
            Json({{"message", "Cannot create file \"in/feed_2.xml\". Access is denied."},
                  {"cause", nullptr}}));
  ASSERT_EQ(report["parts"].size(), 1u);
  EXPECT_EQ(report["parts"][0]["name"], "in/feed_1.xml");
  // The bytes are null because the failure came before RunSplitting returned its report; the 20
  // lines come from the receiver's progress maximum, Feed(6) being 1 + 6*3 + 1 lines.
  EXPECT_EQ(report["source"]["bytes"], nullptr);
  EXPECT_EQ(report["source"]["lines"], 20);
  // Stale parts are looked for past the one written plus the failed one, so in/feed_3.xml is
  // named.
  EXPECT_EQ(report["notes"], Json({{"stale_parts", {"in/feed_3.xml"}}}));

  // One item with no limit set is not split, so no part file is in place.
  const Outcome not_split = RunCommand(Feed(1), {"--report", "json"});
  EXPECT_EQ(not_split.status, kExitNoSplit);
  EXPECT_EQ(Report(not_split)["outcome"], "not_split");
  EXPECT_TRUE(Report(not_split)["parts"].empty());
}

TEST(SplitCommandTest, TheJsonReportOfAStop) {
  const Outcome outcome =
      RunCommand(Feed(6), {"--lines", "7", "--threads", "1", "--report", "json"}, StopAfterPart1());
  EXPECT_EQ(outcome.status, 128 + 2);
  const Json report = Report(outcome);
  EXPECT_EQ(report["outcome"], "stopped");
  EXPECT_EQ(report["exit_status"], 128 + 2);
  // The number is the request from StopAfterPart1, and the name is whatever InterruptionName gives
  // for it.
  EXPECT_EQ(report["interruption"], Json({{"number", 2}, {"name", InterruptionName(2)}}));
  ASSERT_EQ(report["parts"].size(), 1u);
  EXPECT_EQ(report["parts"][0]["number"], 1);
}

// U+FFFD in UTF-8, spelled in bytes: the Windows build's literals are code
// page 936.
#define kReplacement "\xEF\xBF\xBD"

// Names that are not UTF-8 (here 拆 in code page 936) keep every byte, in
// hex, beside what can be shown of them.
TEST(SplitCommandTest, TheJsonReportKeepsNamesThatAreNotUtf8) {
  Scene gbk;
  // Path bytes that are not valid UTF-8.
  gbk.source = "in/\xB2\xF0.xml";
  const Outcome outcome = RunCommand(Feed(2), {"--lines", "5", "--report", "json"}, gbk);
  const Json report = Report(outcome);
  // The hex is two digits per byte of the whole path; each of the two invalid bytes becomes its
  // own U+FFFD in the text.
  EXPECT_EQ(report["source"]["path"], Json({{"hex", "696e2fb2f02e786d6c"},
                                            {"text", "in/" kReplacement kReplacement ".xml"}}));
  // Part names are built from the same bytes, so they get the same treatment.
  EXPECT_EQ(report["parts"][1]["name"], Json({{"hex", "696e2fb2f05f322e786d6c"},
                                              {"text", "in/" kReplacement kReplacement "_2.xml"}}));
  // UTF-8 (拆) stays a string.
  Scene utf8_name;
  // A valid three-byte UTF-8 sequence stays a plain JSON string.
  utf8_name.source = "in/\xE6\x8B\x86.xml";
  const Outcome utf8 = RunCommand(Feed(2), {"--lines", "5", "--report", "json"}, utf8_name);
  EXPECT_EQ(Report(utf8)["parts"][0]["name"], "in/\xE6\x8B\x86_1.xml");
}

}  // namespace
}  // namespace qarvel::cli
