/*
 * Checks the argument built from each kind of target against the folder "/home/u": web addresses
 * and absolute paths are kept, while option-like, drive-like and scheme-less targets are joined,
 * and a root folder gets no second slash.
 */
#include "gui/shell_argument.h"

#include <gtest/gtest.h>

namespace qarvel {
namespace {

TEST(ShellOpenArgumentTest, Table) {
  struct Case {
    const char* target;
    const char* argument;
  };
  for (const Case& c : {
           Case{"https://www.mossbay.example/", "https://www.mossbay.example/"},
           Case{"/data/feeds/", "/data/feeds/"},
           Case{"", "/home/u"},
           Case{"feeds/", "/home/u/feeds/"},
           Case{"-e", "/home/u/-e"},
           Case{"--help/", "/home/u/--help/"},
           Case{"C:", "/home/u/C:"},
           Case{"a b/", "/home/u/a b/"},
           Case{"://x", "/home/u/://x"},
       }) {
    EXPECT_EQ(ShellOpenArgument(c.target, "/home/u"), c.argument) << c.target;
  }
  EXPECT_EQ(ShellOpenArgument("x/", "/"), "/x/");
}

}  // namespace
}  // namespace qarvel
