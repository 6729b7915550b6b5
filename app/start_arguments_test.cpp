#include "app/start_arguments.h"

#include <gtest/gtest.h>

#include <sstream>

namespace qarvel {
namespace {

struct Case {
  std::vector<std::string> arguments;
  bool options;
  std::optional<std::string> path;
  std::size_t paths;
  bool help;
  bool version;
  std::optional<std::string> unknown_option = std::nullopt;
};

TEST(StartArgumentsTest, PathsAndOptions) {
  const Case kCases[] = {
      {{}, true, std::nullopt, 0, false, false},
      {{"C:\\数据\\feed.xml"}, false, "C:\\数据\\feed.xml", 1, false, false},
      {{" two words "}, true, " two words ", 1, false, false},
      {{"a.xml", "b.xml"}, true, "a.xml", 2, false, false},
      {{"--help"}, true, std::nullopt, 0, true, false},
      {{"--version"}, true, std::nullopt, 0, false, true},
      {{"a.xml", "--version", "--help"}, true, "a.xml", 1, true, false},
      // After "--" everything is a path; before it an argument that starts
      // with "-" is an option, and one it does not know a usage error.
      {{"--", "--help", "-x"}, true, "--help", 2, false, false},
      {{"-x", "a.xml", "--helpx"}, true, "a.xml", 1, false, false, "-x"},
      {{"--helpx", "--", "-x"}, true, "-x", 1, false, false, "--helpx"},
      {{"-"}, true, "-", 1, false, false},
      {{"-x"}, false, "-x", 1, false, false},
      // Without options every argument is a path, "--" included.
      {{"--help", "--", "a.xml"}, false, "--help", 3, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments) + (c.options ? " with options" : ""));
    const StartArguments start = ReadStartArguments(c.arguments, c.options);
    EXPECT_EQ(start.path, c.path);
    EXPECT_EQ(start.paths, c.paths);
    EXPECT_EQ(start.help, c.help);
    EXPECT_EQ(start.version, c.version);
    EXPECT_EQ(start.unknown_option, c.unknown_option);
  }
  EXPECT_EQ(UsageErrorText("-x"),
            "qarvel: unknown option '-x'. To open a file of that name, write ./-x or -- -x\n"
            "Run with --help for more information.\n");
}

// The help fits 80 columns, names both options and ends with the exit
// statuses, each a line of its own after the "Exit status:" heading (the
// man page's EXIT STATUS section is made from them).
TEST(StartArgumentsTest, TheHelpAndTheVersion) {
  std::istringstream lines(HelpText());
  std::string last_heading;
  int statuses = 0;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 80u) << line;
    if (!line.empty() && line.back() == ':') last_heading = line;
    if (last_heading == "Exit status:" && line.rfind("  ", 0) == 0 && line[2] != ' ') ++statuses;
  }
  EXPECT_EQ(last_heading, "Exit status:");
  EXPECT_EQ(statuses, 4);
  EXPECT_NE(HelpText().find("  --help "), std::string::npos);
  EXPECT_NE(HelpText().find("  --version "), std::string::npos);
  EXPECT_EQ(VersionText(), std::string("qarvel ") + QARVEL_VERSION + "\n");
}

}  // namespace
}  // namespace qarvel
