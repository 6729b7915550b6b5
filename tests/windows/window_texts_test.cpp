// The message box's notes as the window shows them on Windows: UTF-8 words,
// part files named by their true names, the folder cut as the program holds
// paths (PathCodePage: UTF-8, so that a "\" after a Chinese folder name ends
// the folder under code page 936 too).
#include <gtest/gtest.h>

#include <string>

#include "base/wide_text.h"
#include "split/part_file_name.h"
#include "split/splitting_run.h"
#include "ui/run_message.h"

namespace qarvel {
namespace {

TEST(WindowTextsTest, TheMessageBoxsNotesNameThePartFilesWithoutTheirFolder) {
  const std::string text = RunMessageText(
      OutcomeMessage(RunOutcome::Completed),
      {LinesLeftOut{7, {5, 9, 13, 17, 21}},
       StaleParts{{"C:\\中\\拆分_4.xml", "C:\\中\\拆分_5.xml", "C:\\中\\拆分_6.xml"}}},
      PathCodePage(), SystemPathRules());
  EXPECT_EQ(WideFromUtf8(text),
            L"行了，哥们\n\n头部之后有 7 行不在完整的 item 中，没有写进拆分文件：第 "
            L"5、9、13、17、21 行等\n旁边还有 3 个不是这次写的拆分文件：拆分_4.xml 到 "
            L"拆分_6.xml（没有改动）");
}

}  // namespace
}  // namespace qarvel
