#include "split/part_file_name.h"

#include <algorithm>
#include <string>

#include "split/splitting_run.h"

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

std::string PartStem(std::string_view source_path, const CodePage& code_page,
                     const PathRules& rules) {
  const std::size_t k = FindLastDelimiter(source_path, rules.name_delimiters, code_page);
  const std::string_view stem =
      k > 0 && source_path[k - 1] == '.' ? source_path.substr(0, k - 1) : source_path;
  std::string name(stem);
  name += '_';
  return name;
}

std::string PartFileName(std::string_view source_path, std::int64_t part_number,
                         const CodePage& code_page, const PathRules& rules) {
  std::string name = PartStem(source_path, code_page, rules);
  name += std::to_string(part_number);
  name += ".xml";
  return name;
}

std::string PartFileName(std::string_view source_path, std::int64_t part_number) {
  return PartFileName(source_path, part_number, PathCodePage(), SystemPathRules());
}

std::string RunPartStem(std::string_view source_path, const RunSettings& settings) {
  const CodePage& code_page = settings.CodePageOfPaths();
  const PathRules& rules = settings.PathRulesOfPaths();
  std::string stem = PartStem(source_path, code_page, rules);
  const std::string& folder = settings.output_folder;
  if (folder.empty()) return stem;
  // The source's folder is a prefix of every part file's name: the name's
  // delimiters include the folder's separators, and both searches step over
  // the same second bytes.
  const std::size_t source_folder = FolderOfSource(source_path, code_page, rules).size();
  const bool ends_with_separator =
      folder.back() == '/' || FolderOfSource(folder, code_page, rules).size() == folder.size();
  std::string path = folder;
  if (!ends_with_separator) path += rules.folder_separators.front();
  path.append(stem, source_folder);
  return path;
}

std::string RunPartFileName(std::string_view source_path, std::int64_t part_number,
                            const RunSettings& settings) {
  std::string name = RunPartStem(source_path, settings);
  name += std::to_string(part_number);
  name += ".xml";
  return name;
}

namespace {

constexpr std::size_t kTagDigits = 16;
constexpr std::string_view kPartSuffix = ".xml.";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f'); }

}  // namespace

std::string TemporaryPartName(std::string_view part_path, std::uint64_t tag) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string name(part_path);
  name += '.';
  for (int shift = 60; shift >= 0; shift -= 4) name += kHex[(tag >> shift) & 0xF];
  name += kTemporarySuffix;
  return name;
}

// stem_name, the digits of a part number, ".xml.", the tag's digits and the
// suffix.
bool IsTemporaryPartName(std::string_view name, std::string_view stem_name) {
  if (!name.starts_with(stem_name) || !name.ends_with(kTemporarySuffix)) return false;
  name.remove_prefix(stem_name.size());
  name.remove_suffix(kTemporarySuffix.size());
  std::size_t digits = 0;
  while (digits < name.size() && IsDigit(name[digits])) ++digits;
  if (digits == 0) return false;
  name.remove_prefix(digits);
  if (!name.starts_with(kPartSuffix)) return false;
  name.remove_prefix(kPartSuffix.size());
  return name.size() == kTagDigits &&
         std::all_of(name.begin(), name.end(), [](char c) { return IsHexDigit(c); });
}

std::string FolderOfSource(std::string_view source_path, const CodePage& code_page,
                           const PathRules& rules) {
  return std::string(
      source_path.substr(0, FindLastDelimiter(source_path, rules.folder_separators, code_page)));
}

}  // namespace qarvel
