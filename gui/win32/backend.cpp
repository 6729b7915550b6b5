// The Win32 backend: the application window, the message loop and the
// system's boxes, dialog and shell.
#include <windows.h>
// Needs windows.h first.
#include <commctrl.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/wide_text.h"
#include "gui/application.h"
#include "gui/backend.h"
#include "gui/failure.h"
#include "gui/icon.h"
#include "gui/win32/internal.h"

namespace qarvel {

namespace win32 {

namespace {

constexpr wchar_t kApplicationClass[] = L"TApplication";

HWND application_window = nullptr;
bool busy_cursor = false;
HICON large_icon = nullptr;
HICON small_icon = nullptr;
// The form to give the focus to when the application window receives it.
HWND FormToActivate() {
  TForm* main = Application().MainForm();
  HWND window = main != nullptr ? FormWindow(*main) : nullptr;
  if (window == nullptr || !::IsWindowVisible(window) || !::IsWindowEnabled(window)) return nullptr;
  return window;
}

LRESULT HandleApplicationMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CLOSE:
      // The taskbar button's close command closes the main form.
      if (TForm* main = Application().MainForm()) main->UserClose();
      return 0;
    case WM_SYSCOMMAND:
      if ((wparam & 0xFFF0) == SC_MINIMIZE) {
        Application().Minimise(/*activate_another=*/true);
        return 0;
      }
      if ((wparam & 0xFFF0) == SC_RESTORE) {
        const LRESULT result = ::DefWindowProcW(window, message, wparam, lparam);
        Application().UserRestore();
        return result;
      }
      break;
    case WM_SIZE:
      if (wparam != SIZE_MINIMIZED) Application().UserRestore();
      break;
    case WM_SETFOCUS:
      if (HWND form = FormToActivate()) ::SetFocus(form);
      return 0;
    case WM_QUERYENDSESSION:
      if (!Application().SessionMayEnd()) return FALSE;
      break;
    default:
      break;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

LRESULT CALLBACK ApplicationProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return KeepingFailures([&] { return HandleApplicationMessage(window, message, wparam, lparam); });
}

void SetIcons(HWND window) {
  if (large_icon != nullptr) {
    ::SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large_icon));
  }
  if (small_icon != nullptr) {
    ::SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon));
  }
}

// An icon of the executable's resource MAINICON, or else one made from the
// first image of `icon`'s file, at `size` pixels.
HICON LoadApplicationIcon(const TIcon& icon, int size) {
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  if (::FindResourceW(instance, L"MAINICON", RT_GROUP_ICON)) {
    if (auto loaded = static_cast<HICON>(
            ::LoadImageW(instance, L"MAINICON", IMAGE_ICON, size, size, LR_DEFAULTCOLOR))) {
      return loaded;
    }
  }
  // The system's call takes the bytes as writable.
  std::string image(icon.FirstImage());
  if (image.empty()) return nullptr;
  return ::CreateIconFromResourceEx(reinterpret_cast<PBYTE>(image.data()),
                                    static_cast<DWORD>(image.size()), TRUE, 0x00030000, size, size,
                                    LR_DEFAULTCOLOR);
}

bool IsTabKey(const MSG& message) {
  switch (message.message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
      return message.wParam == VK_TAB;
    case WM_CHAR:
      return message.wParam == '\t';
    default:
      return false;
  }
}

HHOOK modal_keys_hook = nullptr;

// A key of a modal loop (MSGF_DIALOGBOX: the boxes and the open dialog)
// that the key policy drops is taken from the loop here.
LRESULT CALLBACK ModalKeys(int code, WPARAM wparam, LPARAM lparam) {
  if (code == MSGF_DIALOGBOX) {
    const auto* message = reinterpret_cast<const MSG*>(lparam);
    if (const std::optional<TKeyEvent> key = KeyEventOf(*message)) {
      const TKeyAction action =
          KeepingFailures([&] { return Application().UserKey(*key, nullptr); });
      if (action == TKeyAction::kDrop) return TRUE;
    }
  }
  return ::CallNextHookEx(modal_keys_hook, code, wparam, lparam);
}

}  // namespace

HWND ApplicationWindow() { return application_window; }

bool SetBusyCursor(UINT message) {
  if (message != WM_SETCURSOR || !busy_cursor) return false;
  ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  return true;
}
HICON LargeIcon() { return large_icon; }
HICON SmallIcon() { return small_icon; }

std::optional<TKeyEvent> KeyEventOf(const MSG& message) {
  const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
  const bool up = message.message == WM_KEYUP || message.message == WM_SYSKEYUP;
  if (!down && !up) return std::nullopt;
  const bool extended = (message.lParam & (LPARAM{1} << 24)) != 0;
  const bool was_down = (message.lParam & (LPARAM{1} << 30)) != 0;
  TKeyEvent key;
  key.code = static_cast<int>(message.wParam & 0xFF) | (extended ? 0x100 : 0);
  key.key = message.wParam == VK_RETURN   ? TKey::kEnter
            : message.wParam == VK_ESCAPE ? TKey::kEscape
            : message.wParam == VK_F4     ? TKey::kF4
                                          : TKey::kOther;
  key.stroke = up ? TKeyStroke::kRelease : was_down ? TKeyStroke::kRepeat : TKeyStroke::kPress;
  // The context flag: Alt was held (F10 alone also comes as a system key).
  key.alt = (message.lParam & (LPARAM{1} << 29)) != 0;
  key.time = message.time;
  return key;
}

void DispatchInput(MSG& message) {
  if (const std::optional<TKeyEvent> key = KeyEventOf(message)) {
    TControl* target = ControlOf(message.hwnd);
    switch (Application().UserKey(*key, target)) {
      case TKeyAction::kDrop:
      case TKeyAction::kCloseEarlierForm:  // never from UserKey: it closes the form
        return;
      case TKeyAction::kPressButton:
        PressButton(message.hwnd);
        return;
      case TKeyAction::kNative:
        break;
    }
  }
  if (IsTabKey(message)) {
    const HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
    if (root != nullptr && IsFormWindow(root) && ::IsDialogMessageW(root, &message)) return;
  }
  ::TranslateMessage(&message);
  ::DispatchMessageW(&message);
}

void FilterModalKeys() {
  if (modal_keys_hook != nullptr) return;
  modal_keys_hook = ::SetWindowsHookExW(WH_MSGFILTER, ModalKeys, nullptr, ::GetCurrentThreadId());
}

}  // namespace win32

namespace {

class Win32Backend : public TBackend {
 public:
  ~Win32Backend() override {
    if (win32::application_window != nullptr) ::DestroyWindow(win32::application_window);
  }

  void Start() override {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&controls);
    // A run looks at the queue often enough (LookAtQueue) not to be taken
    // for hung; but one file operation on a slow disk or share may still
    // hold the thread for longer than five seconds between two looks, and
    // the system must not put a "not responding" ghost over the window then,
    // which would hide the progress that the bar paints and offer to end the
    // program in the middle of a part file.
    ::DisableProcessWindowsGhosting();

    WNDCLASSEXW window_class = {};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = win32::ApplicationProc;
    window_class.hInstance = ::GetModuleHandleW(nullptr);
    window_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = win32::kApplicationClass;
    if (!::RegisterClassExW(&window_class) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
      throw EDisplayError("Cannot register the application window class");
    }
    // Zero-sized at the screen's centre: it is never seen, but being visible
    // and unowned it has the taskbar button.
    win32::application_window =
        ::CreateWindowExW(0, win32::kApplicationClass, WideFromUtf8(title_).c_str(),
                          WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                          ::GetSystemMetrics(SM_CXSCREEN) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2,
                          0, 0, nullptr, nullptr, window_class.hInstance, nullptr);
    if (win32::application_window == nullptr) {
      throw EDisplayError("Cannot create the application window");
    }
    win32::SetIcons(win32::application_window);
    win32::FilterModalKeys();
    // Not ShowWindow: its first call may be replaced by the start-up show
    // command, which is meant for the main form.
    ::SetWindowPos(win32::application_window, nullptr, 0, 0, 0, 0,
                   SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  }

  void SetApplicationIcon(const TIcon& icon) override {
    win32::large_icon = win32::LoadApplicationIcon(icon, ::GetSystemMetrics(SM_CXICON));
    win32::small_icon = win32::LoadApplicationIcon(icon, ::GetSystemMetrics(SM_CXSMICON));
    if (win32::application_window != nullptr) win32::SetIcons(win32::application_window);
  }

  void SetApplicationTitle(std::string_view title) override {
    title_ = std::string(title);
    if (win32::application_window != nullptr) {
      ::SetWindowTextW(win32::application_window, WideFromUtf8(title_).c_str());
    }
  }

  void Realize(TForm& form) override { win32::RealizeForm(form); }

  TTextExtent TextExtent(const TFont& font, std::string_view text) override {
    return win32::TextExtent(font, text);
  }

  int DotsPerInch() override { return win32::DotsPerInch(); }

  TRect WorkArea(const TForm* form) override {
    const HWND window = form != nullptr ? win32::FormWindow(*form) : nullptr;
    const HMONITOR monitor = window != nullptr && ::IsWindowVisible(window)
                                 ? ::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST)
                                 : ::MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (!::GetMonitorInfoW(monitor, &info)) {
      return {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    }
    const RECT& area = info.rcWork;
    return {area.left, area.top, area.right - area.left, area.bottom - area.top};
  }

  std::optional<TFont> SystemFont(TSystemFont kind) override { return win32::SystemFont(kind); }

  std::optional<int> TitleBarHeight() override { return ::GetSystemMetrics(SM_CYCAPTION); }

  // The show command that the process was started with (STARTUPINFO).
  TStartupShow StartupShow() override {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    ::GetStartupInfoW(&startup);
    if (!(startup.dwFlags & STARTF_USESHOWWINDOW)) return TStartupShow::kNormal;
    switch (startup.wShowWindow) {
      case SW_SHOWMAXIMIZED:
        return TStartupShow::kMaximised;
      case SW_SHOWMINNOACTIVE:
        return TStartupShow::kMinimisedInactive;
      case SW_SHOWMINIMIZED:
      case SW_MINIMIZE:
      case SW_FORCEMINIMIZE:
        return TStartupShow::kMinimised;
      default:
        return TStartupShow::kNormal;
    }
  }

  // The application window holds the taskbar button.
  void MinimiseApplication(bool activate_another) override {
    ::ShowWindow(win32::application_window, activate_another ? SW_MINIMIZE : SW_SHOWMINNOACTIVE);
  }

  TForm* ActiveForm() override { return win32::FormOf(::GetActiveWindow()); }

  // The messages' time (MSG::time) is this clock's.
  std::optional<std::uint32_t> InputTime() override { return ::GetTickCount(); }

  void RunLoop(TApplication& application) override {
    MSG message;
    while (!application.Terminated()) {
      const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
      if (got == 0 || got == -1) break;
      win32::DispatchInput(message);
      application.ShowKeptFailure();
    }
  }

  // A failure is kept inside a dispatch, and shown after it; a message makes
  // sure there is one to come back from.
  void WakeLoop() override { ::PostThreadMessageW(::GetCurrentThreadId(), WM_NULL, 0, 0); }

  // The cursor changes at once where the pointer is over one of the
  // program's windows; the windows answer WM_SETCURSOR by it meanwhile.
  void ShowBusy(bool busy) override {
    win32::busy_cursor = busy;
    POINT pointer;
    if (!::GetCursorPos(&pointer)) return;
    const HWND under = ::WindowFromPoint(pointer);
    if (under == nullptr || ::GetWindowThreadProcessId(under, nullptr) != ::GetCurrentThreadId())
      return;
    ::SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under),
                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  }

  // Any PeekMessage tells the system that the thread takes its messages; with
  // PM_NOREMOVE the input and the posted messages stay queued for after the
  // run, and only messages sent to the windows meanwhile are handled, with
  // TApplication::Looking() true. WM_PAINT is taken only by removing it:
  // nothing but the bar, which paints itself, is drawn.
  void LookAtQueue() override {
    MSG message;
    ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
  }

  void MessageBox(const TBox& box) override { win32::RunMessageBox(box); }

  void ErrorBox(const TBox& box) override { win32::RunErrorBox(box); }

  void StartupFailureBox(std::string_view caption, std::string_view text) override {
    ::MessageBoxW(nullptr, WideFromUtf8(text).c_str(), WideFromUtf8(caption).c_str(),
                  MB_ICONERROR | MB_OK | MB_TASKMODAL);
  }

  std::optional<std::string> ExecuteOpenDialog(const TOpenDialog& dialog) override {
    return win32::ExecuteOpenDialog(dialog);
  }

  void ShellOpen(std::string_view target) override { win32::ShellOpenMaximised(target); }

 private:
  std::string title_;
};

}  // namespace

std::unique_ptr<TBackend> MakePlatformBackend() { return std::make_unique<Win32Backend>(); }

}  // namespace qarvel
