// The system's code page on POSIX systems: the character set of the locale
// that the environment selects (LC_ALL, LC_CTYPE, LANG).
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "base/code_page.h"

namespace qarvel {

namespace {

// Drops "-" and "_" and upper-cases, so "utf-8" and "UTF8" compare equal and "Big5-HKSCS" becomes
// BIG5HKSCS.
std::string Normalised(const char* name) {
  std::string result;
  for (const char* p = name; *p; ++p) {
    if (*p == '-' || *p == '_') continue;
    result += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  }
  return result;
}

std::string LocaleCodeset() {
  // The empty name takes the locale from the environment; if it can't be made, the empty codeset
  // maps to no lead bytes.
  locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return {};
  // The string is copied before freelocale, since nl_langinfo_l's result belongs to that locale.
  std::string codeset = nl_langinfo_l(CODESET, locale);
  freelocale(locale);
  return Normalised(codeset.c_str());
}

CodePage CodePageOfCodeset(const std::string& codeset) {
  // These Chinese and Korean sets all share GBK's lead range, 0x81 to 0xFE.
  static const char* const kGbkLike[] = {"GBK",       "GB2312", "GB18030", "CP936", "EUCCN", "BIG5",
                                         "BIG5HKSCS", "CP950",  "EUCKR",   "CP949", "UHC"};
  if (std::find(std::begin(kGbkLike), std::end(kGbkLike), codeset) != std::end(kGbkLike))
    return CodePage::Gbk();
  if (codeset == "SHIFTJIS" || codeset == "SJIS" || codeset == "CP932") {
    CodePage code_page = CodePage::WithLeadRange(0x81, 0x9F);
    code_page.AddLeadRange(0xE0, 0xFC);
    return code_page;
  }
  if (codeset == "EUCJP") {
    CodePage code_page = CodePage::WithLeadRange(0x8E, 0x8F);
    code_page.AddLeadRange(0xA1, 0xFE);
    return code_page;
  }
  return CodePage();  // UTF-8 and the single-byte sets
}

}  // namespace

const CodePage& SystemCodePage() {
  // Worked out once, on the first call; later changes to the environment are not seen.
  static const CodePage code_page = CodePageOfCodeset(LocaleCodeset());
  return code_page;
}

}  // namespace qarvel
