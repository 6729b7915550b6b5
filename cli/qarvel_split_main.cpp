// qarvel-split: the splitting run from the command line.
#include <cstdio>
#include <string>
#include <vector>

#include "base/interruption.h"
#include "cli/command_line.h"
#include "cli/split_command.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const qarvel::cli::ParseResult parsed = qarvel::cli::ParseCommandLine(args);
  if (!parsed.options) {
    std::fputs(parsed.output.c_str(), stdout);
    std::fputs(parsed.error.c_str(), stderr);
    return parsed.exit_status;
  }
  const qarvel::InterruptionWatch watch;
  return qarvel::cli::RunSplitCommand(*parsed.options);
}
