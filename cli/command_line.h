// The command line of qarvel-split.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/code_page.h"
#include "split/splitting_run.h"

namespace qarvel::cli {

/// How the program names itself in its messages.
inline constexpr std::string_view kProgramName = "qarvel-split";

/// Exit statuses of qarvel-split; an interrupted run ends with 128 + the
/// signal's number.
enum ExitStatus : int {
  kExitCompleted = 0,
  kExitFileFailure = 1,
  kExitUsage = 2,
  kExitNoSplit = 3,
  kExitProblem = 4,
  /// With --strict: the split completed, but source text reached no part file.
  kExitLeftOut = 5,
};

struct Options {
  std::string source;
  std::int64_t lines = kLineLimit;
  /// The byte cap on a part file's written size; 0 for none.
  std::uint64_t max_bytes = 0;
  /// Lead bytes to use in place of the system's, when given.
  std::optional<CodePage> code_page;
  bool quiet = false;
  /// A completed run that left source text out of the part files ends with
  /// kExitLeftOut.
  bool strict = false;
};

/// What parsing the command line came to: options to run with, or an exit
/// status together with the text to print (help, version or a usage error).
struct ParseResult {
  std::optional<Options> options;
  int exit_status = kExitCompleted;
  std::string output;  // for standard output (help, version)
  std::string error;   // for standard error (usage errors)
};

/// Parses `args` (without the program name). Numbers are decimal digits
/// only; an option's value past the 64-bit range, an unknown option, a second
/// source and a missing source are usage errors that say what was wrong.
ParseResult ParseCommandLine(const std::vector<std::string>& args);

}  // namespace qarvel::cli
