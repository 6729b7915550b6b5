/* Drops files onto the top-level window of the class given, in another
 * program, as the shell drops files from Explorer: a DROPFILES block with the
 * names in wide characters in that program's memory, and WM_DROPFILES posted
 * with it. (The shell copies its block into the target itself; this program
 * writes one there with WriteProcessMemory.) The names are taken as given.
 *
 *   drop_files.exe WINDOW_CLASS FILE...
 */
#include <shlobj.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>

struct Search {
  const wchar_t* window_class;
  HWND found;
};

static BOOL CALLBACK Match(HWND window, LPARAM data) {
  struct Search* search = (struct Search*)data;
  wchar_t name[256];
  if (GetClassNameW(window, name, 256) && wcscmp(name, search->window_class) == 0) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

int main(void) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv == NULL || argc < 3) {
    fprintf(stderr, "usage: drop_files WINDOW_CLASS FILE...\n");
    return 2;
  }
  // The class is the other program's own, so it is looked for by name
  // among the top-level windows.
  struct Search search = {argv[1], NULL};
  EnumWindows(Match, (LPARAM)&search);
  HWND window = search.found;
  if (window == NULL) {
    fprintf(stderr, "no window of class %ls\n", argv[1]);
    return 1;
  }

  // The header, then each name and its zero, then the list's closing zero.
  size_t size = sizeof(DROPFILES) + sizeof(wchar_t);
  for (int i = 2; i < argc; ++i) size += (wcslen(argv[i]) + 1) * sizeof(wchar_t);
  char* block = calloc(1, size);
  DROPFILES* header = (DROPFILES*)block;
  header->pFiles = sizeof(DROPFILES);
  header->fWide = TRUE;
  wchar_t* names = (wchar_t*)(block + sizeof(DROPFILES));
  for (int i = 2; i < argc; ++i) {
    wcscpy(names, argv[i]);
    names += wcslen(argv[i]) + 1;
  }

  DWORD process_id = 0;
  GetWindowThreadProcessId(window, &process_id);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, process_id);
  void* remote = process == NULL ? NULL
                                 : VirtualAllocEx(process, NULL, size, MEM_COMMIT | MEM_RESERVE,
                                                  PAGE_READWRITE);
  if (remote == NULL || !WriteProcessMemory(process, remote, block, size, NULL) ||
      !PostMessageW(window, WM_DROPFILES, (WPARAM)remote, 0)) {
    fprintf(stderr, "cannot drop onto the window: error %lu\n", GetLastError());
    return 1;
  }
  CloseHandle(process);
  free(block);
  LocalFree(argv);
  return 0;
}
