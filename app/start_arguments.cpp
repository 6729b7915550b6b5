/*
 * Sorts the command line's arguments into options and paths in one pass, and builds the fixed
 * help, version, usage-error and one-file texts that the start sequence prints or shows.
 */
#include "app/start_arguments.h"

namespace qarvel {

StartArguments ReadStartArguments(const std::vector<std::string>& arguments, bool options) {
  StartArguments start;
  // Without options the scan begins as if "--" had already been seen.
  bool paths_only = !options;
  for (const std::string& argument : arguments) {
    if (!paths_only) {
      if (argument == "--") {
        paths_only = true;
        continue;
      }
      if (argument == "--help") {
        start.help = true;
        continue;
      }
      if (argument == "--version") {
        start.version = true;
        continue;
      }
      // A lone "-" is one byte long, so it falls through to the path count.
      if (argument.size() > 1 && argument[0] == '-') {
        if (!start.unknown_option) start.unknown_option = argument;
        continue;
      }
    }
    // Only the first path is kept, but each one is counted: {"a.xml", "b.xml"} gives path a.xml
    // and paths 2.
    if (!start.path) start.path = argument;
    ++start.paths;
  }
  // Help wins over version whatever the order: {"a.xml", "--version", "--help"} ends with help
  // true and version false.
  if (start.help) start.version = false;
  return start;
}

const std::string& HelpText() {
  static const std::string text =
      "Usage: qarvel [OPTION] [FILE]...\n"
      "Opens the window of Zinnow, which splits an RSS-style XML feed into numbered\n"
      "part files beside it (FILE_1.xml, FILE_2.xml, ...), each a whole feed with the\n"
      "source's header, whole items and the closing tags. A FILE given goes into the\n"
      "window's path edit as if typed; the split starts with the start button. One\n"
      "file is split at a time: with more than one FILE the first is taken, and the\n"
      "message box says so.\n"
      "\n"
      "After a run the message box says how it ended and, below that, what reached\n"
      "no part file and which part files of an earlier run lie beside the new ones.\n"
      "\n"
      "Options:\n"
      "  --help     show this help and exit\n"
      "  --version  show the version and exit\n"
      "  --         what follows is a FILE, even when it starts with -\n"
      "\n"
      "Exit status:\n"
      "  0        the window was closed\n"
      "  1        the program could not start (the reason in a box, or without a\n"
      "           display on standard error)\n"
      "  2        a usage error: an option it does not know\n"
      "  128 + N  ended by signal N; during a run the part file being written is\n"
      "           finished first\n";
  return text;
}

const std::string& VersionText() {
  // QARVEL_VERSION is joined onto a std::string, so it must be a C string; the text is built once,
  // on the first call.
  static const std::string text = std::string("qarvel ") + QARVEL_VERSION + "\n";
  return text;
}

std::string UsageErrorText(std::string_view option) {
  const std::string name(option);
  // A leading "./" or a preceding "--" both make the name read as a path.
  return "qarvel: unknown option '" + name + "'. To open a file of that name, write ./" + name +
         " or -- " + name + "\nRun with --help for more information.\n";
}

std::string OneFileAtATimeText(std::size_t paths) {
  return "一次只拆分一个文件：给出了 " + std::to_string(paths) + " 个，路径框里是第一个";
}

}  // namespace qarvel
