// The program's command line, as main() is given it.
#pragma once

#include <string>
#include <vector>

namespace qarvel {

/// The arguments after the program's name. On POSIX systems they are `argv`
/// as the system gives them, bytes of the locale's character set. On Windows
/// they are read from the command line itself (GetCommandLineW, split by
/// CommandLineToArgvW) and turned into UTF-8, so that a name with characters
/// outside the ANSI code page keeps them; `argv` is not used there.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace qarvel
