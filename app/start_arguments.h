// What the window program's command line asks for: the path that it starts
// with in the path edit (the file browser's "Open with", a file dropped onto
// the program, `qarvel FEED.xml`) and, on Linux, --help and --version.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qarvel {

struct StartArguments {
  /// The first path given, its bytes as they were given.
  std::optional<std::string> path;
  /// How many paths were given. One file is split at a time: with more, the
  /// first goes into the path edit and the message box says so.
  std::size_t paths = 0;
  bool help = false;     ///< print HelpText() and end with 0
  bool version = false;  ///< print VersionText() and end with 0
  /// The first argument that looks like an option and is none (such as
  /// "-x"): a usage error, UsageErrorText() on standard error and exit
  /// status 2; nothing when there is none.
  std::optional<std::string> unknown_option;
};

/// Reads `arguments` (those after the program's name). With `options`,
/// "--help" and "--version" are options (help wins over version and over
/// paths), any other argument that starts with "-" and is more than "-" is
/// an unknown option, and "--" ends them: every argument after it is a path,
/// as is every argument that is no option. Without `options` every argument
/// is a path.
StartArguments ReadStartArguments(const std::vector<std::string>& arguments, bool options);

/// The help for --help: usage, what the program does with a path, the
/// options and the exit statuses (which the man page is made from).
const std::string& HelpText();
/// "qarvel" and the version, for --version.
const std::string& VersionText();

/// What standard error says of the unknown option `option`: the option, how
/// to open a file of that name, and where the help is.
std::string UsageErrorText(std::string_view option);

/// What the message box says when `paths` (more than one) were given.
std::string OneFileAtATimeText(std::size_t paths);

}  // namespace qarvel
