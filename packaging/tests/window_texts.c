/* Prints what a top-level window and its visible controls say, as an
 * assistive tool reads them, in UTF-8, one control a line:
 *
 *   window: Zinnow 安装
 *   Button: 我同意(&I)
 *   Static: 如果你接受许可证的条款，...
 *   Button [x]: 运行 Zinnow(&R)      a check box, "[x]" when checked, "[ ]" when not
 *
 *   window_texts.exe CAPTION [CLASS]   the first visible window with that caption
 *                                      (and of that window class)
 */
#include <stdio.h>
#include <wchar.h>
#include <windows.h>

static void Print(const char* what, const wchar_t* text) {
  char utf8[8192];
  if (!WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL)) utf8[0] = 0;
  /* Multi-line texts stay on one line. */
  for (char* c = utf8; *c; ++c)
    if (*c == '\r' || *c == '\n') *c = ' ';
  printf("%s: %s\n", what, utf8);
}

static BOOL CALLBACK PrintControl(HWND control, LPARAM unused) {
  (void)unused;
  if (!IsWindowVisible(control)) return TRUE;
  wchar_t kind[64], text[4096];
  char what[96];
  GetClassNameW(control, kind, 64);
  /* The control's own text (an edit's as typed), asked of its window. */
  DWORD_PTR length = 0;
  text[0] = 0;
  if (!SendMessageTimeoutW(control, WM_GETTEXT, 4096, (LPARAM)text, SMTO_NORMAL, 5000, &length))
    text[0] = 0;
  snprintf(what, sizeof what, "%ls", kind);
  const LONG style = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
  if (_wcsicmp(kind, L"Button") == 0 && (style == BS_CHECKBOX || style == BS_AUTOCHECKBOX)) {
    const int checked = SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
    snprintf(what, sizeof what, "%ls [%c]", kind, checked ? 'x' : ' ');
  }
  Print(what, text);
  return TRUE;
}

int main(void) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argc != 2 && argc != 3) {
    fprintf(stderr, "usage: window_texts CAPTION [CLASS]\n");
    return 2;
  }
  HWND window = FindWindowW(argc == 3 ? argv[2] : NULL, argv[1]);
  if (window == NULL || !IsWindowVisible(window)) {
    fprintf(stderr, "no visible window with that caption\n");
    return 1;
  }
  wchar_t caption[512];
  GetWindowTextW(window, caption, 512);
  Print("window", caption);
  EnumChildWindows(window, PrintControl, 0);
  return 0;
}
