#include "ui/run_message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace qarvel {
namespace {

std::string Text(const std::vector<RunFinding>& findings) {
  return RunMessageText("行了，哥们", findings, CodePage(), kPosixPathRules);
}

TEST(RunMessageTest, NothingToTellLeavesTheMessageAlone) { EXPECT_EQ(Text({}), "行了，哥们"); }

// Each kind of finding in its one line, below the message and a blank line.
TEST(RunMessageTest, EachFindingIsOneLineBelowTheMessage) {
  const struct {
    RunFinding finding;
    std::string line;
  } kCases[] = {
      {EmptySource{}, "源文件是空的"},
      {Utf16Mark{}, "源文件以 UTF-16 字节顺序标记开头：按字节读取，第一个 NUL 字节处文本即结束"},
      {CutAtNul{54, 10, 4}, "文本在第 54 字节（第 10 行）的 NUL 字节处结束，其后 4 字节没有读取"},
      {NoItem{"/in/feed_1.xml"}, "没有一行含 <item>：feed_1.xml 只有声明和结尾两行"},
      {LinesLeftOut{1, {5}}, "头部之后有 1 行不在完整的 item 中，没有写进拆分文件：第 5 行"},
      {LinesLeftOut{7, {5, 9, 13, 17, 21}},
       "头部之后有 7 行不在完整的 item 中，没有写进拆分文件：第 5、9、13、17、21 行等"},
      {LargePart{"/in/feed_2.xml", true, 6002, 200000, 6000, 5000, 0},
       "feed_2.xml 有 6002 行，超过 5000 行的上限：其中一个 item 就有 6000 行"},
      {LargePart{"/in/feed_1.xml", true, 5010, 90000, 0, 5000, 0},
       "feed_1.xml 有 5010 行，超过 5000 行的上限：头部本身就这么大"},
      {LargePart{"/in/feed_3.xml", false, 6, 154, 3, 8, 100},
       "feed_3.xml 有 154 字节，超过 100 字节的上限：其中一个 item 就有 3 行"},
      {FirstPartEmpty{"/in/feed_1.xml"},
       "feed_1.xml 里没有 item：声明、头部和第一个 item 合起来超过了上限，导入它只会得到空的 feed"},
      {OrderBroken{5}, "item 标签在第 5 行顺序出错"},
      {OneLineItem{2}, "第 2 行在同一行里开始又结束一个 item：本工具拆分的是每行一个标签的 feed"},
      {FewLongLines{3, 5000, 40000},
       "源文件只有 3 行，少于 5000 行，每行平均 40000 字节：本工具按行拆分每行一个标签的 feed"},
      {StaleParts{{"/in/feed_4.xml"}}, "旁边还有一个不是这次写的拆分文件：feed_4.xml（没有改动）"},
      {StaleParts{{"/in/feed_4.xml", "/in/feed_5.xml", "/in/feed_6.xml"}},
       "旁边还有 3 个不是这次写的拆分文件：feed_4.xml 到 feed_6.xml（没有改动）"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Text({c.finding}), "行了，哥们\n\n" + c.line);
  }
  EXPECT_EQ(Text({EmptySource{}, StaleParts{{"/in/feed_1.xml"}}}),
            "行了，哥们\n\n源文件是空的\n旁边还有一个不是这次写的拆分文件：feed_1.xml（没有改动）");
}

// A header longer than the limit makes every part file large: the part files
// next to each other for the same reason are one line that names their range
// (their sizes spanned), so that the box does not grow by a line for each.
TEST(RunMessageTest, LargePartFilesNextToEachOtherAreOneLine) {
  std::vector<RunFinding> header;
  for (int part = 1; part <= 3000; ++part) {
    header.push_back(LargePart{"/in/s_" + std::to_string(part) + ".xml", true, 6003 + part % 3,
                               60000, 0, 5000, 0});
  }
  EXPECT_EQ(Text(header),
            "行了，哥们\n\ns_1.xml 到 s_3000.xml 这 3000 个拆分文件各有 6003 到 6005 行，超过 "
            "5000 行的上限：头部本身就这么大");
  const std::vector<RunFinding> mixed = {
      LargePart{"/in/s_1.xml", true, 6010, 0, 0, 5000, 0},
      LargePart{"/in/s_2.xml", true, 6010, 0, 0, 5000, 0},
      LargePart{"/in/s_3.xml", true, 7000, 0, 6990, 5000, 0},
      LargePart{"/in/s_5.xml", true, 8000, 0, 7990, 5000, 0},
      LargePart{"/in/s_6.xml", false, 12, 900, 9, 20, 500},
      StaleParts{{"/in/s_7.xml"}},
  };
  EXPECT_EQ(Text(mixed),
            "行了，哥们\n\n"
            "s_1.xml 到 s_2.xml 这 2 个拆分文件各有 6010 行，超过 5000 行的上限：头部本身就这么大\n"
            "s_3.xml 到 s_5.xml 这 2 个拆分文件各有 7000 到 8000 行，超过 5000 行的上限：每个里都有"
            "一个 item 就有 6990 到 7990 行\n"
            "s_6.xml 有 900 字节，超过 500 字节的上限：其中一个 item 就有 9 行\n"
            "旁边还有一个不是这次写的拆分文件：s_7.xml（没有改动）");
}

// Past kMostNoteLines lines of notes, one line says how many more there are.
TEST(RunMessageTest, TheNotesStopAfterAScreenfulWithOneLineForTheRest) {
  std::vector<RunFinding> alternating;
  for (int part = 1; part <= 25; ++part) {
    alternating.push_back(
        LargePart{"/in/s_" + std::to_string(part) + ".xml", part % 2 == 0, 9, 900, 8, 5, 500});
  }
  const std::string text = Text(alternating);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + 20);
  EXPECT_EQ(text.substr(text.rfind('\n') + 1), "及另外 5 个…");
  EXPECT_NE(text.find("s_20.xml"), std::string::npos);
  EXPECT_EQ(text.find("s_21.xml"), std::string::npos);
  alternating.resize(20);
  EXPECT_EQ(Text(alternating).find("及另外"), std::string::npos);
}

// The folder is cut as the run's rules cut it: under the Windows rules and
// code page 936 the "\" that is the second byte of 淺 ("\x9C\x5C") is part of
// the name, and "/" is an ordinary byte.
TEST(RunMessageTest, PartFilesAreNamedWithoutTheFolderByTheRunsRules) {
  const std::string text = RunMessageText("有问题", {StaleParts{{"C:\\a/b\\\x9C\\feed_2.xml"}}},
                                          CodePage::Gbk(), kWindowsPathRules);
  EXPECT_EQ(text, "有问题\n\n旁边还有一个不是这次写的拆分文件：\x9C\\feed_2.xml（没有改动）");
}

}  // namespace
}  // namespace qarvel
