// Whether a file of a name is there, with the name as the file operations
// take it: bytes as they are on POSIX, ANSI code page text on Windows.
#pragma once

#include <string>

namespace qarvel {

/// Whether `path` names anything in the file system (a file, a folder, a
/// device; through a link, what it leads to). False when it cannot be told,
/// for instance for a folder that may not be read. Never throws.
bool FileExists(const std::string& path);

/// Whether `path` names a folder (through a link, the folder it leads to).
/// False when it cannot be told. Never throws.
bool FolderExists(const std::string& path);

}  // namespace qarvel
