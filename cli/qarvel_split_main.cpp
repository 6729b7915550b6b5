// qarvel-split: the splitting run from the command line.
#include <cstdio>
#include <string>
#include <vector>

#include "base/interruption.h"
#include "base/program_arguments.h"
#include "base/utf8_console.h"
#include "cli/command_line.h"
#include "cli/split_command.h"

int main(int argc, char** argv) {
  // The paths come in with the command line's own characters; the part
  // files' names and the notes go out in the same UTF-8.
  const qarvel::Utf8Console console;
  const std::vector<std::string> args = qarvel::ProgramArguments(argc, argv);
  const qarvel::cli::ParseResult parsed = qarvel::cli::ParseCommandLine(args);
  if (!parsed.options) {
    std::fputs(parsed.output.c_str(), stdout);
    std::fputs(parsed.error.c_str(), stderr);
    return parsed.exit_status;
  }
  qarvel::cli::Options options = *parsed.options;
#ifdef _WIN32
  // Paths are UTF-8 here, not bytes of a code page: there are no double-byte
  // characters in them for the path rules to step over. --code-page is taken
  // as on Linux and changes nothing.
  options.code_page.reset();
#endif
  const qarvel::InterruptionWatch watch;
  return qarvel::cli::RunSplitCommand(options);
}
