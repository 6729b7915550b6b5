// The wide call with the path's own characters: the C++ library's file system
// functions would read the name's bytes as the ANSI code page, not as the
// UTF-8 that the program holds paths in.
#include <windows.h>

#include "split/file_exists.h"
#include "split/win32_files.h"

namespace qarvel {

bool FileExists(const std::string& path) {
  return ::GetFileAttributesW(win32::SystemPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace qarvel
