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
  EXPECT_EQ(plain.options->lines, 5000);
  EXPECT_FALSE(plain.options->code_page);
  EXPECT_FALSE(plain.options->quiet);

  ParseResult all = ParseCommandLine({"--lines", "12", "--code-page", "936", "--quiet", " x "});
  ASSERT_TRUE(all.options);
  EXPECT_EQ(all.options->source, " x ");
  EXPECT_EQ(all.options->lines, 12);
  ASSERT_TRUE(all.options->code_page);
  EXPECT_TRUE(all.options->code_page->IsLeadByte(0x81));
  EXPECT_TRUE(all.options->quiet);

  ParseResult none = ParseCommandLine({"--code-page=none", "f"});
  ASSERT_TRUE(none.options && none.options->code_page);
  EXPECT_FALSE(none.options->code_page->IsDoubleByte());
}

TEST(CommandLineTest, UsageErrorsExitWithTwo) {
  const std::vector<std::vector<std::string>> kCases = {
      {},
      {"--lines", "0", "f"},
      {"--lines", "many", "f"},
      {"--code-page", "1252", "f"},
      {"--frobnicate", "f"},
      {"a", "b"},
  };
  for (const auto& args : kCases) {
    const ParseResult result = ParseCommandLine(args);
    EXPECT_FALSE(result.options) << ::testing::PrintToString(args);
    EXPECT_EQ(result.exit_status, kExitUsage) << ::testing::PrintToString(args);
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
    flowed += continuation ? " " + line.substr(34) : "\n" + line;
  }
  EXPECT_GT(continued, 0);
  EXPECT_NE(flowed.find("closing lines included; an item larger on its own gets a part file of its "
                        "own"),
            std::string::npos)
      << help;
}

TEST(CommandLineTest, HelpAndVersionPrintAndSucceed) {
  const ParseResult help = ParseCommandLine({"--help"});
  EXPECT_FALSE(help.options);
  EXPECT_EQ(help.exit_status, kExitCompleted);
  EXPECT_NE(help.output.find("--lines"), std::string::npos);
  const ParseResult version = ParseCommandLine({"--version"});
  EXPECT_EQ(version.output, std::string("qarvel-split ") + QARVEL_VERSION + "\n");
}

}  // namespace
}  // namespace qarvel::cli
