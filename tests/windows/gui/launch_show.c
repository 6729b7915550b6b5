/* Starts a program with a given start-up show command, as a shortcut set to
 * run maximised or minimised does, says "idle" once the program waits for
 * input (its start-up and first show are over), waits for it and ends with
 * its exit code.
 *
 *   launch_show.exe SHOW_COMMAND PROGRAM
 */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: launch_show SHOW_COMMAND PROGRAM\n");
    return 2;
  }
  STARTUPINFOA startup = {0};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = (WORD)atoi(argv[1]);
  PROCESS_INFORMATION process = {0};
  if (!CreateProcessA(argv[2], NULL, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process)) {
    fprintf(stderr, "cannot start %s: error %lu\n", argv[2], GetLastError());
    return 2;
  }
  if (WaitForInputIdle(process.hProcess, 60000) == 0) printf("idle\n");
  fflush(stdout);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 2;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return (int)code;
}
