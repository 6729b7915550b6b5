// The ANSI call, as every file operation here makes it: the C++ library's
// file system functions would read the name's bytes otherwise than as the
// ANSI code page (a Chinese name under code page 936 is then never found).
#include <windows.h>

#include "split/file_exists.h"

namespace qarvel {

bool FileExists(const std::string& path) {
  return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool FolderExists(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace qarvel
