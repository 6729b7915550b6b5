// The open dialog: GetOpenFileNameW, Explorer style, with a hook that places
// the dialog once it has opened. Its texts and the path chosen are UTF-16 at
// the call and UTF-8 in the class library.
#include <windows.h>
// Needs windows.h first.
#include <commdlg.h>

#include <algorithm>
#include <string>

#include "base/wide_text.h"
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
    const auto* settings = reinterpret_cast<const OPENFILENAMEW*>(lparam);
    ::SetWindowLongPtrW(hook, DWLP_USER, settings->lCustData);
    return 0;
  }
  if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lparam)->code == CDN_INITDONE) {
    const HWND dialog = ::GetParent(hook);
    const auto form = reinterpret_cast<HWND>(::GetWindowLongPtrW(hook, DWLP_USER));
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    RECT frame;
    if (::GetMonitorInfoW(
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
  std::wstring filter = WideFromUtf8(dialog.FilterDescription());
  filter.push_back(L'\0');
  filter += WideFromUtf8(dialog.FilterPattern());
  filter.push_back(L'\0');
  filter.push_back(L'\0');

  // The last chosen path is the initial file name.
  wchar_t file[kBufferSize] = {};
  const std::wstring last = WideFromUtf8(dialog.FileName());
  std::copy_n(last.begin(), std::min<std::size_t>(last.size(), kBufferSize - 1), file);
  const std::wstring extension = WideFromUtf8(dialog.DefaultExt());

  const HWND form = FormWindow(dialog.Owner());
  OPENFILENAMEW settings = {};
  settings.lStructSize = sizeof settings;
  settings.hwndOwner = form;
  settings.lpstrFilter = filter.c_str();
  settings.nFilterIndex = 1;
  settings.lpstrFile = file;
  settings.nMaxFile = kBufferSize;
  settings.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  // No OFN_FILEMUSTEXIST or OFN_PATHMUSTEXIST: a typed name need not exist.
  settings.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER | OFN_ENABLEHOOK;
  settings.lpfnHook = PlacingHook;
  settings.lCustData = reinterpret_cast<LPARAM>(form);

  // The dialog disables its owner; the other windows are disabled here.
  TDisabledWindows disabled(form);
  if (!::GetOpenFileNameW(&settings)) return std::nullopt;
  return Utf8FromWide(file);
}

}  // namespace qarvel::win32
