// The open dialog: GetOpenFileNameA, Explorer style, with a hook that places
// the dialog once it has opened.
#include <windows.h>
// Needs windows.h first.
#include <commdlg.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "gui/win32/internal.h"

namespace qarvel::win32 {

namespace {

constexpr DWORD kBufferSize = TOpenDialog::kMaxPath + 1;

// When the dialog has opened (CDN_INITDONE), it goes, keeping its size, to
// the horizontal centre of the work area of the monitor that shows the form,
// with a third of the remaining height above it. The hook is a child dialog
// of the real one; the form's window comes in lCustData.
UINT_PTR CALLBACK PlacingHook(HWND hook, UINT message, WPARAM, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    const auto* settings = reinterpret_cast<const OPENFILENAMEA*>(lparam);
    ::SetWindowLongPtrA(hook, DWLP_USER, settings->lCustData);
    return 0;
  }
  if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lparam)->code == CDN_INITDONE) {
    const HWND dialog = ::GetParent(hook);
    const auto form = reinterpret_cast<HWND>(::GetWindowLongPtrA(hook, DWLP_USER));
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    RECT frame;
    if (::GetMonitorInfoA(
            ::MonitorFromWindow(form != nullptr ? form : dialog, MONITOR_DEFAULTTONEAREST),
            &monitor) &&
        ::GetWindowRect(dialog, &frame)) {
      const RECT& area = monitor.rcWork;
      const TPlacement place =
          PlaceDialog({area.left, area.top, area.right - area.left, area.bottom - area.top},
                      {frame.right - frame.left, frame.bottom - frame.top});
      ::SetWindowPos(dialog, nullptr, place.left, place.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  return 0;
}

}  // namespace

std::optional<std::string> ExecuteOpenDialog(const TOpenDialog& dialog) {
  // One entry, "description\0pattern\0", and the list's closing zero.
  std::string filter = dialog.FilterDescription();
  filter.push_back('\0');
  filter += dialog.FilterPattern();
  filter.push_back('\0');
  filter.push_back('\0');

  // The last chosen path is the initial file name.
  char file[kBufferSize] = {};
  const std::string& last = dialog.FileName();
  std::memcpy(file, last.data(), std::min<std::size_t>(last.size(), kBufferSize - 1));

  const HWND form = FormWindow(dialog.Owner());
  OPENFILENAMEA settings = {};
  settings.lStructSize = sizeof settings;
  settings.hwndOwner = form;
  settings.lpstrFilter = filter.c_str();
  settings.nFilterIndex = 1;
  settings.lpstrFile = file;
  settings.nMaxFile = kBufferSize;
  settings.lpstrDefExt = dialog.DefaultExt().empty() ? nullptr : dialog.DefaultExt().c_str();
  // No OFN_FILEMUSTEXIST or OFN_PATHMUSTEXIST: a typed name need not exist.
  settings.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER | OFN_ENABLEHOOK;
  settings.lpfnHook = PlacingHook;
  settings.lCustData = reinterpret_cast<LPARAM>(form);

  // The dialog disables its owner; the other windows are disabled here.
  TDisabledWindows disabled(form);
  if (!::GetOpenFileNameA(&settings)) return std::nullopt;
  return std::string(file);
}

}  // namespace qarvel::win32
