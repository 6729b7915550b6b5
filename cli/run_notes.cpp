/*
 * Turns each RunFinding into one line for standard error, starting with the program's name and
 * ending in a newline. The finding's variant is visited with the Words overload for its kind. Each
 * overload builds its English from the record's fields, with Plural choosing the singular or
 * plural word by count.
 */
#include "cli/run_notes.h"

#include <algorithm>

#include "cli/command_line.h"

namespace qarvel::cli {

namespace {

// Part files past these are counted, not named.
constexpr std::size_t kNamedParts = 5;

// Only a count of exactly 1 takes the singular word; 0 takes the plural, as in '0 bytes'.
std::string Plural(std::int64_t count, const std::string& one, const std::string& many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string Words(const EmptySource&) { return "the source is empty"; }

std::string Words(const Utf16Mark&) {
  return "the source starts with a UTF-16 byte-order mark; it is read as bytes, so its first NUL "
         "byte ends the text";
}

std::string Words(const CutAtNul& cut) {
  return "the text ends at a NUL byte, byte " + std::to_string(cut.byte) + " (line " +
         std::to_string(cut.line) + "); the " +
         Plural(static_cast<std::int64_t>(cut.unread_bytes), "byte", "bytes") +
         " after it were not read";
}

std::string Words(const NoItem& no_item) {
  return "no line holds <item>: " + no_item.part +
         " holds only the declaration and the closing lines";
}

std::string Words(const LinesLeftOut& left_out) {
  std::string text = Plural(left_out.count, "line", "lines") + " after the header " +
                     (left_out.count == 1 ? "is" : "are") +
                     " in no complete item and in no part file: line";
  if (left_out.count > 1) text += "s";
  for (std::size_t i = 0; i < left_out.first.size(); ++i)
    text += (i == 0 ? " " : ", ") + std::to_string(left_out.first[i]);
  if (left_out.count > static_cast<std::int64_t>(left_out.first.size())) text += ", ...";
  return text;
}

// over_line_limit chooses both the limit named and the size shown, lines or bytes. An item_lines
// of 0 means the header alone passed the limit.
std::string Words(const LargePart& large) {
  const std::string limit = large.over_line_limit
                                ? "--lines " + std::to_string(large.line_limit)
                                : "--max-bytes " + std::to_string(large.max_bytes);
  const std::string size = large.over_line_limit
                               ? Plural(large.file_lines, "line", "lines")
                               : Plural(static_cast<std::int64_t>(large.bytes), "byte", "bytes");
  if (large.item_lines == 0)
    return large.part + " holds " + size + ", more than " + limit +
           " allows: the header alone is that large";
  return large.part + " holds " + size + ", more than " + limit + " allows, for one item of " +
         Plural(large.item_lines, "line", "lines");
}

std::string Words(const FirstPartEmpty& empty) {
  return empty.part +
         " holds no item: the declaration, the header and the first item together are more "
         "than the limits allow, so an importer gets an empty feed from it";
}

std::string Words(const OrderBroken& broken) {
  return "the item tags are out of order at line " + std::to_string(broken.line);
}

std::string Words(const OneLineItem& one_line) {
  return "line " + std::to_string(one_line.line) +
         " opens and closes an item: qarvel-split splits feeds written one tag per line";
}

std::string Words(const FewLongLines& few) {
  return "the source has " + Plural(few.lines, "line", "lines") + ", fewer than --lines " +
         std::to_string(few.line_limit) + ", of " +
         Plural(static_cast<std::int64_t>(few.average_bytes), "byte", "bytes") +
         " on average: a feed is split by lines, written one tag per line";
}

std::string Words(const StaleParts& stale) {
  const std::vector<std::string>& names = stale.parts;
  std::string text = names.size() == 1 ? "a part file that this run did not write is beside it: "
                                       : "part files that this run did not write are beside it: ";
  // At most kNamedParts names are listed; seven stale parts give five names, then ' and 2 more'.
  const std::size_t named = std::min(names.size(), kNamedParts);
  for (std::size_t i = 0; i < named; ++i) text += (i == 0 ? "" : ", ") + names[i];
  if (names.size() > named) text += " and " + std::to_string(names.size() - named) + " more";
  return text + " (left as they are)";
}

}  // namespace

std::vector<std::string> RunNotes(const std::vector<RunFinding>& findings) {
  std::vector<std::string> notes;
  for (const RunFinding& finding : findings) {
    // std::visit needs a Words overload for every alternative of RunFinding, so a new kind of
    // finding does not compile without one.
    const std::string words = std::visit([](const auto& record) { return Words(record); }, finding);
    notes.push_back(std::string(kProgramName) + ": " + words + "\n");
  }
  return notes;
}

}  // namespace qarvel::cli
