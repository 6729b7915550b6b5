#include "base/utf16.h"

#include <gtest/gtest.h>

namespace qarvel {
namespace {

// Names as a user's files have them, each way round.
TEST(Utf16Test, NamesGoBothWays) {
  const struct {
    std::string_view utf8;
    std::u16string_view utf16;
  } kCases[] = {
      {"", u""},
      {"feed.xml", u"feed.xml"},
      {"stra\xC3\x9F"
       "e.xml",
       u"straße.xml"},
      {"\xED\x95\x9C\xEA\xB5\xAD.xml", u"한국.xml"},
      {"emoji\xF0\x9F\x98\x80.xml", u"emoji\U0001F600.xml"},
      {"D:\\\xE5\xAF\xBC\xE5\x87\xBA\\\xE5\x8D\x9A\xE5\xAE\xA2.xml", u"D:\\导出\\博客.xml"},
      {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", u"\uFFFF\U0010FFFF"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8) << c.utf8;
    EXPECT_EQ(Utf16Length(c.utf8), c.utf16.size()) << c.utf8;
  }
}

// A name may hold a surrogate without its partner: it survives the way
// through UTF-8 and back, as the three bytes of its code point.
TEST(Utf16Test, ALoneSurrogateSurvivesTheRoundTrip) {
  const std::u16string kCases[] = {
      {u'a', char16_t{0xD83D}, u'b'},
      {char16_t{0xDE00}},
      {char16_t{0xDE00}, char16_t{0xD83D}},  // the wrong order: two lone ones
      {u'x', char16_t{0xD83D}},
  };
  for (const std::u16string& name : kCases) {
    const std::string utf8 = Utf8FromUtf16(name);
    EXPECT_EQ(Utf16FromUtf8(utf8), name);
    EXPECT_EQ(Utf16Length(utf8), name.size());
  }
  EXPECT_EQ(Utf8FromUtf16(std::u16string{char16_t{0xD83D}}), "\xED\xA0\xBD");
}

// Bytes that are no UTF-8 become U+FFFD, one for each byte where no
// well-formed sequence starts; the text after them is read as before.
TEST(Utf16Test, BytesThatAreNoUtf8BecomeReplacementCharacters) {
  const struct {
    std::string_view utf8;
    std::u16string_view utf16;
  } kCases[] = {
      {"\xB2\xF0\xB7\xD6", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // 拆分 in code page 936
      {"a\xC3", u"a\uFFFD"},                              // cut short
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // an overlong "/"
      {"\xE0\x80\xAF.", u"\uFFFD\uFFFD\uFFFD."},
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xE4\xB8x", u"\uFFFD\uFFFDx"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16) << ::testing::PrintToString(std::string(c.utf8));
    EXPECT_EQ(Utf16Length(c.utf8), c.utf16.size());
  }
}

}  // namespace
}  // namespace qarvel
