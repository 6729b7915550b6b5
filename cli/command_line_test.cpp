/*
 * Checks ParseCommandLine through its results alone: defaults and given options, the wording and
 * exit status of each usage error, and the help's wrapping, grouping and version text. Usage
 * errors are a table of arguments, each with a fragment the error must contain, and every error
 * must also point to --help.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace qarvel::cli {
namespace {

TEST(CommandLineTest, OptionsAndDefaults) {
  ParseResult plain = ParseCommandLine({"feed.xml"});
  ASSERT_TRUE(plain.options);
  EXPECT_EQ(plain.options->source, "feed.xml");
  // 5000 is the default line limit that this test expects when --lines is not given.
  EXPECT_EQ(plain.options->lines, 5000);
  EXPECT_FALSE(plain.options->code_page);
  EXPECT_FALSE(plain.options->quiet);

  // The source ' x ' keeps its blanks: the name is taken as given, not trimmed.
  ParseResult all = ParseCommandLine({"--lines", "12", "--code-page", "936", "--quiet", " x "});
  ASSERT_TRUE(all.options);
  EXPECT_EQ(all.options->source, " x ");
  EXPECT_EQ(all.options->lines, 12);
  ASSERT_TRUE(all.options->code_page);
  // 0x81 is the first of the GBK lead bytes named in --code-page's help.
  EXPECT_TRUE(all.options->code_page->IsLeadByte(0x81));
  EXPECT_TRUE(all.options->quiet);

  // The --option=value form is accepted as well as a separate value.
  ParseResult none = ParseCommandLine({"--code-page=none", "f"});
  ASSERT_TRUE(none.options && none.options->code_page);
  EXPECT_FALSE(none.options->code_page->IsDoubleByte());

  EXPECT_EQ(plain.options->items, 0);
  EXPECT_EQ(plain.options->output_dir, "");
  EXPECT_FALSE(plain.options->one_declaration);
  EXPECT_EQ(plain.options->report, Report::kText);
  EXPECT_EQ(plain.options->threads, 0u);
  // 'out dir' is one argument, so the folder name keeps its space.
  ParseResult added =
      ParseCommandLine({"--items", "100", "--lines", "0", "--output-dir", "out dir",
                        "--one-declaration", "--report=json", "--threads", "64", "f"});
  ASSERT_TRUE(added.options) << added.error;
  EXPECT_EQ(added.options->items, 100);
  EXPECT_EQ(added.options->lines, 0);
  EXPECT_EQ(added.options->output_dir, "out dir");
  EXPECT_TRUE(added.options->one_declaration);
  EXPECT_EQ(added.options->report, Report::kJson);
  EXPECT_EQ(added.options->threads, 64u);
  // Zeros given outright must give the same options as leaving the options out.
  ParseResult zero = ParseCommandLine({"--items", "0", "--threads", "0", "--report", "text", "f"});
  ASSERT_TRUE(zero.options) << zero.error;
  EXPECT_EQ(zero.options->items, 0);
  EXPECT_EQ(zero.options->threads, 0u);
  EXPECT_EQ(zero.options->report, Report::kText);
}

TEST(CommandLineTest, UsageErrorsExitWithTwo) {
  const struct {
    std::vector<std::string> args;
    const char* says;
  } kCases[] = {
      {{}, "SOURCE is required"},
      {{"--lines", "-1", "f"}, "--lines takes a number in decimal digits, not '-1'"},
      {{"--lines", "many", "f"}, "--lines takes a number"},
      {{"--code-page", "1252", "f"}, "1252 not in"},
      {{"--frobnicate", "f"}, "unknown option '--frobnicate'"},
      {{"a", "b"}, "one SOURCE only"},
      {{"--items", "ten", "f"}, "--items takes a number in decimal digits, not 'ten'"},
      {{"--items", "+5", "f"}, "--items takes a number in decimal digits, not '+5'"},
      {{"--items", "99999999999999999999", "f"}, "--items '99999999999999999999' is too large"},
      {{"--threads", "1025", "f"}, "--threads '1025' is too large: at most 1024"},
      {{"--threads", "-2", "f"}, "--threads takes a number in decimal digits, not '-2'"},
      {{"--threads", "", "f"}, "--threads takes a number in decimal digits, not ''"},
      {{"--report", "xml", "f"}, "xml not in"},
      {{"--output-dir", "", "f"}, "--output-dir takes a folder, not an empty name"},
      {{"--output-dir"}, "--output-dir"},
  };
  for (const auto& c : kCases) {
    const ParseResult result = ParseCommandLine(c.args);
    EXPECT_FALSE(result.options) << ::testing::PrintToString(c.args);
    EXPECT_EQ(result.exit_status, kExitUsage) << ::testing::PrintToString(c.args);
    EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
    // Every usage error ends with the pointer to --help that UsageErrorText adds.
    EXPECT_NE(result.error.find("--help"), std::string::npos);
  }
}

TEST(CommandLineTest, HelpWrapsTheDescriptionsAt80ColumnsLosingNoWord) {
  const std::string help = ParseCommandLine({"--help"}).output;
  std::istringstream lines(help);
  std::string flowed;
  int continued = 0;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 80u) << line;
    // A description's later lines start under its first one.
    const bool continuation = line.rfind(std::string(34, ' '), 0) == 0;
    continued += continuation;
    flowed += continuation ? " " : "\n";
    flowed += continuation ? line.substr(34) : line;
  }
  // At least one description must actually have wrapped, or the check below would prove nothing.
  EXPECT_GT(continued, 0);
  // This phrase lies across a wrap in --max-bytes' description, so it is found only if no word was
  // lost.
  EXPECT_NE(flowed.find("closing lines included; an item larger on its own gets a part file of its "
                        "own"),
            std::string::npos)
      << help;
}

// The options in their groups, each group with its example, and the rule for
// names that are not UTF-8 in the report.
TEST(CommandLineTest, HelpShowsTheGroupsEachWithAnExample) {
  const std::string help = ParseCommandLine({"--help"}).output;
  // at moves one past each match, so each expected text must appear after the one before it.
  std::size_t at = 0;
  for (const char* expected : {"Limits:\n",
                               "  --lines",
                               "  --items",
                               "  --max-bytes",
                               "Example: ",
                               "  $ qarvel-split --items 100 --lines 0 feed.xml\n",
                               "Output:\n",
                               "  --output-dir DIR",
                               "  --one-declaration",
                               "  --code-page",
                               "Example: ",
                               "  $ qarvel-split --output-dir",
                               "What is printed:\n",
                               "  --report text|json",
                               "  --quiet",
                               "  --strict",
                               "Example: ",
                               "  $ qarvel-split --quiet --report json",
                               "The run:\n",
                               "  --threads N",
                               "Example: ",
                               "  $ qarvel-split",
                               "\"hex\": its bytes in hex",
                               "Exit status:\n"}) {
    const std::size_t found = help.find(expected, at);
    ASSERT_NE(found, std::string::npos) << expected << " after " << help.substr(0, at);
    at = found + 1;
  }
}

TEST(CommandLineTest, HelpAndVersionPrintAndSucceed) {
  const ParseResult help = ParseCommandLine({"--help"});
  // Help gives no options but succeeds, so main prints output and returns 0.
  EXPECT_FALSE(help.options);
  EXPECT_EQ(help.exit_status, kExitCompleted);
  EXPECT_NE(help.output.find("--lines"), std::string::npos);
  const ParseResult version = ParseCommandLine({"--version"});
  EXPECT_EQ(version.output, std::string("qarvel-split ") + QARVEL_VERSION + "\n");
}

}  // namespace
}  // namespace qarvel::cli
