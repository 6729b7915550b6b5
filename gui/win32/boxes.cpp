// The modal boxes: the message box, our own dialog made from a template in
// memory and laid out as the class library lays it out (MakeBox), and the
// failure display, the system's MessageBoxW. While one is open every other
// window of the application is disabled.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/wide_text.h"
#include "gui/box.h"
#include "gui/box_layout.h"
#include "gui/win32/gdi.h"
#include "gui/win32/internal.h"

namespace qarvel::win32 {

namespace {

constexpr int kTextId = 100;
constexpr DWORD kBoxStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;

// The dialog and its two items, the text and the OK button, with every
// string empty: the texts are set once the dialog exists.
// Sizes come later too, in pixels of the message font.
std::vector<WORD> BoxTemplate() {
  std::vector<WORD> words;
  auto add_dword = [&words](DWORD value) {
    words.push_back(LOWORD(value));
    words.push_back(HIWORD(value));
  };
  add_dword(kBoxStyle);
  add_dword(0);                             // extended style
  words.push_back(2);                       // items
  words.insert(words.end(), {0, 0, 0, 0});  // x, y, cx, cy
  words.insert(words.end(), {0, 0, 0});     // no menu, the dialog class, no title
  auto add_item = [&](DWORD style, WORD id, WORD class_atom) {
    if (words.size() % 2 != 0) words.push_back(0);  // items start on a DWORD
    add_dword(WS_CHILD | WS_VISIBLE | style);
    add_dword(0);
    words.insert(words.end(), {0, 0, 0, 0, id, 0xFFFF, class_atom, 0, 0});
  };
  add_item(SS_LEFT | SS_NOPREFIX, kTextId, 0x0082 /* STATIC */);
  add_item(BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 0x0080 /* BUTTON */);
  return words;
}

struct Box {
  const TBox& layout;
  TOwnedFont font;
  TDisabledWindows* disabled;
};

// Gives the dialog its texts and font and puts its parts where the layout
// has them; the dialog, frame and all, is centred in the layout's area.
void LayOut(HWND dialog, const Box& box) {
  const TBox& layout = box.layout;
  ::SetWindowTextW(dialog, WideFromUtf8(layout.caption).c_str());
  const HWND text = ::GetDlgItem(dialog, kTextId);
  const HWND ok = ::GetDlgItem(dialog, IDOK);
  ::SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(box.font.Get()), FALSE);
  ::SendMessageW(ok, WM_SETFONT, reinterpret_cast<WPARAM>(box.font.Get()), FALSE);
  ::SetWindowTextW(text, WideFromUtf8(layout.BrokenText()).c_str());
  ::SetWindowTextW(ok, WideFromUtf8(layout.button).c_str());
  const TRect& text_place = layout.layout.text;
  const TRect& button_place = layout.layout.button;
  ::MoveWindow(text, text_place.left, text_place.top, text_place.width, text_place.height, FALSE);
  ::MoveWindow(ok, button_place.left, button_place.top, button_place.width, button_place.height,
               FALSE);

  RECT frame = {0, 0, layout.layout.client.width, layout.layout.client.height};
  ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(::GetWindowLongW(dialog, GWL_EXSTYLE)));
  const TRect place = CentredIn(layout.area, {static_cast<int>(frame.right - frame.left),
                                              static_cast<int>(frame.bottom - frame.top)});
  ::SetWindowPos(dialog, nullptr, place.left, place.top, place.width, place.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Enter (the default button IDOK), Esc, the close button and Alt+F4
// (IDCANCEL) and a click all close the box alike; what reaches the dialog
// manager of the keys is the key policy's (FilterModalKeys).
INT_PTR CALLBACK BoxProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  try {
    switch (message) {
      case WM_INITDIALOG:
        ::SetWindowLongPtrW(dialog, DWLP_USER, lparam);
        LayOut(dialog, *reinterpret_cast<Box*>(lparam));
        ::SetForegroundWindow(dialog);
        return TRUE;  // the focus goes to the OK button
      case WM_COMMAND:
        if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
          // The other windows are enabled before the box goes, so that the
          // system does not activate another program's window meanwhile.
          reinterpret_cast<Box*>(::GetWindowLongPtrW(dialog, DWLP_USER))->disabled->Restore();
          ::EndDialog(dialog, LOWORD(wparam));
          return TRUE;
        }
        break;
      default:
        break;
    }
  } catch (...) {
    Application().KeepFailure(std::current_exception());
  }
  return FALSE;
}

// The window of the box's owner form, or none.
HWND OwnerWindow(const TBox& box) {
  return box.owner != nullptr ? FormWindow(*box.owner) : nullptr;
}

}  // namespace

TDisabledWindows::TDisabledWindows(HWND spare) : active_(::GetActiveWindow()), spare_(spare) {
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND window, LPARAM self) -> BOOL {
        auto* windows = reinterpret_cast<TDisabledWindows*>(self);
        if (window != windows->spare_ && ::IsWindowVisible(window) && ::IsWindowEnabled(window)) {
          windows->disabled_.push_back(window);
          ::EnableWindow(window, FALSE);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(this));
}

TDisabledWindows::~TDisabledWindows() {
  Restore();
  if (active_ != nullptr && ::IsWindow(active_)) ::SetActiveWindow(active_);
}

void TDisabledWindows::Restore() {
  for (HWND window : disabled_) {
    if (::IsWindow(window)) ::EnableWindow(window, TRUE);
  }
  disabled_.clear();
}

void RunMessageBox(const TBox& layout) {
  const HWND owner = OwnerWindow(layout);
  TDisabledWindows disabled(owner);
  Box box = {layout, MakeFont(layout.font), &disabled};
  const std::vector<WORD> dialog = BoxTemplate();
  ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr),
                            reinterpret_cast<LPCDLGTEMPLATEW>(dialog.data()), owner, BoxProc,
                            reinterpret_cast<LPARAM>(&box));
}

void RunErrorBox(const TBox& box) {
  const HWND owner = OwnerWindow(box);
  TDisabledWindows disabled(owner);
  const UINT flags = MB_ICONERROR | MB_OK | (owner == nullptr ? MB_TASKMODAL : 0);
  ::MessageBoxW(owner, WideFromUtf8(box.BrokenText()).c_str(), WideFromUtf8(box.caption).c_str(),
                flags);
}

}  // namespace qarvel::win32
