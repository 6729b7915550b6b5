/*
 * Turns the program's arguments into Options, or into a ParseResult that carries help text,
 * version text or a usage error. CLI11 gathers every option value as a raw string, and a custom
 * formatter lays the help out in named groups within 80 columns, with an example after each group.
 * The strings are then checked here by CountOf and SizeOf, which take plain decimal digits only,
 * so each bad value gets its own wording. Unknown options pass through CLI11 as extras and are
 * refused afterwards, and SOURCE takes any number of values so that a second one can be named. The
 * first problem found returns at once, in a fixed order: CLI11's own errors, an unknown option,
 * then --lines, --items, --threads, --output-dir, --max-bytes and last the source count.
 */
#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string_view>

namespace qarvel::cli {

namespace {

// The upper bound for counts when none is given, and the byte bound that SizeOf shifts down by the
// unit.
constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();

// A number read from the command line, or why there is none.
struct Number {
  std::int64_t value = 0;
  // Empty when value is good; otherwise the tail of the message after the option's name, and value
  // stays 0.
  std::string problem;
};

// kTooLarge is returned only for text that is all digits but does not fit in a signed 64-bit
// integer.
enum class Digits { kNumber, kNotDigits, kTooLarge };

// Decimal digits only: no sign, no blanks, no base prefix, and a leading zero
// is just a zero.
Digits ReadDigits(std::string_view text, std::int64_t& value) {
  // Checking every character first rejects a leading '-', which from_chars would accept for a
  // signed type. It also rejects '+' and blanks, and an empty value such as --threads "" takes the
  // not-digits path.
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return Digits::kNotDigits;
  // With only digits left, any error from from_chars is out of range. For example, the 20 digits
  // 99999999999999999999 pass 9223372036854775807, so they are reported as kTooLarge.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? Digits::kNumber
                                                                  : Digits::kTooLarge;
}

// A count, 0 for none, up to `most`.
Number CountOf(const std::string& text, std::int64_t most = kMost) {
  std::int64_t value = 0;
  // For --threads, most is kMostThreads, so '1025' passes ReadDigits but fails value > most and
  // gets 'at most 1024'.
  const Digits digits = ReadDigits(text, value);
  if (digits == Digits::kNotDigits)
    return {0, "takes a number in decimal digits, not '" + text + "'"};
  if (digits == Digits::kTooLarge || value > most)
    return {0, "'" + text + "' is too large: at most " + std::to_string(most)};
  return {value, {}};
}

// A size in bytes, or with K, M or G (powers of 1024) after the digits.
Number SizeOf(const std::string& given) {
  std::string_view text = given;
  int shift = 0;
  if (!text.empty()) {
    // The cast to unsigned char keeps toupper defined for bytes above 127; the unit letter may be
    // written in either case.
    const char unit = static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
    shift = unit == 'K' ? 10 : unit == 'M' ? 20 : unit == 'G' ? 30 : 0;
    // Only the letter is stripped, so '4k' leaves '4' with shift 10. A lone 'K' leaves empty text,
    // which ReadDigits reports as not digits.
    if (shift != 0) text.remove_suffix(1);
  }
  std::int64_t value = 0;
  const Digits digits = ReadDigits(text, value);
  if (digits == Digits::kNotDigits)
    return {0, "takes a size in bytes (decimal digits, K, M or G after them), not '" + given + "'"};
  // Bounding the digits by kMost >> shift keeps value << shift from overflowing. With G, the most
  // taken is 8589934591, which is (2^63 - 1) >> 30.
  if (digits == Digits::kTooLarge || value > (kMost >> shift))
    return {0, "is too large: at most " + std::to_string(kMost) + " bytes"};
  // Zero is refused, and so is '0K', although Options uses 0 for no cap: leaving the option out is
  // the way to have no cap.
  if (value == 0) return {0, "must be at least 1 byte"};
  // For example, '2M' gives 2 << 20 = 2097152 bytes.
  return {value << shift, {}};
}

// The groups of options in the help, each with an example after its options.
constexpr const char* kLimits = "Limits";
// Each name is both the heading that CLI11 prints for the group and the key that make_group looks
// up in kExamples.
constexpr const char* kOutput = "Output";
constexpr const char* kPrinted = "What is printed";
constexpr const char* kRun = "The run";

// CLI11's help, with the usage line of one source, room for the longest
// option beside its description, the descriptions wrapped at a word so that
// no line passes 80 columns (CLI11 indents the lines after the first), and
// an example below each group's options.
class HelpFormatter final : public CLI::Formatter {
 public:
  // With the option column at 34, a description line gets 80 - 34 = 46 columns.
  static constexpr std::size_t kColumns = 80;
  // 34 is also the indent that the help test looks for on a description's continuation lines.
  HelpFormatter() { column_width(34); }
  std::string make_group(std::string group, bool is_positional,
                         std::vector<const CLI::Option*> options) const override {
    // An example's words, then the command after "$ ": help2man sets the
    // words as a paragraph of the group and the command in a fixed font.
    static const std::map<std::string, std::string> kExamples = {
        {kLimits,
         "parts of 100 items each (the last one fewer), however many lines\n"
         "  $ qarvel-split --items 100 --lines 0 feed.xml"},
        {kOutput,
         "into the folder parts, part 1 with the feed's own declaration alone\n"
         "  $ qarvel-split --output-dir parts --one-declaration feed.xml"},
        {kPrinted,
         "the names of the part files, read from the report\n"
         "  $ qarvel-split --quiet --report json feed.xml | jq -r '.parts[].name'"},
        {kRun, "on two threads\n  $ qarvel-split --threads 2 feed.xml"},
    };
    // The example goes after the group's options; a group with no entry in kExamples gets none.
    std::string text = CLI::Formatter::make_group(group, is_positional, std::move(options));
    if (const auto example = kExamples.find(group); example != kExamples.end())
      text += "\nExample: " + example->second + "\n";
    return text;
  }
  // CLI11's help with one blank line between the groups, where it puts two
  // (qarvel-split has no subcommands).
  std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode) const override {
    // SOURCE appears through make_positionals only: groups take non-positional options, and a
    // group that is unnamed or has none of them is left out.
    std::string text = make_description(app) + make_usage(app, name) + make_positionals(app);
    for (const std::string& group : app->get_groups()) {
      const std::vector<const CLI::Option*> options =
          app->get_options([&](const CLI::Option* option) {
            return option->get_group() == group && option->nonpositional();
          });
      if (!group.empty() && !options.empty()) text += make_group(group, false, options);
    }
    // This one newline is the only blank line between the last group and the footer.
    return text + "\n" + make_footer(app);
  }
  std::string make_usage(const CLI::App*, std::string name) const override {
    // The usage line is fixed text, not built from the options.
    return "Usage: " + name + " [OPTIONS] SOURCE\n";
  }
  std::string make_option_desc(const CLI::Option* option) const override {
    // Words are packed greedily into room columns, and a line breaks before a word that would pass
    // it. A word longer than room stays whole on its own line, and the description's own line
    // breaks and runs of blanks become single spaces.
    const std::size_t room = kColumns - get_column_width();
    std::istringstream words(option->get_description());
    std::string wrapped, line, word;
    while (words >> word) {
      if (!line.empty() && line.size() + 1 + word.size() > room) {
        wrapped += line + "\n";
        line.clear();
      }
      line += (line.empty() ? "" : " ") + word;
    }
    return wrapped + line;
  }
};

// options stays empty, so main prints error to standard error and returns exit status 2.
ParseResult UsageError(const std::string& text) {
  ParseResult result;
  result.exit_status = kExitUsage;
  result.error = UsageErrorText(text);
  return result;
}

// Joins the words with single spaces; no words gives an empty string.
std::string Joined(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

}  // namespace

// Also used outside ParseCommandLine, so every usage error ends with the pointer to --help.
std::string UsageErrorText(const std::string& text) {
  return std::string(kProgramName) + ": " + text + "\nRun with --help for more information.\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  CLI::App app(
      "Splits an RSS feed into numbered part files beside it (SOURCE_1.xml,\n"
      "SOURCE_2.xml, ...), each a whole feed with the source's header, whole items and\n"
      "the closing tags.",
      std::string(kProgramName));
  app.formatter(std::make_shared<HelpFormatter>());
  // The exit statuses each on a line of their own below a heading: the man
  // page's EXIT STATUS section is made from them.
  app.footer(
      "After the run, standard error notes what reached no part file: lines after the\n"
      "header in no complete item (blank lines and the source's own </channel> and\n"
      "</rss> aside), text after a NUL byte, no <item> at all, a part file larger than\n"
      "the limits because of one item, a part 1 with no item, where the item tags fell\n"
      "out of order (and a line that opens and closes an item), a source not split of\n"
      "few long lines, an empty or UTF-16 source, and part files of an earlier run past\n"
      "the last one written.\n"
      "\n"
      "The report (--report json) is one object: outcome (completed, not_split,\n"
      "problem, stopped or failed), exit_status, limits, source (path, bytes, lines),\n"
      "parts (number, name, lines, bytes and items of each part file in place), notes\n"
      "(what standard error notes, by kind), and after a failure failure (message,\n"
      "cause) or after a stop interruption (number, name). A name or text that is not\n"
      "valid UTF-8 is an object instead of a string, {\"hex\": its bytes in hex,\n"
      "\"text\": the same with U+FFFD where they are not UTF-8}, so that no byte is\n"
      "lost. A usage error prints no report.\n"
      "\n"
      "Exit status:\n"
      "  0        done\n"
      "  1        a file could not be read or written (the reason on standard error)\n"
      "  2        a usage error\n"
      "  3        not split: the source has fewer than N lines\n"
      "  4        the item tags are out of order; part files written before stay\n"
      "  5        with --strict: done, but source text reached no part file\n"
      "  128 + N  interrupted by signal N; the part files being written are finished");
  // Unknown options and extra arguments are ours to report, with better words.
  app.allow_extras();
  // Every value is taken as a string so that the checks after parsing can word their own errors.
  // lines starts as the default's digits, so the help shows it and an absent --lines still passes
  // through CountOf.
  std::vector<std::string> sources;
  std::string lines = std::to_string(kLineLimit);
  std::string items;
  std::string code_page;
  std::string max_bytes;
  std::string output_dir;
  std::string report = "text";
  std::string threads;
  bool one_declaration = false;
  bool quiet = false;
  bool strict = false;
  // Every argument is taken, so that the extra ones can be named in order.
  app.add_option("SOURCE", sources, "The feed file to split (after --, a name may start with -)")
      ->type_name("")
      ->expected(0, 1000);
  // capture_default_str shows the starting string of lines in the help as its default.
  app.add_option("--lines", lines,
                 "Line limit: sources with fewer lines are not split, and a part file holds "
                 "at most this many lines before its closing lines; 0 for none, and then every "
                 "source is split")
      ->type_name("N")
      ->capture_default_str()
      ->group(kLimits);
  // items starts empty, so it is read only when app.count shows the option was given.
  app.add_option("--items", items,
                 "Item limit: a part file holds at most N whole items; 0 for none (the default)")
      ->type_name("N")
      ->group(kLimits);
  app.add_option("--max-bytes", max_bytes,
                 "Size cap: a part file is also closed before an item that would take it past "
                 "SIZE bytes (K, M or G: powers of 1024), closing lines included; an item larger "
                 "on its own gets a part file of its own. A part ends where the next item would "
                 "break any of the limits")
      ->type_name("SIZE")
      ->group(kLimits);
  app.add_option("--output-dir", output_dir,
                 "The part files go into the folder DIR, which must be there, under the names "
                 "they would have beside the source")
      ->type_name("DIR")
      ->group(kOutput);
  app.add_flag("--one-declaration", one_declaration,
               "When the source's first line is an XML declaration, part 1 starts with it alone "
               "instead of a fixed declaration and then it (strict XML readers refuse a "
               "declaration anywhere but at the start)")
      ->group(kOutput);
  // The empty description keeps CLI11's own list of members out of the help; the choices show
  // through type_name alone.
  app.add_option("--code-page", code_page,
                 "Double-byte characters that the name and folder rules step over: 936 (GBK lead "
                 "bytes 0x81-0xFE) or none; by default those of the system's locale")
      ->type_name("936|none")
      ->check(CLI::IsMember({"936", "none"}).description(""))
      ->group(kOutput);
  app.add_option("--report", report,
                 "text: each part file's name on standard output as it is written, then the "
                 "run's message; json: one JSON object there when the run ends (below)")
      ->type_name("text|json")
      ->capture_default_str()
      ->check(CLI::IsMember({"text", "json"}).description(""))
      ->group(kPrinted);
  app.add_flag("--quiet", quiet, "Show no progress bar")->group(kPrinted);
  app.add_flag("--strict", strict,
               "End with status 5 when the split completed but source text reached no part "
               "file (lines in no complete item, text after a NUL byte, no <item> at all)")
      ->group(kPrinted);
  app.add_option("--threads", threads,
                 "Threads that count, scan and write, at most " + std::to_string(kMostThreads) +
                     "; 0 for one per processor the program may use (the default)")
      ->type_name("N")
      ->group(kRun);
  // --version is handled by CLI11 and arrives as CallForVersion in the catch below.
  app.set_version_flag("--version", std::string(kProgramName) + " " + QARVEL_VERSION);

  std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them so
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    ParseResult result;
    result.output = app.help();
    return result;
  } catch (const CLI::CallForVersion&) {
    ParseResult result;
    result.output = std::string(kProgramName) + " " + QARVEL_VERSION + "\n";
    return result;
  } catch (const CLI::ParseError& error) {
    // Other CLI11 errors, such as a --code-page value that is not a member or --output-dir with no
    // value, become usage errors in CLI11's words.
    return UsageError(error.what());
  }

  // remaining() holds what CLI11 did not match. '--', a lone '-' and words without a leading '-'
  // are passed over, so only the first word that looks like an option is refused.
  for (const std::string& extra : app.remaining()) {
    if (extra == "--" || extra.size() < 2 || extra.front() != '-') continue;
    return UsageError("unknown option '" + extra + "'. To split a file of that name, write ./" +
                      extra + " or -- " + extra);
  }
  Options options;
  // --lines is always checked, since it always has a string; the default's digits pass.
  const Number limit = CountOf(lines);
  if (!limit.problem.empty()) return UsageError("--lines " + limit.problem);
  options.lines = limit.value;
  if (app.count("--items") > 0) {
    const Number count = CountOf(items);
    if (!count.problem.empty()) return UsageError("--items " + count.problem);
    options.items = count.value;
  }
  if (app.count("--threads") > 0) {
    const Number count = CountOf(threads, kMostThreads);
    if (!count.problem.empty()) return UsageError("--threads " + count.problem);
    // The cast keeps the value, which CountOf has already bounded by kMostThreads.
    options.threads = static_cast<unsigned>(count.value);
  }
  if (app.count("--output-dir") > 0) {
    if (output_dir.empty()) return UsageError("--output-dir takes a folder, not an empty name");
    options.output_dir = output_dir;
  }
  if (app.count("--max-bytes") > 0) {
    const Number size = SizeOf(max_bytes);
    if (!size.problem.empty()) return UsageError("--max-bytes " + size.problem);
    // The cast keeps the value, which SizeOf returns only when it is at least 1.
    options.max_bytes = static_cast<std::uint64_t>(size.value);
  }
  // The source count is checked after the option values, so a bad option value is reported even
  // when SOURCE is missing.
  if (sources.empty()) return UsageError("SOURCE is required: the feed file to split");
  if (sources.size() > 1)
    return UsageError("one SOURCE only; unexpected: " +
                      Joined({sources.begin() + 1, sources.end()}));
  options.source = sources.front();
  options.quiet = quiet;
  options.strict = strict;
  options.one_declaration = one_declaration;
  options.report = report == "json" ? Report::kJson : Report::kText;
  // IsMember leaves only '936', 'none', or the empty string of an absent option. The empty string
  // sets nothing, so code_page stays unset.
  if (code_page == "936") options.code_page = CodePage::Gbk();
  if (code_page == "none") options.code_page = CodePage();
  ParseResult result;
  result.options = std::move(options);
  return result;
}

}  // namespace qarvel::cli
