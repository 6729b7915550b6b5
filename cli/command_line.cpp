#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <limits>

#include "split/splitting_run.h"

namespace qarvel::cli {

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  CLI::App app(
      "Splits an RSS feed into numbered part files beside it (SOURCE_1.xml, SOURCE_2.xml, ...),\n"
      "each a whole feed with the source's header, whole items and the closing tags.",
      "qarvel-split");
  Options options;
  std::string code_page;
  app.add_option("SOURCE", options.source, "The feed file to split")->required();
  app.add_option("--lines", options.lines,
                 "Line limit: sources with fewer lines are not split, and a part file holds "
                 "at most this many lines before its closing lines")
      ->check(CLI::Range(std::int64_t{1}, std::numeric_limits<std::int64_t>::max()))
      ->capture_default_str();
  app.add_option("--code-page", code_page,
                 "Double-byte characters for the tag and path rules: 936 (GBK lead bytes "
                 "0x81-0xFE) or none; by default those of the system's locale")
      ->check(CLI::IsMember({"936", "none"}));
  app.add_flag("--quiet", options.quiet, "Show no progress bar");
  app.set_version_flag("--version", std::string("qarvel-split ") + QARVEL_VERSION);

  ParseResult result;
  std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them so
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    result.output = app.help();
    return result;
  } catch (const CLI::CallForVersion&) {
    result.output = std::string("qarvel-split ") + QARVEL_VERSION + "\n";
    return result;
  } catch (const CLI::ParseError& error) {
    result.exit_status = kExitUsage;
    result.error =
        "qarvel-split: " + std::string(error.what()) + "\nRun with --help for more information.\n";
    return result;
  }
  if (code_page == "936") options.code_page = CodePage::Gbk();
  if (code_page == "none") options.code_page = CodePage();
  result.options = std::move(options);
  return result;
}

}  // namespace qarvel::cli
