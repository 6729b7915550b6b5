// The shell's open action: ShellExecuteA with the verb "OPEN", no owner,
// no parameters, no working folder and a maximised window. Its result is not
// examined.
#include <windows.h>
// Needs windows.h first.
#include <shellapi.h>

#include <string>

#include "gui/win32/internal.h"

namespace qarvel::win32 {

void ShellOpenMaximised(std::string_view target) {
  const std::string file(target);
  ::ShellExecuteA(nullptr, "OPEN", file.c_str(), "", "", SW_SHOWMAXIMIZED);
}

}  // namespace qarvel::win32
