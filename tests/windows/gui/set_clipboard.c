/* Puts a text on the clipboard, as a user copies it from another program:
 *
 *   set_clipboard.exe TEXT
 *
 * The text is taken from the command line itself (GetCommandLineW), so that
 * it keeps every character, and put there as Unicode text (CF_UNICODETEXT). */
#include <stdio.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>

int main(void) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argc != 2) {
    fprintf(stderr, "usage: set_clipboard TEXT\n");
    return 2;
  }
  const size_t bytes = (wcslen(argv[1]) + 1) * sizeof(wchar_t);
  HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, bytes);
  memcpy(GlobalLock(text), argv[1], bytes);
  GlobalUnlock(text);
  if (!OpenClipboard(NULL)) {
    fprintf(stderr, "cannot open the clipboard: %lu\n", GetLastError());
    return 1;
  }
  EmptyClipboard();
  const int set = SetClipboardData(CF_UNICODETEXT, text) != NULL;
  CloseClipboard();
  if (!set) fprintf(stderr, "cannot set the clipboard: %lu\n", GetLastError());
  return set ? 0 : 1;
}
