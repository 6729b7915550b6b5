#include "cli/run_notes.h"

#include "cli/command_line.h"

namespace qarvel::cli {

namespace {

// Part files past these are counted, not named.
constexpr std::int64_t kNamedParts = 5;

std::string Note(const std::string& text) { return std::string(kProgramName) + ": " + text + "\n"; }

std::string Plural(std::int64_t count, const std::string& one, const std::string& many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string LeftOutNote(const LeftOutLines& left_out) {
  std::string text = Plural(left_out.Count(), "line", "lines") + " after the header " +
                     (left_out.Count() == 1 ? "is" : "are") +
                     " in no complete item and in no part file: line";
  if (left_out.Count() > 1) text += "s";
  for (std::size_t i = 0; i < left_out.First().size(); ++i)
    text += (i == 0 ? " " : ", ") + std::to_string(left_out.First()[i]);
  if (left_out.Count() > static_cast<std::int64_t>(left_out.First().size())) text += ", ...";
  return Note(text);
}

std::string OversizedNote(const OversizedPart& part, const NoteContext& context) {
  const std::string name = context.part_name(part.part_number);
  const bool over_lines = part.file_lines - 2 > context.lines;
  const std::string limit = over_lines ? "--lines " + std::to_string(context.lines)
                                       : "--max-bytes " + std::to_string(context.max_bytes);
  const std::string size =
      over_lines ? Plural(part.file_lines, "line", "lines")
                 : Plural(static_cast<std::int64_t>(part.written_size), "byte", "bytes");
  if (part.item_lines == 0)
    return Note(name + " holds " + size + ", more than " + limit +
                " allows: the header alone is that large");
  return Note(name + " holds " + size + ", more than " + limit + " allows, for one item of " +
              Plural(part.item_lines, "line", "lines"));
}

std::string StalePartsNote(std::int64_t parts_written, const NoteContext& context) {
  std::vector<std::string> names;
  for (std::int64_t number = parts_written + 1;; ++number) {
    const std::string name = context.part_name(number);
    if (!context.exists(name)) break;
    names.push_back(name);
  }
  if (names.empty()) return {};
  std::string text = names.size() == 1 ? "a part file that this run did not write is beside it: "
                                       : "part files that this run did not write are beside it: ";
  const auto named = std::min<std::size_t>(names.size(), kNamedParts);
  for (std::size_t i = 0; i < named; ++i) text += (i == 0 ? "" : ", ") + names[i];
  if (names.size() > named) text += " and " + std::to_string(names.size() - named) + " more";
  return Note(text + " (left as they are)");
}

}  // namespace

std::vector<std::string> RunNotes(const RunResult& result, const NoteContext& context) {
  const RunReport& report = result.report;
  std::vector<std::string> notes;
  if (report.source_bytes == 0) notes.push_back(Note("the source is empty"));
  if (report.utf16_mark)
    notes.push_back(
        Note("the source starts with a UTF-16 byte-order mark; it is read as bytes, "
             "so its first NUL byte ends the text"));
  if (report.CutAtNul())
    notes.push_back(
        Note("the text ends at a NUL byte, byte " + std::to_string(report.text_bytes + 1) +
             " (line " + std::to_string(report.nul_line) + "); the " +
             Plural(static_cast<std::int64_t>(report.source_bytes - report.text_bytes - 1), "byte",
                    "bytes") +
             " after it were not read"));

  if (result.outcome == RunOutcome::Completed) {
    if (report.no_item)
      notes.push_back(Note("no line holds <item>: " + context.part_name(1) +
                           " holds only the declaration and the closing lines"));
    if (report.left_out.Count() > 0) notes.push_back(LeftOutNote(report.left_out));
    for (const OversizedPart& part : report.oversized)
      notes.push_back(OversizedNote(part, context));
  }
  if (result.outcome == RunOutcome::Problem && report.order_broken_at > 0)
    notes.push_back(
        Note("the item tags are out of order at line " + std::to_string(report.order_broken_at)));
  if (result.outcome == RunOutcome::Completed || result.outcome == RunOutcome::Problem) {
    if (std::string stale = StalePartsNote(result.parts_written, context); !stale.empty())
      notes.push_back(std::move(stale));
  }
  return notes;
}

}  // namespace qarvel::cli
