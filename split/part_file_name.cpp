#include "split/part_file_name.h"

#include <string>

namespace qarvel {

namespace {

// The 1-based position of the last byte of `path` that is one of `delimiters`
// and no second byte, or 0. A delimiter that is a second byte is passed over
// together with its lead byte.
std::size_t FindLastDelimiter(std::string_view path, std::string_view delimiters,
                              const CodePage& code_page) {
  std::size_t i = path.size();
  while (i > 0) {
    const char byte = path[i - 1];
    if (delimiters.find(byte) == std::string_view::npos) {
      --i;
    } else if (IsSecondByte(path, i - 1, code_page)) {
      i -= 2;  // a second byte is never the first byte, so i >= 2 here
    } else {
      return i;
    }
  }
  return 0;
}

}  // namespace

std::string PartFileName(std::string_view source_path, std::int64_t part_number,
                         const CodePage& code_page, const PathRules& rules) {
  const std::size_t k = FindLastDelimiter(source_path, rules.name_delimiters, code_page);
  const std::string_view stem =
      k > 0 && source_path[k - 1] == '.' ? source_path.substr(0, k - 1) : source_path;
  std::string name(stem);
  name += '_';
  name += std::to_string(part_number);
  name += ".xml";
  return name;
}

std::string PartFileName(std::string_view source_path, std::int64_t part_number) {
  return PartFileName(source_path, part_number, PathCodePage(), SystemPathRules());
}

std::string TemporaryPartName(std::string_view part_path) {
  std::string name(part_path);
  name += kTemporarySuffix;
  return name;
}

std::string FolderOfSource(std::string_view source_path, const CodePage& code_page,
                           const PathRules& rules) {
  return std::string(
      source_path.substr(0, FindLastDelimiter(source_path, rules.folder_separators, code_page)));
}

}  // namespace qarvel
