/* Watches a run of qarvel.exe from another process, as the system and a user
 * see it: watch_run.exe START_FILE
 *
 * Finds the main window (class TFormQarvel), prints the path edit's text (in
 * UTF-8) and whether the start button is enabled, presses the start button (a
 * posted BM_CLICK, as a click arrives), writes START_FILE once the run holds the
 * thread (the bar has moved), and then, every 100 ms until the message box
 * "Zinnow" appears, asks IsHungAppWindow and reads the edit's text. At the
 * start of the run it sends WM_QUERYENDSESSION (the answer must be FALSE: not
 * now) and WM_CLOSE (the window must stay), both taken before the run ends. Prints what it saw;
 * exit status 0 when the window was never hung, kept its text, refused the end of the session and
 * stayed, and the run lasted more than five seconds. */
#include <stdio.h>
#include <string.h>
#include <windows.h>
/* Needs windows.h first. */
#include <commctrl.h>

static HWND box;

static BOOL CALLBACK FindBox(HWND window, LPARAM process) {
  char title[64], name[64];
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != (DWORD)process || !IsWindowVisible(window)) return TRUE;
  GetWindowTextA(window, title, sizeof title);
  GetClassNameA(window, name, sizeof name);
  if (strcmp(title, "Zinnow") == 0 && strcmp(name, "TApplication") != 0) {
    box = window;
    return FALSE;
  }
  return TRUE;
}

/* WM_CLOSE sent from a thread of its own, at the same time as the end of the
 * session is asked for, so that the window takes both at the same look at
 * its queue: a run holds the thread for seconds between two looks. */
struct CloseRequest {
  HWND form;
  BOOL answered;
};

static DWORD WINAPI SendClose(LPVOID argument) {
  struct CloseRequest* request = (struct CloseRequest*)argument;
  DWORD_PTR answer = 0;
  request->answered =
      SendMessageTimeoutA(request->form, WM_CLOSE, 0, 0, SMTO_NORMAL, 10000, &answer) != 0;
  return 0;
}

static HWND Child(HWND parent, const char* wanted, int index) {
  char name[64];
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    GetClassNameA(child, name, sizeof name);
    if (lstrcmpiA(name, wanted) == 0 && index-- == 0) return child;
  }
  return NULL;
}

/* The window's text in UTF-8, whatever the ANSI code page. */
static int Text(HWND window, char* text, int size) {
  wchar_t wide[1024];
  DWORD_PTR length = 0;
  text[0] = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, 1024, (LPARAM)wide, SMTO_NORMAL, 2000, &length))
    return 0;
  if (!WideCharToMultiByte(CP_UTF8, 0, wide, -1, text, size, NULL, NULL)) text[0] = 0;
  return 1;
}

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  HWND form = NULL;
  for (int i = 0; i < 600 && !form; ++i, Sleep(100)) form = FindWindowA("TFormQarvel", NULL);
  if (!form) {
    printf("no main window\n");
    return 1;
  }
  HWND edit = Child(form, "Edit", 0), go = Child(form, "Button", 1),
       bar = Child(form, PROGRESS_CLASSA, 0);
  char before[1024], now[1024];
  Text(edit, before, sizeof before);
  printf("path: %s\nstart enabled: %d\n", before, IsWindowEnabled(go) ? 1 : 0);
  DWORD process = 0;
  GetWindowThreadProcessId(form, &process);

  PostMessageA(go, BM_CLICK, 0, 0);
  for (int i = 0; i < 300 && SendMessageA(bar, PBM_GETPOS, 0, 0) == 0; ++i) Sleep(20);
  const DWORD started = GetTickCount();
  FILE* start_file = fopen(argv[1], "w");
  if (start_file) fclose(start_file);
  printf("run started\n");
  fflush(stdout);

  int samples = 0, hung = 0, changed = 0, closed = 0, refused = 0;
  box = NULL;
  /* The end of the session is asked for and the window told to close as soon
   * as the run holds the thread: the window takes both when it next looks at
   * its queue, within one part file's time and long before the run ends.
   * Each counts only when answered while no message box is up yet. */
  DWORD_PTR answer = 1;
  struct CloseRequest close_request = {form, FALSE};
  HANDLE closer = CreateThread(NULL, 0, SendClose, &close_request, 0, NULL);
  refused = SendMessageTimeoutA(form, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 10000,
                                &answer) &&
            answer == FALSE;
  if (closer) {
    WaitForSingleObject(closer, 20000);
    CloseHandle(closer);
  }
  EnumWindows(FindBox, (LPARAM)process);
  refused = refused && !box;
  closed = close_request.answered && !box;
  for (; !box && GetTickCount() - started < 60000; Sleep(100)) {
    ++samples;
    if (IsHungAppWindow(form)) ++hung;
    if (Text(edit, now, sizeof now) && strcmp(now, before) != 0) changed = 1;
    EnumWindows(FindBox, (LPARAM)process);
  }
  const double seconds = (GetTickCount() - started) / 1000.0;
  const int stayed = IsWindow(form) && IsWindowVisible(form);
  printf("run: %.1f s, %d samples, hung in %d\n", seconds, samples, hung);
  printf("end of session refused during the run: %d\n", refused);
  printf("WM_CLOSE taken during the run: %d\n", closed);
  printf("window stayed after WM_CLOSE: %d\n", stayed);
  printf("edit changed during the run: %d\n", changed);
  printf("message box: %s\n", box ? "shown" : "none");
  fflush(stdout);
  return box && seconds > 5.0 && hung == 0 && refused && closed && stayed && !changed ? 0 : 1;
}
