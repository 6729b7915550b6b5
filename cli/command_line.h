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

/// What standard output gets: the part files and the run's message, or one
/// JSON object when the run ends (RunReportJson).
enum class Report { kText, kJson };

/// The most threads --threads takes.
inline constexpr unsigned kMostThreads = 1024;

struct Options {
  std::string source;
  /// The line limit; 0 for none.
  std::int64_t lines = kLineLimit;
  /// The items a part file holds at most; 0 for no limit.
  std::int64_t items = 0;
  /// The byte cap on a part file's written size; 0 for none.
  std::uint64_t max_bytes = 0;
  /// The folder the part files go into; empty: beside the source.
  std::string output_dir;
  /// Part file 1 carries the source's own XML declaration alone.
  bool one_declaration = false;
  Report report = Report::kText;
  /// The threads of the run (RunSettings::threads); 0: one per processor.
  unsigned threads = 0;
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
/// only; an option's value past the 64-bit range (for --threads, past
/// kMostThreads), an unknown option, an empty --output-dir, a second source
/// and a missing source are usage errors that say what was wrong. Whether
/// --output-dir names a folder is for the command to find out
/// (RunSplitCommand).
ParseResult ParseCommandLine(const std::vector<std::string>& args);

/// A usage error's text for standard error: the program's name, `text`, and
/// where to read more.
std::string UsageErrorText(const std::string& text);

}  // namespace qarvel::cli
