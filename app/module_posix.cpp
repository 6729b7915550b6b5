/*
 * On Linux, names the running executable from the /proc/self/exe link and turns a code address
 * into its offset from the base of the loaded object that dladdr finds around it.
 */
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "app/module.h"

namespace qarvel {

std::string ModuleFileName() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "qarvel";
  const std::string full(path, static_cast<std::size_t>(length));
  return full.substr(full.find_last_of('/') + 1);
}

std::uint64_t ModuleOffset(const void* code) {
  Dl_info info{};
  const auto address = reinterpret_cast<std::uintptr_t>(code);
  if (dladdr(code, &info) == 0 || info.dli_fbase == nullptr) return address;
  return address - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
}

}  // namespace qarvel
