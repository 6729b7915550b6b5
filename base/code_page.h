// Code-page facts: which bytes of the system's ANSI code page start a
// double-byte character, and the second-byte test built on them.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace qarvel {

/// The lead-byte table of one code page. A default-constructed table has no
/// lead bytes, which is what every single-byte code page and UTF-8 give.
class CodePage {
 public:
  CodePage() = default;

  /// A double-byte code page whose lead bytes are `first` to `last`, inclusive.
  static CodePage WithLeadRange(unsigned char first, unsigned char last);
  /// Code page 936 (GBK): lead bytes 0x81 to 0xFE.
  static CodePage Gbk();

  void AddLeadRange(unsigned char first, unsigned char last);
  bool IsDoubleByte() const { return double_byte_; }
  bool IsLeadByte(unsigned char byte) const { return lead_[byte]; }

 private:
  std::array<bool, 256> lead_{};
  bool double_byte_ = false;
};

/// The system's code page, read from the operating system on the first call
/// (call it once at start-up) and unchanged for the rest of the process.
const CodePage& SystemCodePage();

/// No ANSI double-byte code page (932, 936, 949, 950) has a second byte below
/// this one: "<", "." and ":" always stand for themselves.
inline constexpr unsigned char kLowestSecondByte = 0x40;

/// True when byte `index` of `text` is the second byte of a double-byte
/// character: it is no lower than kLowestSecondByte, and the run of lead bytes
/// directly before it, counted back to the first byte that is no lead byte or
/// to the start of `text`, is odd in length. Never true under a single-byte
/// code page, nor for index 0. (A UTF-8 character read as code page 936 is
/// three lead-range bytes; the byte floor keeps a tag after it a tag.)
bool IsSecondByte(std::string_view text, std::size_t index, const CodePage& code_page);

}  // namespace qarvel
