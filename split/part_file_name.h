// Naming part files after their source, and the folder that holds the source:
// the bytes that cut a path, the name rule, the names a part file has while
// it is written, and the folder rule.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/code_page.h"

namespace qarvel {

/// The bytes that cut a source path: where its extension starts (the name
/// rule) and where its folder ends (the folder rule).
struct PathRules {
  /// Bytes whose last occurrence ends the name search; the stem is cut there
  /// when that byte is ".". Always includes ".".
  std::string_view name_delimiters;
  /// Bytes whose last occurrence ends the folder; the folder keeps it.
  std::string_view folder_separators;
};
// A delimiter that is the second byte of a double-byte character is passed
// over together with its lead byte. Of the delimiters below only "\" (0x5C)
// can be one: the others lie below kLowestSecondByte, so a folder name in
// UTF-8, whose bytes look like lead bytes, still ends at its "/".

/// Windows paths: ".", "\" and ":" for the name, "\" and ":" for the folder.
/// The slash is an ordinary byte.
inline constexpr PathRules kWindowsPathRules{".\\:", "\\:"};
/// POSIX paths: "." and "/" for the name, "/" for the folder.
inline constexpr PathRules kPosixPathRules{"./", "/"};

/// The rules of the system the program was built for.
const PathRules& SystemPathRules();

/// The code page whose double-byte characters the path rules step over, as
/// the program holds paths: on POSIX systems the system's (a path is the
/// locale's bytes), on Windows none (a path is UTF-8 there, converted to
/// UTF-16 at the system's calls, and no byte of a multi-byte UTF-8 character
/// is below 0x80). The feed's own bytes keep the system's code page.
const CodePage& PathCodePage();

struct RunSettings;

/// The path of part file `part_number` of `source_path`: the source stem (the
/// path without its extension), "_", the number in decimal and ".xml".
/// Pure string work: never touches the file system and accepts any path.
/// A delimiter byte that is the second byte of a double-byte character (by
/// `code_page`) is stepped over together with its lead byte.
std::string PartFileName(std::string_view source_path, std::int64_t part_number,
                         const CodePage& code_page, const PathRules& rules);

/// PartFileName with the system's code page and path rules.
std::string PartFileName(std::string_view source_path, std::int64_t part_number);

/// What PartFileName puts before the number: the source stem and "_".
std::string PartStem(std::string_view source_path, const CodePage& code_page,
                     const PathRules& rules);

/// The path of part file `part_number` of a run on `source_path` with
/// `settings`: PartFileName with the settings' code page and path rules (the
/// system's where they are null), or, when settings.output_folder is set, the
/// same name in that folder: the folder, a separator unless it ends with one
/// (or with "/"), and the part file's name without the source's folder
/// (FolderOfSource). Every part name a run forms, tells or looks for is this
/// one. Pure string work, as PartFileName.
std::string RunPartFileName(std::string_view source_path, std::int64_t part_number,
                            const RunSettings& settings);
/// What RunPartFileName puts before the number.
std::string RunPartStem(std::string_view source_path, const RunSettings& settings);

/// A name that part file `part_path` may have while it is written: the part
/// file's name, ".", `tag` in 16 hexadecimal digits and kTemporarySuffix.
/// The tag is the run's own, so no other run takes the name; and no part file
/// name ends so, so no importer that looks for part files takes one for a
/// part.
inline constexpr std::string_view kTemporarySuffix = ".qarvel-tmp";
std::string TemporaryPartName(std::string_view part_path, std::uint64_t tag);
/// Whether `name`, a file name without its folder, is a TemporaryPartName of
/// a part file whose name (without its folder) starts with `stem_name`.
bool IsTemporaryPartName(std::string_view name, std::string_view stem_name);

/// The source path up to and including its last folder separator, or empty
/// when it has none.
std::string FolderOfSource(std::string_view source_path, const CodePage& code_page,
                           const PathRules& rules);

}  // namespace qarvel
