/* Posts Enter to qarvel.exe's windows as the system queues the key messages
 * of a key held down, and watches what the program does:
 *
 *   post_keys.exe
 *
 * The main window (class TFormQarvel) must have a feed's path in its edit.
 * 1. Enter's repeats without its press (the repeat flag set: the key was down
 *    before, as for a press that began in a box or another program), then its
 *    release, posted to the start button: no run may start.
 * 2. A new press of Enter on the start button: a run, and its message box.
 * 3. Enter pressed on the box's button closes the box; that press's repeats
 *    and release, posted to the start button, start no run.
 * 4. After 1 and after 3, Enter pressed on the browse button opens the open
 *    dialog: every key posted before it has been handled by then, and a run
 *    started by one of them would have shown its box first and held the
 *    dialog back. The dialog is cancelled.
 * Prints what it saw; exit status 0 when it went so. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

static DWORD process;

struct Found {
  const char* title;
  HWND window;
};

/* A visible top-level window of the program with this title, other than
 * the application window (which holds the taskbar button "Zinnow"). */
static BOOL CALLBACK Match(HWND window, LPARAM data) {
  struct Found* found = (struct Found*)data;
  char title[64], name[64];
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != process || !IsWindowVisible(window)) return TRUE;
  GetWindowTextA(window, title, sizeof title);
  GetClassNameA(window, name, sizeof name);
  if (strcmp(name, "TApplication") == 0 || strcmp(name, "TFormQarvel") == 0) return TRUE;
  if (strcmp(title, found->title) == 0) {
    found->window = window;
    return FALSE;
  }
  return TRUE;
}

static HWND Find(const char* title) {
  struct Found found = {title, NULL};
  EnumWindows(Match, (LPARAM)&found);
  return found.window;
}

static HWND Child(HWND parent, const char* wanted, int index) {
  char name[64];
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    GetClassNameA(child, name, sizeof name);
    if (lstrcmpiA(name, wanted) == 0 && index-- == 0) return child;
  }
  return NULL;
}

static LPARAM Flags(int repeat, int release) {
  const LPARAM scan_code = MapVirtualKeyA(VK_RETURN, MAPVK_VK_TO_VSC);
  return 1 | (scan_code << 16) | (repeat ? (LPARAM)1 << 30 : 0) | (release ? (LPARAM)1 << 31 : 0);
}

static void Press(HWND window) { PostMessageA(window, WM_KEYDOWN, VK_RETURN, Flags(0, 0)); }
static void Release(HWND window) { PostMessageA(window, WM_KEYUP, VK_RETURN, Flags(1, 1)); }
static void Repeats(HWND window) {
  for (int i = 0; i < 5; ++i) PostMessageA(window, WM_KEYDOWN, VK_RETURN, Flags(1, 0));
}

/* Waits for the box or the dialog; which came first, or 0. */
static char WaitForBoxOrDialog(HWND* window) {
  for (int i = 0; i < 600; ++i, Sleep(100)) {
    if ((*window = Find("Zinnow"))) return 'b';
    if ((*window = Find("\xB4\xF2\xBF\xAA")) || (*window = Find("Open"))) return 'd';
  }
  return 0;
}

static int DialogComesAndNoBox(const char* when) {
  HWND window = NULL;
  const char first = WaitForBoxOrDialog(&window);
  printf("%s: %s\n", when,
         first == 'd'   ? "the dialog came, no box"
         : first == 'b' ? "a box"
                        : "nothing");
  if (first != 'd') return 0;
  PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
  for (int i = 0; i < 300 && IsWindow(window) && IsWindowVisible(window); ++i) Sleep(100);
  return 1;
}

int main(void) {
  HWND form = NULL;
  for (int i = 0; i < 600 && !form; ++i, Sleep(100)) form = FindWindowA("TFormQarvel", NULL);
  if (!form) {
    printf("no main window\n");
    return 1;
  }
  GetWindowThreadProcessId(form, &process);
  HWND open = Child(form, "Button", 0), go = Child(form, "Button", 1);

  Repeats(go);
  Release(go);
  Press(open);
  Release(open);
  int ok = DialogComesAndNoBox("repeats without a press, then the browse button");

  Press(go);
  Release(go);
  HWND box = NULL;
  const char first = WaitForBoxOrDialog(&box);
  printf("a new press on the start button: %s\n", first == 'b' ? "a run and its box" : "no box");
  ok = ok && first == 'b';
  if (first == 'b') {
    Press(GetDlgItem(box, IDOK));
    for (int i = 0; i < 300 && Find("Zinnow"); ++i) Sleep(100);
    printf("Enter on the box's button: %s\n", Find("Zinnow") ? "the box stayed" : "closed");
    ok = ok && !Find("Zinnow");
    Repeats(go);
    Release(go);
    Press(open);
    Release(open);
    ok = DialogComesAndNoBox(
             "its repeats and release on the start button, then the browse button") &&
         ok;
  }
  fflush(stdout);
  return ok ? 0 : 1;
}
