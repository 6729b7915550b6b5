// The window's own texts are code page 936 bytes, made by the compiler from
// the same UTF-8 sources as the Linux build's, like the run's messages.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <string_view>

#include "split/splitting_run.h"
#include "ui/run_message.h"

namespace qarvel {
namespace {

std::wstring FromCodePage936(std::string_view bytes) {
  std::wstring wide(bytes.size(), L'\0');
  const int length =
      ::MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                            wide.data(), static_cast<int>(wide.size()));
  wide.resize(length > 0 ? length : 0);
  return wide;
}

// The words for what a run has to tell, with the part files' names in the
// same code page (拆分 is "\xB2\xF0\xB7\xD6").
TEST(WindowTextsTest, TheMessageBoxsNotesAreCodePage936Text) {
  const std::string text =
      RunMessageText(OutcomeMessage(RunOutcome::Completed),
                     {LinesLeftOut{7, {5, 9, 13, 17, 21}},
                      StaleParts{{"C:\\\xB2\xF0\xB7\xD6_4.xml", "C:\\\xB2\xF0\xB7\xD6_5.xml",
                                  "C:\\\xB2\xF0\xB7\xD6_6.xml"}}},
                     CodePage::Gbk(), kWindowsPathRules);
  EXPECT_EQ(FromCodePage936(text),
            L"行了，哥们\n\n头部之后有 7 行不在完整的 item 中，没有写进拆分文件：第 "
            L"5、9、13、17、21 行等\n旁边还有 3 个不是这次写的拆分文件：拆分_4.xml 到 "
            L"拆分_6.xml（没有改动）");
}

}  // namespace
}  // namespace qarvel
