/*
 * Converts between UTF-8 and UTF-16 by way of code points. Decode reads one UTF-8 sequence, or
 * gives U+FFFD for a single bad byte, and Append writes a code point as one to four bytes.
 * Utf16Length walks the text with the same Decode, so its count matches what Utf16FromUtf8
 * produces.
 */
#include "base/utf16.h"

namespace qarvel {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The code point that starts at `text[i]`, and how many bytes it takes:
// U+FFFD for one byte where no well-formed sequence starts (an overlong form,
// a code point past U+10FFFF, a sequence cut short).
char32_t Decode(std::string_view text, std::size_t i, std::size_t& size) {
  const auto lead = static_cast<unsigned char>(text[i]);
  // size stays 1 on every failure, so the caller moves on by one byte.
  size = 1;
  if (lead < 0x80) return lead;
  std::size_t length = 0;
  char32_t code = 0;
  char32_t least = 0;
  // C0 and C1 could only start overlong forms, and F5 to FF only code points past U+10FFFF, so
  // these bytes fall to the replacement, as do continuation bytes.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return kReplacement;
  }
  if (i + length > text.size()) return kReplacement;
  for (std::size_t k = 1; k < length; ++k) {
    const auto byte = static_cast<unsigned char>(text[i + k]);
    if (!IsContinuation(byte)) return kReplacement;
    code = (code << 6) | (byte & 0x3F);
  }
  // Surrogate code points are not rejected here, so the three bytes that Append writes for a lone
  // surrogate decode back to it. E0 80 AF gives 0x2F, below 0x800, so only the lead byte is
  // replaced.
  if (code < least || code > 0x10FFFF) return kReplacement;
  size = length;
  return code;
}

void Append(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::u16string Utf16FromUtf8(std::string_view text) {
  std::u16string out;
  // A code point never takes more UTF-16 units than UTF-8 bytes, so this reservation is enough.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t size = 0;
    const char32_t code = Decode(text, i, size);
    if (code < 0x10000) {
      out += static_cast<char16_t>(code);
    } else {
      // For example, U+1F600 less 0x10000 is 0xF600, which gives D83D and DE00.
      out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    }
    i += size;
  }
  return out;
}

std::string Utf8FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    // Only a high surrogate directly followed by a low one is combined; any other surrogate goes
    // to Append alone.
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      Append(out, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else {
      Append(out, unit);
    }
  }
  return out;
}

std::size_t Utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t size = 0;
    units += Decode(text, i, size) < 0x10000 ? 1 : 2;
    i += size;
  }
  return units;
}

}  // namespace qarvel
