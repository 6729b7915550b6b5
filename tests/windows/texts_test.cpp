// The Windows build's texts are UTF-8, made by the compiler from the same
// UTF-8 sources as the Linux build's, and reach the wide calls as these very
// characters whatever the ANSI code page.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/wide_text.h"
#include "split/splitting_run.h"

namespace qarvel {
namespace {

TEST(TextsTest, MessagesAreUtf8) {
  const struct {
    std::string_view text;
    std::string_view bytes;
    std::wstring_view characters;
  } kCases[] = {
      {OutcomeMessage(RunOutcome::Completed),
       "\xE8\xA1\x8C\xE4\xBA\x86\xEF\xBC\x8C\xE5\x93\xA5\xE4\xBB\xAC", L"行了，哥们"},
      {OutcomeMessage(RunOutcome::NotSplit), "\xE4\xB8\x8D\xE7\x94\xA8\xE6\x8B\x86\xE5\x88\x86",
       L"不用拆分"},
      {OutcomeMessage(RunOutcome::Problem), "\xE6\x9C\x89\xE9\x97\xAE\xE9\xA2\x98", L"有问题"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.text, c.bytes);
    EXPECT_EQ(WideFromUtf8(c.text), c.characters);
  }
}

TEST(TextsTest, AsciiTextsAreUnchanged) {
  EXPECT_EQ(kDeclarationLine.size(), 38u);
  EXPECT_EQ(kClosingEntry, std::string_view(" </channel>\x0D\x0A</rss>"));
  EXPECT_EQ(WideFromUtf8(kItemStartTag), L"<item>");
}

}  // namespace
}  // namespace qarvel
