/* Prints what a Windows shortcut (.lnk) holds, as the shell reads it, one
 * "name: value" line each, in UTF-8:
 *
 *   target: C:\...\qarvel.exe
 *   arguments:
 *   folder: C:\...            the folder the program starts in
 *   icon: C:\...\qarvel.exe,0
 *
 *   read_shortcut.exe SHORTCUT.lnk
 */
#define COBJMACROS
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <stdio.h>
#include <windows.h>

/* Converts the text with its terminator (length -1) to UTF-8; when that fails, the line shows an
   empty value instead. */
static void Print(const char* name, const wchar_t* value) {
  char utf8[4 * MAX_PATH];
  if (!WideCharToMultiByte(CP_UTF8, 0, value, -1, utf8, sizeof utf8, NULL, NULL)) utf8[0] = 0;
  printf("%s: %s\n", name, utf8);
}

int main(void) {
  int argc = 0;
  /* Wide arguments keep any characters of the shortcut's path; argv[0] is the program, so 2 means
     one shortcut. */
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argc != 2) {
    fprintf(stderr, "usage: read_shortcut SHORTCUT.lnk\n");
    return 2;
  }
  if (FAILED(CoInitialize(NULL))) return 1;
  IShellLinkW* link = NULL;
  IPersistFile* file = NULL;
  int status = 1;
  /* The calls run in order and stop at the first failure; whatever was obtained is released below
     either way. */
  if (SUCCEEDED(CoCreateInstance(&CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER, &IID_IShellLinkW,
                                 (void**)&link)) &&
      SUCCEEDED(IShellLinkW_QueryInterface(link, &IID_IPersistFile, (void**)&file)) &&
      SUCCEEDED(IPersistFile_Load(file, argv[1], STGM_READ))) {
    wchar_t text[MAX_PATH];
    int icon_index = 0;
    /* Each field starts empty, so a getter that writes nothing prints an empty value, not the
       previous field's text. */
    text[0] = 0;
    /* SLGP_RAWPATH asks for the path as stored, without expanding environment variables. */
    IShellLinkW_GetPath(link, text, MAX_PATH, NULL, SLGP_RAWPATH);
    Print("target", text);
    text[0] = 0;
    IShellLinkW_GetArguments(link, text, MAX_PATH);
    Print("arguments", text);
    text[0] = 0;
    IShellLinkW_GetWorkingDirectory(link, text, MAX_PATH);
    Print("folder", text);
    text[0] = 0;
    IShellLinkW_GetIconLocation(link, text, MAX_PATH, &icon_index);
    /* Sixteen spare characters hold the comma and the index, as in "qarvel.exe,0". */
    wchar_t icon[MAX_PATH + 16];
    swprintf(icon, MAX_PATH + 16, L"%ls,%d", text, icon_index);
    Print("icon", icon);
    status = 0;
  } else {
    fprintf(stderr, "cannot read the shortcut\n");
  }
  if (file) IPersistFile_Release(file);
  if (link) IShellLinkW_Release(link);
  CoUninitialize();
  LocalFree(argv);
  return status;
}
