// Naming part files after their source, and the folder that holds the source.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/code_page.h"
#include "split/path_rules.h"

namespace qarvel {

/// The path of part file `part_number` of `source_path`: the source stem (the
/// path without its extension), "_", the number in decimal and ".xml".
/// Pure string work: never touches the file system and accepts any path.
/// A delimiter byte that is the second byte of a double-byte character (by
/// `code_page`) is stepped over together with its lead byte.
std::string PartFileName(std::string_view source_path, std::int64_t part_number,
                         const CodePage& code_page, const PathRules& rules);

/// PartFileName with the system's code page and path rules.
std::string PartFileName(std::string_view source_path, std::int64_t part_number);

/// The file that part file `part_path` is written to before it takes its
/// name: the name followed by kTemporarySuffix. No part file name ends so, so
/// no importer that looks for part files takes one for a part.
inline constexpr std::string_view kTemporarySuffix = ".qarvel-tmp";
std::string TemporaryPartName(std::string_view part_path);

/// The source path up to and including its last folder separator, or empty
/// when it has none.
std::string FolderOfSource(std::string_view source_path, const CodePage& code_page,
                           const PathRules& rules);

}  // namespace qarvel
