#include <windows.h>

#include "base/current_folder.h"
#include "base/wide_text.h"

namespace qarvel {

// The path in UTF-8, as every other path of the program.
std::optional<std::string> CurrentFolder() {
  const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
  if (size == 0) return std::nullopt;
  std::wstring folder(size, L'\0');
  const DWORD length = ::GetCurrentDirectoryW(size, folder.data());
  if (length == 0 || length >= size) return std::nullopt;
  folder.resize(length);
  return Utf8FromWide(folder);
}

}  // namespace qarvel
