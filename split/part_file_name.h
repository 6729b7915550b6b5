// Naming part files after their source, and the folder that holds the source.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/code_page.h"
#include "split/path_rules.h"

namespace qarvel {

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
