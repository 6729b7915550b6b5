/*
 * Splits the wide command line and turns each argument after the program's name into UTF-8.
 */
#include <windows.h>
// Needs windows.h first.
#include <shellapi.h>

#include <memory>

#include "base/program_arguments.h"
#include "base/wide_text.h"

namespace qarvel {

std::vector<std::string> ProgramArguments(int, char**) {
  int count = 0;
  // LocalFree releases the array that CommandLineToArgvW allocates, on every return.
  const std::unique_ptr<LPWSTR, decltype(&::LocalFree)> split(
      ::CommandLineToArgvW(::GetCommandLineW(), &count), &::LocalFree);
  std::vector<std::string> arguments;
  if (!split) return arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(Utf8FromWide(split.get()[i]));
  return arguments;
}

}  // namespace qarvel
