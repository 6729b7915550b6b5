/*
 * On Windows, takes the executable's name from the process's own module path and turns a code
 * address into its offset from the base of the module that holds it.
 */
#include <windows.h>

#include <cstdint>
#include <string>

#include "app/module.h"
#include "base/wide_text.h"

namespace qarvel {

std::string ModuleFileName() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return "qarvel.exe";
  const std::string full = Utf8FromWide(std::wstring_view(path, length));
  return full.substr(full.find_last_of("\\/:") + 1);
}

std::uint64_t ModuleOffset(const void* code) {
  HMODULE module = nullptr;
  const auto address = reinterpret_cast<std::uintptr_t>(code);
  // The flag leaves the module's reference count as it was, so the handle needs no release.
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCWSTR>(code), &module)) {
    return address;
  }
  return address - reinterpret_cast<std::uintptr_t>(module);
}

}  // namespace qarvel
