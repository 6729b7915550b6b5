// The Win32 windows behind a form and its controls, made by the real backend
// and read back through the Win32 API (under Wine in this build's tests).
#include <windows.h>
// Needs windows.h first.
#include <commctrl.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/wide_text.h"
#include "gui/application.h"
#include "gui/backend.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/failure.h"
#include "gui/form.h"
#include "gui/image.h"
#include "gui/label.h"
#include "gui/progress_bar.h"
#include "gui/win32/internal.h"
#include "tests/support/fake_backend.h"

namespace qarvel {
namespace {

// The main window's layout, with counters on its events.
class TTestForm : public TForm {
 public:
  TTestForm() : TForm("TestForm") {
    SetCaption("Test 한국 😀");
    SetClientSize(489, 133);
    label = Create<TLabel>("Label1", {24, 16, 112, 13});
    label->SetCaption("选择要拆分的xml文件");
    image = Create<TImage>("Image1", {360, 6, 121, 34});
    image->SetCursor(TCursor::kHandPoint);
    open = Create<TButton>("ButtonOpen", {406, 46, 75, 25});
    open->SetCaption("浏览 & co");
    open->SetTabOrder(0);
    open->OnClick = [this](TObject*) { ++open_clicks; };
    go = Create<TButton>("ButtonGO", {406, 88, 75, 25});
    go->SetCaption("开始");
    go->SetEnabled(false);
    go->SetTabOrder(1);
    go->OnClick = [this](TObject*) { ++go_clicks; };
    bar = Create<TProgressBar>("pbWork", {24, 98, 353, 9});
    bar->SetTabOrder(2);
    edit = Create<TEdit>("EditOpenFile", {24, 50, 353, 21});
    edit->SetTabOrder(3);
    edit->OnChange = [this](TObject*) { ++changes; };
    label->SetNamedControl(edit);
    OnDropFile = [this](TObject*, const std::string& path) { dropped.push_back(path); };
  }

  TLabel* label;
  TImage* image;
  TButton* open;
  TButton* go;
  TProgressBar* bar;
  TEdit* edit;
  int open_clicks = 0;
  int go_clicks = 0;
  int changes = 0;
  std::vector<std::string> dropped;
};

std::string ClassOf(HWND window) {
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  return Utf8FromWide(name);
}

// The window's text as the system holds it, in UTF-16.
std::wstring WideTextOf(HWND window) {
  wchar_t text[256] = {};
  ::GetWindowTextW(window, text, 256);
  return text;
}

std::string TextOf(HWND window) { return Utf8FromWide(WideTextOf(window)); }

LONG_PTR Style(HWND window) { return ::GetWindowLongPtrW(window, GWL_STYLE); }

class Win32PeersTest : public ::testing::Test {
 protected:
  // The system's backend starts once; each test has an application of its own.
  static void SetUpTestSuite() { Application().Initialize(); }

  void SetUp() override {
    Application().SetTitle("Zinnow");
    Backend().Realize(form);
    window = win32::FormWindow(form);
    ASSERT_NE(window, nullptr);
    for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
      children.push_back(child);
    }
    ASSERT_EQ(children.size(), 6u);
  }

  // The windows in their order: the tab cycle first, the others after it,
  // but the label right before the edit that it names.
  HWND Open() const { return children[0]; }
  HWND Go() const { return children[1]; }
  HWND Bar() const { return children[2]; }
  HWND Label() const { return children[3]; }
  HWND Edit() const { return children[4]; }
  HWND Image() const { return children[5]; }

  TApplication application;
  TScopedApplication scoped_application{application};
  TTestForm form;
  HWND window = nullptr;
  std::vector<HWND> children;
};

TEST_F(Win32PeersTest, TheApplicationWindowHoldsTheTaskbarButton) {
  const HWND application = win32::ApplicationWindow();
  ASSERT_NE(application, nullptr);
  EXPECT_EQ(TextOf(application), "Zinnow");
  EXPECT_TRUE(::IsWindowVisible(application));
  EXPECT_EQ(::GetWindow(application, GW_OWNER), nullptr);
  EXPECT_FALSE(::GetWindowLongPtrW(application, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  RECT frame;
  ::GetWindowRect(application, &frame);
  EXPECT_EQ(frame.right - frame.left, 0);
  EXPECT_EQ(frame.bottom - frame.top, 0);
  // The form is owned by it and so has no button of its own.
  EXPECT_EQ(::GetWindow(window, GW_OWNER), application);
  EXPECT_FALSE(::GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_APPWINDOW);
}

TEST_F(Win32PeersTest, TheFormIsAnOverlappedWindowOfTheDesignedClientSize) {
  EXPECT_EQ(ClassOf(window), "TTestForm");
  EXPECT_EQ(TextOf(window), "Test 한국 😀");
  EXPECT_EQ(Style(window) & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
  EXPECT_EQ(::GetClassLongPtrW(window, GCLP_HBRBACKGROUND), ULONG_PTR{COLOR_BTNFACE + 1});
  RECT client;
  ::GetClientRect(window, &client);
  // The density rule may have scaled the form; the window follows it.
  EXPECT_EQ(client.right, form.ClientWidth());
  EXPECT_EQ(client.bottom, form.ClientHeight());
  EXPECT_EQ(::GetMenu(window), nullptr);
}

TEST_F(Win32PeersTest, EachControlIsTheNativeControlWithItsSettings) {
  const struct {
    HWND window;
    const char* window_class;
    LONG_PTR style_set;
    LONG_PTR style_clear;
  } kCases[] = {
      {Open(), "Button", WS_TABSTOP, BS_DEFPUSHBUTTON},
      {Go(), "Button", WS_TABSTOP | WS_DISABLED, BS_DEFPUSHBUTTON},
      {Bar(), PROGRESS_CLASSA, 0, PBS_SMOOTH | WS_TABSTOP},
      {Edit(), "Edit", ES_AUTOHSCROLL | WS_TABSTOP, ES_MULTILINE},
      {Label(), "Static", SS_NOPREFIX, WS_TABSTOP},
      {Image(), "TImage", 0, WS_TABSTOP},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ClassOf(c.window), c.window_class);
    EXPECT_EQ(Style(c.window) & c.style_set, c.style_set) << c.window_class;
    EXPECT_EQ(Style(c.window) & c.style_clear, 0) << c.window_class;
  }
  EXPECT_TRUE(::GetWindowLongPtrW(Edit(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  // "&" is no accelerator mark: the button shows it as it is. The texts are
  // the characters themselves, whatever the ANSI code page.
  EXPECT_EQ(WideTextOf(Open()), L"浏览 && co");
  EXPECT_EQ(WideTextOf(Label()), L"选择要拆分的xml文件");
  EXPECT_EQ(WideTextOf(window), L"Test 한국 😀");
  EXPECT_EQ(::SendMessageW(Edit(), EM_GETLIMITTEXT, 0, 0), LRESULT{0x7FFFFFFE});
}

TEST_F(Win32PeersTest, TheTabKeyFollowsTheTabOrderAndSkipsTheDisabledButton) {
  EXPECT_EQ(::GetNextDlgTabItem(window, Open(), FALSE), Edit());
  form.go->SetEnabled(true);
  EXPECT_TRUE(::IsWindowEnabled(Go()));
  EXPECT_EQ(::GetNextDlgTabItem(window, Open(), FALSE), Go());
  EXPECT_EQ(::GetNextDlgTabItem(window, Go(), FALSE), Edit());
  EXPECT_EQ(::GetNextDlgTabItem(window, Edit(), FALSE), Open());
}

// Screen readers name an edit by the static text just before it among its
// siblings (Windows' own accessibility objects do; Wine's give none for an
// edit): the label, which takes no part in the Tab key's cycle.
TEST_F(Win32PeersTest, TheLabelComesRightBeforeTheEditThatItNames) {
  EXPECT_EQ(::GetWindow(Edit(), GW_HWNDPREV), Label());
  EXPECT_EQ(ClassOf(Label()), "Static");
  EXPECT_EQ(TextOf(Label()), "选择要拆分的xml文件");
}

TEST_F(Win32PeersTest, TheProgressBarTakesA32BitRange) {
  form.bar->SetRange(0, 100'000);
  form.bar->SetPosition(70'000);
  PBRANGE range = {};
  ::SendMessageW(Bar(), PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
  EXPECT_EQ(range.iLow, 0);
  EXPECT_EQ(range.iHigh, 100'000);
  EXPECT_EQ(::SendMessageW(Bar(), PBM_GETPOS, 0, 0), LRESULT{70'000});
}

TEST_F(Win32PeersTest, TheEditRaisesOneChangeEventPerChange) {
  form.edit->SetText("Z:\\a.xml");
  EXPECT_EQ(TextOf(Edit()), "Z:\\a.xml");
  EXPECT_EQ(form.changes, 1);
  form.edit->SetText("Z:\\a.xml");
  EXPECT_EQ(form.changes, 1);
  // A typed character, as the user types it.
  ::SendMessageW(Edit(), EM_SETSEL, 8, 8);
  ::SendMessageW(Edit(), WM_CHAR, 'x', 0);
  EXPECT_EQ(form.edit->Text(), "Z:\\a.xmlx");
  EXPECT_EQ(form.changes, 2);
  // A character outside every ANSI code page, typed (as an IME or the
  // keyboard of another language gives it), arrives whole.
  ::SendMessageW(Edit(), WM_CHAR, 0xD55C, 0);  // 한
  EXPECT_EQ(form.edit->Text(), "Z:\\a.xmlx한");
  EXPECT_EQ(form.changes, 3);
  // Text that the window itself is given comes back once too.
  ::SetWindowTextW(Edit(), L"Z:\\straße\\😀.xml");
  EXPECT_EQ(form.edit->Text(), "Z:\\straße\\😀.xml");
  EXPECT_EQ(form.changes, 4);
  form.edit->SetText("Z:\\한국.xml");
  EXPECT_EQ(WideTextOf(Edit()), L"Z:\\한국.xml");
  EXPECT_EQ(form.changes, 5);
}

TEST_F(Win32PeersTest, TheFocusOtherThanByAClickSelectsTheWholeText) {
  form.edit->SetText("Z:\\feed.xml");
  form.Show();
  ::SetFocus(Open());
  ::SetFocus(Edit());
  DWORD start = 1;
  DWORD end = 0;
  ::SendMessageW(Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 11u);

  ::SetFocus(Open());
  ::SendMessageW(Edit(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 5));
  ::SendMessageW(Edit(), WM_LBUTTONUP, 0, MAKELPARAM(2, 5));
  ::SendMessageW(Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(::GetFocus(), Edit());
  EXPECT_EQ(start, end);
  form.Close();
}

TEST_F(Win32PeersTest, AButtonClicksOnlyWhileEnabled) {
  ::SendMessageW(Open(), BM_CLICK, 0, 0);
  EXPECT_EQ(form.open_clicks, 1);
  ::SendMessageW(Go(), BM_CLICK, 0, 0);
  EXPECT_EQ(form.go_clicks, 0);
  form.go->SetEnabled(true);
  ::SendMessageW(Go(), BM_CLICK, 0, 0);
  EXPECT_EQ(form.go_clicks, 1);
}

// Enter pressed with the focus on `window`, as the loop takes it from the
// queue: Return, or the keypad's Enter (an extended key), or Return held down.
void PressEnter(HWND window, LPARAM flags = 0) {
  const LPARAM scan_code = ::MapVirtualKeyW(VK_RETURN, MAPVK_VK_TO_VSC);
  MSG message = {window, WM_KEYDOWN, VK_RETURN, 1 | (scan_code << 16) | flags, 0, {}};
  win32::DispatchInput(message);
  message.message = WM_KEYUP;
  message.lParam |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
  win32::DispatchInput(message);
}

TEST_F(Win32PeersTest, EnterPressesTheFocusedButtonOnly) {
  constexpr LPARAM kExtended = LPARAM{1} << 24;
  constexpr LPARAM kRepeated = LPARAM{1} << 30;
  form.Show();
  form.go->SetEnabled(true);
  ::SetFocus(Open());
  PressEnter(Open());
  EXPECT_EQ(form.open_clicks, 1);
  PressEnter(Open(), kExtended);
  EXPECT_EQ(form.open_clicks, 2);
  PressEnter(Open(), kRepeated);
  EXPECT_EQ(form.open_clicks, 2);
  ::SetFocus(Go());
  PressEnter(Go());
  EXPECT_EQ(form.go_clicks, 1);
  EXPECT_EQ(form.open_clicks, 2);
  // In the edit Enter presses nothing, and neither button became the default.
  ::SetFocus(Edit());
  PressEnter(Edit());
  EXPECT_EQ(form.open_clicks + form.go_clicks, 3);
  EXPECT_EQ(Style(Open()) & BS_DEFPUSHBUTTON, 0);
  EXPECT_EQ(Style(Go()) & BS_DEFPUSHBUTTON, 0);
  // A disabled button is not pressed.
  ::SetFocus(Go());
  form.go->SetEnabled(false);
  PressEnter(Go());
  EXPECT_EQ(form.go_clicks, 1);
  form.Close();
}

// The facts of the display that the class library decides by, as the system
// gives them.
TEST_F(Win32PeersTest, TheDisplaysFactsAreTheSystems) {
  const HDC screen = ::GetDC(nullptr);
  EXPECT_EQ(Backend().DotsPerInch(), ::GetDeviceCaps(screen, LOGPIXELSY));
  ::ReleaseDC(nullptr, screen);
  RECT work = {};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(Backend().WorkArea(nullptr),
            (TRect{work.left, work.top, work.right - work.left, work.bottom - work.top}));
  const std::optional<TFont> message = Backend().SystemFont(TSystemFont::kMessage);
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(message->system, TSystemFont::kMessage);
  EXPECT_FALSE(message->name.empty());
  EXPECT_EQ(Backend().TitleBarHeight(), ::GetSystemMetrics(SM_CYCAPTION));
  const TTextExtent one = Backend().TextExtent(*message, "Zinnow");
  const TTextExtent two = Backend().TextExtent(*message, "Zinnow\nZinnow");
  EXPECT_GT(one.width, 0);
  EXPECT_EQ(two.width, one.width);
  EXPECT_EQ(two.height, 2 * one.line_height);
}

// Key messages in the key policy's terms: Return and the keypad's Enter told
// apart, a repeat by the previous-state flag, Alt by the context flag.
TEST_F(Win32PeersTest, KeyMessagesAreTranslatedForTheKeyPolicy) {
  constexpr LPARAM kExtended = LPARAM{1} << 24;
  constexpr LPARAM kAlt = LPARAM{1} << 29;
  constexpr LPARAM kWasDown = LPARAM{1} << 30;
  const struct {
    UINT message;
    WPARAM key;
    LPARAM flags;
    int code;
    TKey kind;
    TKeyStroke stroke;
    bool alt;
  } kCases[] = {
      {WM_KEYDOWN, VK_RETURN, 0, VK_RETURN, TKey::kEnter, TKeyStroke::kPress, false},
      {WM_KEYDOWN, VK_RETURN, kWasDown, VK_RETURN, TKey::kEnter, TKeyStroke::kRepeat, false},
      {WM_KEYUP, VK_RETURN, kWasDown, VK_RETURN, TKey::kEnter, TKeyStroke::kRelease, false},
      {WM_KEYDOWN, VK_RETURN, kExtended, VK_RETURN | 0x100, TKey::kEnter, TKeyStroke::kPress,
       false},
      {WM_SYSKEYDOWN, VK_RETURN, kAlt, VK_RETURN, TKey::kEnter, TKeyStroke::kPress, true},
      {WM_KEYDOWN, VK_ESCAPE, 0, VK_ESCAPE, TKey::kEscape, TKeyStroke::kPress, false},
      {WM_KEYDOWN, 'A', kWasDown, 'A', TKey::kOther, TKeyStroke::kRepeat, false},
  };
  for (const auto& c : kCases) {
    MSG message = {Go(), c.message, c.key, 1 | c.flags, 0, {}};
    const std::optional<TKeyEvent> key = win32::KeyEventOf(message);
    ASSERT_TRUE(key.has_value()) << c.key;
    EXPECT_EQ(key->code, c.code);
    EXPECT_EQ(key->key, c.kind);
    EXPECT_EQ(key->stroke, c.stroke);
    EXPECT_EQ(key->alt, c.alt);
  }
  MSG character = {Go(), WM_CHAR, 'a', 1, 0, {}};
  EXPECT_FALSE(win32::KeyEventOf(character).has_value());
  EXPECT_EQ(win32::ControlOf(Go()), form.go);
  EXPECT_EQ(win32::ControlOf(window), nullptr);
}

TEST_F(Win32PeersTest, ThePictureShowsTheHandAndRaisesItsClick) {
  int clicks = 0;
  form.image->OnClick = [&clicks](TObject*) { ++clicks; };
  ::SendMessageW(Image(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Image()),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_HAND));
  ::SendMessageW(Image(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  ::SendMessageW(Image(), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(clicks, 1);
  // Released outside: no click.
  ::SendMessageW(Image(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  ::SendMessageW(Image(), WM_LBUTTONUP, 0, MAKELPARAM(500, 10));
  EXPECT_EQ(clicks, 1);
}

// While the wait cursor is shown, the form and each control answer the
// system's question for the cursor with it; afterwards with their own.
TEST_F(Win32PeersTest, TheWaitCursorIsEveryWindowsAnswerWhileShown) {
  auto cursor_over = [](HWND target) {
    ::SendMessageW(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return ::GetCursor();
  };
  Backend().ShowBusy(true);
  for (HWND target : {window, Open(), Edit(), Image(), Bar()})
    EXPECT_EQ(cursor_over(target), ::LoadCursorW(nullptr, IDC_WAIT)) << ClassOf(target);
  Backend().ShowBusy(false);
  EXPECT_EQ(cursor_over(Image()), ::LoadCursorW(nullptr, IDC_HAND));
  EXPECT_EQ(cursor_over(Edit()), ::LoadCursorW(nullptr, IDC_IBEAM));
}

// What the shell hands a window that takes dropped files: a DROPFILES
// header and the names, each ended by a zero, the list by one more; names
// of wide characters as the shell writes them, or ANSI ones.
HGLOBAL MakeDrop(const std::vector<std::wstring>& names) {
  std::vector<wchar_t> list;
  for (const std::wstring& name : names) {
    list.insert(list.end(), name.begin(), name.end());
    list.push_back(L'\0');
  }
  list.push_back(L'\0');
  const std::size_t bytes = list.size() * sizeof(wchar_t);
  const HGLOBAL drop = ::GlobalAlloc(GHND, sizeof(DROPFILES) + bytes);
  auto* header = static_cast<DROPFILES*>(::GlobalLock(drop));
  header->pFiles = sizeof(DROPFILES);
  header->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), list.data(), bytes);
  ::GlobalUnlock(drop);
  return drop;
}

HGLOBAL MakeAnsiDrop(const std::string& name) {
  const std::size_t bytes = name.size() + 2;
  const HGLOBAL drop = ::GlobalAlloc(GHND, sizeof(DROPFILES) + bytes);
  auto* header = static_cast<DROPFILES*>(::GlobalLock(drop));
  header->pFiles = sizeof(DROPFILES);
  header->fWide = FALSE;
  std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), name.c_str(), name.size());
  ::GlobalUnlock(drop);
  return drop;
}

// A dropped name reaches the form with its own characters, in UTF-8, under
// every ANSI code page.
TEST_F(Win32PeersTest, TheFormTakesTheFirstDroppedFileByItsTrueName) {
  EXPECT_TRUE(::GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  // The window frees the drop (DragFinish).
  const std::wstring names[] = {L"Z:\\数据\\feed.xml", L"Z:\\한국\\emoji😀.xml", L"Z:\\straße.xml"};
  for (const std::wstring& name : names) {
    ::SendMessageW(window, WM_DROPFILES,
                   reinterpret_cast<WPARAM>(MakeDrop({name, L"Z:\\second.xml"})), 0);
  }
  ::SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeAnsiDrop("Z:\\a.xml")), 0);
  EXPECT_EQ(form.dropped, (std::vector<std::string>{"Z:\\数据\\feed.xml", "Z:\\한국\\emoji😀.xml",
                                                    "Z:\\straße.xml", "Z:\\a.xml"}));

  // While a box is open it takes none.
  {
    const TApplication::TModal box(Application(), TKeySurface::kBox);
    ::SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeAnsiDrop("Z:\\b.xml")), 0);
  }
  EXPECT_EQ(form.dropped.size(), 4u);
}

TEST_F(Win32PeersTest, AFormWithoutADropHandlerTakesNoFiles) {
  TForm bare("Bare");
  bare.SetClientSize(100, 50);
  Backend().Realize(bare);
  EXPECT_FALSE(::GetWindowLongPtrW(win32::FormWindow(bare), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
}

// A graphic whose pixels cannot be decoded.
class TBrokenGraphic : public TGraphic {
 public:
  const char* ClassName() const override { return "TBrokenGraphic"; }
  int Width() const override { return 10; }
  int Height() const override { return 10; }
  void LoadFromData(std::string_view) override {}
  const TBitmap& Bitmap() override { throw EJPEG(42); }
};

TEST_F(Win32PeersTest, AFailureWhilePaintingIsKeptForTheLoopAndShownOnce) {
  form.image->Picture().SetGraphic(std::make_unique<TBrokenGraphic>());
  form.image->PictureChanged();
  form.Show();
  // The failure does not leave the window procedure through user32.
  ::UpdateWindow(Image());
  TFakeBackend boxes;
  TScopedBackend scoped(boxes);
  Application().ShowKeptFailure();
  ASSERT_EQ(boxes.error_boxes.size(), 1u);
  EXPECT_EQ(boxes.error_boxes[0], (TFakeBackend::Box{"Zinnow", "JPEG error #42."}));
  // From then on the picture is drawn empty.
  ::InvalidateRect(Image(), nullptr, TRUE);
  ::UpdateWindow(Image());
  Application().ShowKeptFailure();
  EXPECT_EQ(boxes.error_boxes.size(), 1u);
  form.Close();
}

}  // namespace
}  // namespace qarvel
