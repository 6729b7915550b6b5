/*
 * Turns dropped URIs into local paths. FirstFileOfUriList walks the list line by line, trims each
 * line and skips comments and blank lines, and hands each entry to LocalPathOfFileUri. That
 * function checks the scheme, cuts off any query or fragment, accepts only an empty or localhost
 * host, and percent-decodes the path.
 */
#include "gui/file_uri.h"

#include <cctype>

namespace qarvel {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    // Only the text is lowered, so `prefix` must be given in lowercase.
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// `text` with each "%XY" turned into the byte 0xXY; nothing when one is NUL.
std::optional<std::string> DecodePercentEscapes(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text: a "%4" at the end stays as it is.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        // E.g. "%e4" gives 14 * 16 + 4 = 228, the byte 0xE4.
        const char byte = static_cast<char>(high * 16 + low);
        // One escaped NUL rejects the whole path.
        if (byte == '\0') return std::nullopt;
        decoded += byte;
        i += 2;
        continue;
      }
    }
    decoded += text[i];
  }
  return decoded;
}

std::string_view Trimmed(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = line.find_last_not_of(" \t\r");
  return line.substr(first, last - first + 1);
}

}  // namespace

std::optional<std::string> LocalPathOfFileUri(std::string_view uri) {
  constexpr std::string_view kScheme = "file:";
  if (!StartsWithNoCase(uri, kScheme)) return std::nullopt;
  std::string_view rest = uri.substr(kScheme.size());
  const std::size_t end = rest.find_first_of("?#");
  // E.g. "/tmp/a.xml?x=1" is cut to "/tmp/a.xml".
  if (end != std::string_view::npos) rest = rest.substr(0, end);
  if (rest.substr(0, 2) == "//") {
    // An authority: the host, up to the path's first "/".
    rest.remove_prefix(2);
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view host = rest.substr(0, slash);
    // The host must be empty or exactly "localhost" in any case, so "localhost.example" fails its
    // length check.
    if (!host.empty() && !(host.size() == 9 && StartsWithNoCase(host, "localhost"))) {
      return std::nullopt;
    }
    rest.remove_prefix(slash);
  }
  // Without an authority the path must still be absolute, so "file:relative.xml" gives nothing.
  if (rest.empty() || rest.front() != '/') return std::nullopt;
  return DecodePercentEscapes(rest);
}

std::optional<std::string> FirstFileOfUriList(std::string_view uri_list) {
  while (!uri_list.empty()) {
    const std::size_t end = uri_list.find('\n');
    // Trimming also removes the CR of a CR LF line end.
    const std::string_view line = Trimmed(uri_list.substr(0, end));
    uri_list.remove_prefix(end == std::string_view::npos ? uri_list.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    if (std::optional<std::string> path = LocalPathOfFileUri(line)) return path;
  }
  return std::nullopt;
}

}  // namespace qarvel
