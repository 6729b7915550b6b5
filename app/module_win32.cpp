#include <windows.h>

#include <cstdint>
#include <string>

#include "app/module.h"

namespace qarvel {

std::string ModuleFileName() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return "qarvel.exe";
  const std::string full(path, length);
  return full.substr(full.find_last_of("\\/:") + 1);
}

std::uint64_t ModuleOffset(const void* code) {
  HMODULE module = nullptr;
  const auto address = reinterpret_cast<std::uintptr_t>(code);
  if (!GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCSTR>(code), &module)) {
    return address;
  }
  return address - reinterpret_cast<std::uintptr_t>(module);
}

}  // namespace qarvel
