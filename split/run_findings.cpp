/*
 * Turns a run's report and outcome into the ordered findings that a front end words for its user.
 * Part file names use the settings' code page and path rules, or the system's when these are
 * unset. Stale part files are found by asking the exists query for numbered names past the last
 * one written.
 */
#include "split/run_findings.h"

#include <utility>

#include "split/part_file_name.h"

namespace qarvel {

namespace {

LargePart LargePartOf(const OversizedPart& oversized, std::string part,
                      const RunSettings& settings) {
  LargePart large;
  large.part = std::move(part);
  // The closing lines come on top of the limit.
  large.over_line_limit = oversized.file_lines - 2 > settings.line_limit;
  large.file_lines = oversized.file_lines;
  large.bytes = oversized.written_size;
  large.item_lines = oversized.item_lines;
  large.line_limit = settings.line_limit;
  large.max_bytes = settings.max_bytes;
  return large;
}

std::string PartName(const std::string& source_path, std::int64_t number,
                     const RunSettings& settings) {
  return PartFileName(source_path, number,
                      settings.code_page ? *settings.code_page : PathCodePage(),
                      settings.path_rules ? *settings.path_rules : SystemPathRules());
}

}  // namespace

std::optional<StaleParts> StalePartsAfter(const std::string& source_path,
                                          std::int64_t parts_written, const RunSettings& settings,
                                          const FileExistsQuery& exists) {
  StaleParts stale;
  // Numbering has no upper bound and stops at the first missing name, so a gap hides later parts:
  // after 2 parts written, with 3, 4 and 6 present, only 3 and 4 are reported.
  for (std::int64_t number = parts_written + 1;; ++number) {
    std::string name = PartName(source_path, number, settings);
    if (!exists(name)) break;
    stale.parts.push_back(std::move(name));
  }
  if (stale.parts.empty()) return std::nullopt;
  return stale;
}

std::vector<RunFinding> RunFindings(const std::string& source_path, const RunResult& result,
                                    const RunSettings& settings, const FileExistsQuery& exists) {
  auto part_name = [&](std::int64_t number) { return PartName(source_path, number, settings); };
  const RunReport& report = result.report;
  std::vector<RunFinding> findings;

  if (report.source_bytes == 0) findings.emplace_back(EmptySource{});
  if (report.utf16_mark) findings.emplace_back(Utf16Mark{});
  // The NUL's 1-based place is text_bytes + 1, and the rest of the file is unread: 61 text bytes
  // in a 66-byte file give byte 62 and 4 unread bytes.
  if (report.CutAtNul())
    findings.emplace_back(CutAtNul{report.text_bytes + 1, report.nul_line,
                                   report.source_bytes - report.text_bytes - 1});

  if (result.outcome == RunOutcome::Completed) {
    if (report.no_item) findings.emplace_back(NoItem{part_name(1)});
    if (report.left_out.Count() > 0)
      findings.emplace_back(LinesLeftOut{report.left_out.Count(), report.left_out.First()});
    for (const OversizedPart& part : report.oversized)
      findings.emplace_back(LargePartOf(part, part_name(part.part_number), settings));
    if (report.first_part_without_item) findings.emplace_back(FirstPartEmpty{part_name(1)});
  }
  if (result.outcome == RunOutcome::Problem && report.order_broken_at > 0) {
    findings.emplace_back(OrderBroken{report.order_broken_at});
    if (report.order_broken_on_one_line) findings.emplace_back(OneLineItem{report.order_broken_at});
  }
  // The average uses integer division; a single 3025-byte line passes the 1024 threshold.
  if (result.outcome == RunOutcome::NotSplit && report.lines > 0 &&
      report.text_bytes / static_cast<std::uint64_t>(report.lines) >= kLongLineBytes)
    findings.emplace_back(
        FewLongLines{report.lines, settings.line_limit,
                     report.text_bytes / static_cast<std::uint64_t>(report.lines)});

  // A source that was not split wrote no part files, so no part files beside it are looked for.
  if (result.outcome != RunOutcome::NotSplit) {
    if (std::optional<StaleParts> stale =
            StalePartsAfter(source_path, result.parts_written, settings, exists))
      findings.emplace_back(std::move(*stale));
  }
  return findings;
}

}  // namespace qarvel
