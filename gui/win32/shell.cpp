// The shell's open action: ShellExecuteW with the verb "OPEN", no owner,
// no parameters, no working folder and a maximised window. Its result is not
// examined.
#include <windows.h>
// Needs windows.h first.
#include <shellapi.h>

#include "base/wide_text.h"
#include "gui/win32/internal.h"

namespace qarvel::win32 {

void ShellOpenMaximised(std::string_view target) {
  ::ShellExecuteW(nullptr, L"OPEN", WideFromUtf8(target).c_str(), L"", L"", SW_SHOWMAXIMIZED);
}

}  // namespace qarvel::win32
