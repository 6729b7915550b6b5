#include <windows.h>

#include "base/current_folder.h"

namespace qarvel {

// The path in the ANSI code page, as every other path of the program.
std::optional<std::string> CurrentFolder() {
  const DWORD size = ::GetCurrentDirectoryA(0, nullptr);
  if (size == 0) return std::nullopt;
  std::string folder(size, '\0');
  const DWORD length = ::GetCurrentDirectoryA(size, folder.data());
  if (length == 0 || length >= size) return std::nullopt;
  folder.resize(length);
  return folder;
}

}  // namespace qarvel
