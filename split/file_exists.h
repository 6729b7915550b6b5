// Whether a file of a name is there, with the name as the file operations
// take it: bytes as they are on POSIX, UTF-8 on Windows.
#pragma once

#include <string>

namespace qarvel {

/// Whether `path` names anything in the file system (a file, a folder, a
/// device; through a link, what it leads to). False when it cannot be told,
/// for instance for a folder that may not be read. Never throws.
bool FileExists(const std::string& path);

}  // namespace qarvel
