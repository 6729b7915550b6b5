// The running program's module, as the start-up failure report names it: one
// twin per build (module_posix.cpp, module_win32.cpp).
#pragma once

#include <cstdint>
#include <string>

namespace qarvel {

/// The file name, without folder, of the program's executable ("qarvel" or
/// "qarvel.exe" when the system does not say).
std::string ModuleFileName();
/// `code`'s offset in the module that holds it (the address itself when the
/// system knows no module there).
std::uint64_t ModuleOffset(const void* code);

}  // namespace qarvel
