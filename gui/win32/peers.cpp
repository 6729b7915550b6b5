// The native windows behind a form and its controls, and the peers that
// mirror the controls' state into them: the form is an overlapped window
// owned by the application window; the label a STATIC, the buttons BUTTONs,
// the edit an EDIT, the progress bar comctl32's, the picture a window of our
// own class. A form with a drop handler takes files dropped from the shell.
#include <windows.h>
// Need windows.h first.
#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/wide_text.h"
#include "gui/application.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/failure.h"
#include "gui/image.h"
#include "gui/label.h"
#include "gui/progress_bar.h"
#include "gui/win32/gdi.h"
#include "gui/win32/internal.h"

namespace qarvel::win32 {

namespace {

constexpr wchar_t kPeerProperty[] = L"QarvelPeer";
constexpr wchar_t kFormProperty[] = L"QarvelForm";
constexpr wchar_t kImageClass[] = L"TImage";
// Control identifiers start above IDOK and IDCANCEL, which the dialog
// manager may send for Enter and Esc.
constexpr int kFirstControlId = 100;

constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_WINDOWEDGE | WS_EX_CONTROLPARENT;

// `caption` drawn as it stands: a BUTTON reads "&" as the mark of an
// accelerator, "&&" as the character.
std::string WithoutAccelerator(const std::string& caption) {
  std::string literal;
  for (char c : caption) {
    literal += c;
    if (c == '&') literal += '&';
  }
  return literal;
}

std::string WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  const int length = ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  text.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return Utf8FromWide(text);
}

void SetText(HWND window, const std::string& text) {
  ::SetWindowTextW(window, WideFromUtf8(text).c_str());
}

class FormPeer;

// What every control's window does: place, enable, show and take the font.
class ControlPeer : public TControlPeer {
 public:
  ControlPeer(TControl& control, FormPeer& form) : control_(control), form_(form) {}
  ~ControlPeer() override {
    if (window_ == nullptr) return;
    ::RemovePropW(window_, kPeerProperty);
    ::DestroyWindow(window_);
  }

  /// Makes the window as a child of `parent`.
  void Create(HWND parent, int id, const wchar_t* window_class, const std::string& text,
              DWORD style, DWORD ex_style = 0) {
    const TRect& bounds = control_.Bounds();
    if (!control_.Enabled()) style |= WS_DISABLED;
    if (control_.Visible()) style |= WS_VISIBLE;
    window_ = ::CreateWindowExW(
        ex_style, window_class, WideFromUtf8(text).c_str(), WS_CHILD | style, bounds.left,
        bounds.top, bounds.width, bounds.height, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
    if (window_ == nullptr) throw EDisplayError("Cannot create the window of " + control_.Name());
    ::SetPropW(window_, kPeerProperty, this);
    Created();
  }

  void Changed(TChange change) override {
    switch (change) {
      case TChange::kBounds: {
        const TRect& bounds = control_.Bounds();
        ::MoveWindow(window_, bounds.left, bounds.top, bounds.width, bounds.height, TRUE);
        break;
      }
      case TChange::kText:
        TextChanged();
        break;
      case TChange::kEnabled:
        ::EnableWindow(window_, control_.Enabled());
        break;
      case TChange::kVisible:
        ::ShowWindow(window_, control_.Visible() ? SW_SHOWNA : SW_HIDE);
        break;
      case TChange::kFont:
        FontChanged();
        break;
      case TChange::kCursor:
        break;  // Read on every WM_SETCURSOR.
      case TChange::kPicture:
        PictureChanged();
        break;
      case TChange::kProgress:
        ProgressChanged();
        break;
      case TChange::kSelectAll:
        ::SendMessageW(window_, EM_SETSEL, 0, -1);
        break;
    }
  }

  /// A notification of WM_COMMAND from the window.
  virtual void Command(WORD) {}

  HWND Window() const { return window_; }
  TControl& Control() const { return control_; }

 protected:
  virtual void Created() { FontChanged(); }
  virtual void TextChanged() {}
  virtual void FontChanged();
  virtual void PictureChanged() {}
  virtual void ProgressChanged() {}

  TControl& control_;
  FormPeer& form_;
  HWND window_ = nullptr;
};

ControlPeer* PeerOf(HWND window) {
  return static_cast<ControlPeer*>(::GetPropW(window, kPeerProperty));
}

class FormPeer : public TFormPeer {
 public:
  explicit FormPeer(TForm& form) : form_(form), font_(MakeFont(form.Font())) {}
  ~FormPeer() override {
    if (window_ == nullptr) return;
    ::RemovePropW(window_, kFormProperty);
    ::DestroyWindow(window_);
  }

  void Create(const std::wstring& window_class) {
    RECT frame = {0, 0, form_.ClientWidth(), form_.ClientHeight()};
    ::AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
    window_ = ::CreateWindowExW(kFormExStyle, window_class.c_str(),
                                WideFromUtf8(form_.Caption()).c_str(), kFormStyle, CW_USEDEFAULT,
                                CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                                ApplicationWindow(), nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (window_ == nullptr) throw EDisplayError("Cannot create the window of " + form_.Name());
    ::SetPropW(window_, kFormProperty, this);
    if (form_.OnDropFile) ::DragAcceptFiles(window_, TRUE);
    if (LargeIcon()) {
      ::SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(LargeIcon()));
    }
    if (SmallIcon()) {
      ::SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(SmallIcon()));
    }
  }

  void AddControl(ControlPeer& peer) { controls_.push_back(&peer); }

  void Changed(TChange change) override {
    switch (change) {
      case TChange::kText:
        SetText(window_, form_.Caption());
        break;
      case TChange::kBounds: {
        RECT frame = {0, 0, form_.ClientWidth(), form_.ClientHeight()};
        ::AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
        ::SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        break;
      }
      case TChange::kFont: {
        // The old font goes once no control draws with it any more.
        const TOwnedFont old = std::exchange(font_, MakeFont(form_.Font()));
        for (ControlPeer* control : controls_) control->Changed(TChange::kFont);
        break;
      }
      default:
        ::InvalidateRect(window_, nullptr, TRUE);
        break;
    }
  }

  void Show(TWindowState state) override {
    ::ShowWindow(window_, state == TWindowState::kMaximised ? SW_SHOWMAXIMIZED
                          : state == TWindowState::kAsItWas ? SW_SHOW
                                                            : SW_SHOWNORMAL);
  }

  void Hide() override { ::ShowWindow(window_, SW_HIDE); }

  void Focus(TControl& control) override {
    // Every peer of this form's controls was made by PeerMaker.
    ::SetFocus(static_cast<ControlPeer*>(control.Peer())->Window());
  }

  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) {
    if (SetBusyCursor(message)) return TRUE;
    switch (message) {
      case WM_CLOSE:
        form_.UserClose();
        return 0;
      case WM_COMMAND:
        if (lparam != 0) {
          if (ControlPeer* peer = PeerOf(reinterpret_cast<HWND>(lparam))) {
            peer->Command(HIWORD(wparam));
          }
        }
        return 0;
      case WM_SYSCOMMAND:
        if ((wparam & 0xFFF0) == SC_MINIMIZE && form_.UserMinimise()) return 0;
        // The close command (the system menu, Alt+F4, a window manager's
        // close) reaches the form also while a box has disabled the window:
        // the form keeps it for the end of the handler that shows the box.
        if ((wparam & 0xFFF0) == SC_CLOSE) {
          form_.UserClose();
          return 0;
        }
        break;
      case WM_ACTIVATE:
        if (LOWORD(wparam) == WA_INACTIVE) {
          const HWND focus = ::GetFocus();
          form_.UserDeactivated(focus != nullptr && ::IsChild(window_, focus) ? ControlOf(focus)
                                                                              : nullptr);
        } else if (!HIWORD(wparam)) {
          RestoreFocus();
        }
        return 0;
      case WM_SETFOCUS:
        RestoreFocus();
        return 0;
      case WM_DROPFILES:
        TakeDrop(reinterpret_cast<HDROP>(wparam));
        return 0;
      case WM_QUERYENDSESSION:
        if (!Application().SessionMayEnd()) return FALSE;
        break;
      default:
        break;
    }
    return ::DefWindowProcW(window_, message, wparam, lparam);
  }

  HWND Window() const { return window_; }
  HFONT Font() const { return font_.Get(); }
  TForm& Form() const { return form_; }

 private:
  // The first dropped file, its path in UTF-8 like every other path;
  // whether the form takes it is the form's (TForm::TakesDrops).
  void TakeDrop(HDROP drop) {
    struct Finish {
      HDROP drop;
      ~Finish() { ::DragFinish(drop); }
    } finish{drop};
    if (::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 0) return;
    std::wstring path(::DragQueryFileW(drop, 0, nullptr, 0) + 1, L'\0');
    path.resize(::DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size())));
    if (!path.empty()) form_.UserDropFile(Utf8FromWide(path));
  }

  // The focus goes where the form says (TForm::FocusOnActivation).
  void RestoreFocus() {
    if (TControl* control = form_.FocusOnActivation()) Focus(*control);
  }

  TForm& form_;
  TOwnedFont font_;
  HWND window_ = nullptr;
  std::vector<ControlPeer*> controls_;
};

void ControlPeer::FontChanged() {
  ::SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(form_.Font()), TRUE);
}

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* peer = static_cast<FormPeer*>(::GetPropW(window, kFormProperty));
  if (peer == nullptr) return ::DefWindowProcW(window, message, wparam, lparam);
  return KeepingFailures([&] { return peer->Handle(message, wparam, lparam); });
}

// Static text; "&" is an ordinary character. The label sizes itself
// (TLabel) from the extent that fonts.cpp measures.
class LabelPeer : public ControlPeer {
 public:
  LabelPeer(TLabel& label, FormPeer& form) : ControlPeer(label, form), label_(label) {}

 protected:
  void TextChanged() override { SetText(window_, label_.Caption()); }

 private:
  TLabel& label_;
};

// A push button that is never the form's default button: BS_PUSHBUTTON.
class ButtonPeer : public ControlPeer {
 public:
  ButtonPeer(TButton& button, FormPeer& form) : ControlPeer(button, form), button_(button) {}

  void Command(WORD code) override {
    if (code == BN_CLICKED) button_.UserClick();
  }

 protected:
  void TextChanged() override { SetText(window_, WithoutAccelerator(button_.Caption())); }

 private:
  TButton& button_;
};

// The EDIT reports each change of its text with EN_CHANGE, also when the
// program sets it; the control raises its event only for a text that differs
// from the one it holds, so setting an equal text raises none.
class EditPeer : public ControlPeer {
 public:
  EditPeer(TEdit& edit, FormPeer& form) : ControlPeer(edit, form), edit_(edit) {}

  void Command(WORD code) override {
    if (code == EN_CHANGE) edit_.UserChangeText(WindowText(window_));
  }

 protected:
  void Created() override {
    ControlPeer::Created();
    ::SendMessageW(window_, EM_LIMITTEXT, 0, 0);  // no length limit
    ::SetPropW(window_, kEditProcProperty,
               reinterpret_cast<HANDLE>(::SetWindowLongPtrW(
                   window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditPeer::Proc))));
  }
  void TextChanged() override {
    if (WindowText(window_) != edit_.Text()) SetText(window_, edit_.Text());
  }

 private:
  static constexpr wchar_t kEditProcProperty[] = L"QarvelEditProc";

  // The edit tells whether the focus came by a mouse click (TEdit::
  // UserFocused): it selects its whole text otherwise.
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    const auto original = reinterpret_cast<WNDPROC>(::GetPropW(window, kEditProcProperty));
    auto* peer = static_cast<EditPeer*>(PeerOf(window));
    if (message == WM_NCDESTROY) {
      ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
      ::RemovePropW(window, kEditProcProperty);
    }
    if (peer == nullptr) return ::CallWindowProcW(original, window, message, wparam, lparam);
    switch (message) {
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK: {
        peer->mouse_down_ = true;
        const LRESULT result = ::CallWindowProcW(original, window, message, wparam, lparam);
        peer->mouse_down_ = false;
        return result;
      }
      case WM_SETFOCUS: {
        const LRESULT result = ::CallWindowProcW(original, window, message, wparam, lparam);
        KeepingFailures([&] {
          peer->edit_.UserFocused(peer->mouse_down_);
          return 0;
        });
        return result;
      }
      default:
        return ::CallWindowProcW(original, window, message, wparam, lparam);
    }
  }

  TEdit& edit_;
  bool mouse_down_ = false;
};

// comctl32's progress bar, drawn in blocks (no PBS_SMOOTH), with a 32-bit
// range, painted at once on every change.
class ProgressPeer : public ControlPeer {
 public:
  ProgressPeer(TProgressBar& bar, FormPeer& form) : ControlPeer(bar, form), bar_(bar) {}

 protected:
  void Created() override { ProgressChanged(); }
  void FontChanged() override {}
  void ProgressChanged() override {
    ::SendMessageW(window_, PBM_SETRANGE32, static_cast<WPARAM>(bar_.Min()),
                   static_cast<LPARAM>(bar_.Max()));
    ::SendMessageW(window_, PBM_SETPOS, static_cast<WPARAM>(bar_.Position()), 0);
    ::UpdateWindow(window_);
  }

 private:
  TProgressBar& bar_;
};

// The picture: the bitmap that the control gives (decoded, and scaled to the
// form's density) at the top-left corner, the rest in the button-face
// colour; the hand cursor; a left click raises the event.
class ImagePeer : public ControlPeer {
 public:
  ImagePeer(TImage& image, FormPeer& form) : ControlPeer(image, form), image_(image) {}

  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* peer = static_cast<ImagePeer*>(PeerOf(window));
    if (peer == nullptr) return ::DefWindowProcW(window, message, wparam, lparam);
    return KeepingFailures([&] { return peer->Handle(message, wparam, lparam); });
  }

 protected:
  void FontChanged() override {}
  void PictureChanged() override {
    pixels_.clear();
    ::InvalidateRect(window_, nullptr, TRUE);
  }

 private:
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) {
    if (SetBusyCursor(message)) return TRUE;
    switch (message) {
      case WM_ERASEBKGND:
        return 1;  // WM_PAINT covers the whole control.
      case WM_PAINT:
        Paint();
        return 0;
      case WM_SETCURSOR:
        if (LOWORD(lparam) == HTCLIENT) {
          ::SetCursor(::LoadCursorW(nullptr,
                                    image_.Cursor() == TCursor::kHandPoint ? IDC_HAND : IDC_ARROW));
          return TRUE;
        }
        break;
      case WM_LBUTTONDOWN:
        pressed_ = true;
        ::SetCapture(window_);
        return 0;
      case WM_LBUTTONUP:
        if (pressed_) {
          pressed_ = false;
          ::ReleaseCapture();
          RECT client;
          ::GetClientRect(window_, &client);
          const POINT point = {static_cast<short>(LOWORD(lparam)),
                               static_cast<short>(HIWORD(lparam))};
          if (::PtInRect(&client, point)) image_.UserClick();
        }
        return 0;
      case WM_CAPTURECHANGED:
        pressed_ = false;
        return 0;
      default:
        break;
    }
    return ::DefWindowProcW(window_, message, wparam, lparam);
  }

  // The picture's pixels as a top-down 24-bit DIB (blue, green, red; rows
  // padded to four bytes), made once from the decoded bitmap.
  bool PreparePixels() {
    if (!pixels_.empty()) return true;
    const TBitmap* bitmap = image_.DrawableBitmap();
    if (bitmap == nullptr) return false;
    width_ = bitmap->width;
    height_ = bitmap->height;
    const std::size_t stride = (static_cast<std::size_t>(width_) * 3 + 3) & ~std::size_t{3};
    pixels_.assign(stride * height_, 0);
    for (int y = 0; y < height_; ++y) {
      const std::uint8_t* in = &bitmap->rgb[static_cast<std::size_t>(y) * width_ * 3];
      std::uint8_t* out = &pixels_[y * stride];
      for (int x = 0; x < width_; ++x) {
        out[x * 3] = in[x * 3 + 2];
        out[x * 3 + 1] = in[x * 3 + 1];
        out[x * 3 + 2] = in[x * 3];
      }
    }
    return true;
  }

  void Paint() {
    PAINTSTRUCT paint;
    const HDC dc = ::BeginPaint(window_, &paint);
    RECT client;
    ::GetClientRect(window_, &client);
    int drawn_width = 0;
    int drawn_height = 0;
    if (PreparePixels()) {
      BITMAPINFO info = {};
      info.bmiHeader.biSize = sizeof info.bmiHeader;
      info.bmiHeader.biWidth = width_;
      info.bmiHeader.biHeight = -height_;
      info.bmiHeader.biPlanes = 1;
      info.bmiHeader.biBitCount = 24;
      info.bmiHeader.biCompression = BI_RGB;
      ::SetDIBitsToDevice(dc, 0, 0, width_, height_, 0, 0, 0, height_, pixels_.data(), &info,
                          DIB_RGB_COLORS);
      drawn_width = width_;
      drawn_height = height_;
    }
    const HBRUSH face = ::GetSysColorBrush(COLOR_BTNFACE);
    const RECT right = {drawn_width, 0, client.right, client.bottom};
    const RECT below = {0, drawn_height, std::min<LONG>(drawn_width, client.right), client.bottom};
    ::FillRect(dc, &right, face);
    ::FillRect(dc, &below, face);
    ::EndPaint(window_, &paint);
  }

  TImage& image_;
  bool pressed_ = false;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

void RegisterClassOnce(const std::wstring& name, WNDPROC procedure, HBRUSH background) {
  WNDCLASSEXW existing = {};
  existing.cbSize = sizeof existing;
  if (::GetClassInfoExW(::GetModuleHandleW(nullptr), name.c_str(), &existing)) return;
  WNDCLASSEXW window_class = {};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = ::GetModuleHandleW(nullptr);
  window_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = background;
  window_class.lpszClassName = name.c_str();
  if (!::RegisterClassExW(&window_class)) {
    throw EDisplayError("Cannot register the window class " + Utf8FromWide(name));
  }
}

// Makes each kind's window as a child of the form's, with the next identifier.
class PeerMaker final : public TPeerMaker {
 public:
  explicit PeerMaker(FormPeer& form) : form_(form) {}

  std::unique_ptr<TControlPeer> MakeLabel(TLabel& label) override {
    return Made(std::make_unique<LabelPeer>(label, form_), L"STATIC", label.Caption(),
                SS_LEFT | SS_NOPREFIX);
  }
  std::unique_ptr<TControlPeer> MakeButton(TButton& button) override {
    return Made(std::make_unique<ButtonPeer>(button, form_), L"BUTTON",
                WithoutAccelerator(button.Caption()), BS_PUSHBUTTON | WS_TABSTOP);
  }
  std::unique_ptr<TControlPeer> MakeEdit(TEdit& edit) override {
    return Made(std::make_unique<EditPeer>(edit, form_), L"EDIT", edit.Text(),
                ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE);
  }
  std::unique_ptr<TControlPeer> MakeProgressBar(TProgressBar& bar) override {
    return Made(std::make_unique<ProgressPeer>(bar, form_), PROGRESS_CLASSW, "", 0);
  }
  std::unique_ptr<TControlPeer> MakeImage(TImage& image) override {
    return Made(std::make_unique<ImagePeer>(image, form_), kImageClass, "", 0);
  }
  std::unique_ptr<TControlPeer> MakePlain(TControl& control) override {
    return Made(std::make_unique<ControlPeer>(control, form_), L"STATIC", "", 0);
  }

 private:
  std::unique_ptr<TControlPeer> Made(std::unique_ptr<ControlPeer> peer, const wchar_t* window_class,
                                     const std::string& text, DWORD style, DWORD ex_style = 0) {
    peer->Create(form_.Window(), next_id_++, window_class, text, style, ex_style);
    form_.AddControl(*peer);
    return peer;
  }

  FormPeer& form_;
  int next_id_ = kFirstControlId;
};

}  // namespace

void RealizeForm(TForm& form) {
  const std::wstring window_class = L"T" + WideFromUtf8(form.Name());
  RegisterClassOnce(window_class, FormProc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  RegisterClassOnce(kImageClass, &ImagePeer::Proc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));

  auto peer = std::make_unique<FormPeer>(form);
  FormPeer& form_peer = *peer;
  form_peer.Create(window_class);
  form.AttachPeer(std::move(peer));

  // The Tab key follows the windows' order.
  PeerMaker maker(form_peer);
  for (TControl* control : form.RealizationOrder()) control->AttachPeer(control->MakePeer(maker));
}

HWND FormWindow(const TForm& form) {
  auto* peer = dynamic_cast<FormPeer*>(form.Peer());
  return peer != nullptr ? peer->Window() : nullptr;
}

bool IsFormWindow(HWND window) { return ::GetPropW(window, kFormProperty) != nullptr; }

TForm* FormOf(HWND window) {
  auto* peer =
      window != nullptr ? static_cast<FormPeer*>(::GetPropW(window, kFormProperty)) : nullptr;
  return peer != nullptr ? &peer->Form() : nullptr;
}

TControl* ControlOf(HWND window) {
  ControlPeer* peer = window != nullptr ? PeerOf(window) : nullptr;
  return peer != nullptr ? &peer->Control() : nullptr;
}

void PressButton(HWND window) { ::SendMessageW(window, BM_CLICK, 0, 0); }

}  // namespace qarvel::win32
