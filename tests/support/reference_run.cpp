/*
 * Computes, by plain loops over a vector of line strings, what a splitting run should produce for
 * a source, so its outputs can be compared with the real run's. ReferenceRun cuts the bytes into
 * lines, finds item start and end tags while passing over matches that begin on a double-byte
 * character's second byte, and packs whole items into parts under the line, item and byte limits.
 * Each part is written as its opening lines, items and closing entry, every line ending in CR LF,
 * and named by backward searches over the path. AccountDifference and PartsToldDifference then
 * name the first field where the real run disagrees.
 */
#include "tests/support/reference_run.h"

#include <algorithm>
#include <cassert>

#include "split/run_report.h"

namespace qarvel::testing {

namespace {

using Lines = std::vector<std::string>;

bool HoldsTag(const std::string& line, std::string_view tag, const CodePage& code_page) {
  // Each later match is tried one byte further on, so a tag is found if any of its matches starts
  // on a byte that is no second byte.
  for (std::size_t at = line.find(tag); at != std::string::npos; at = line.find(tag, at + 1)) {
    if (!ReferenceIsSecondByte(line, at, code_page)) return true;
  }
  return false;
}

std::string Written(const Lines& lines) {
  std::string out;
  // Every line, the last included, gets CR LF, so a part's size is its line lengths plus 2 per
  // line.
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// The 1-based position of the last byte of `path` in `delimiters` that is no
// second byte, or 0; a delimiter that is a second byte is passed over with its
// lead byte.
std::size_t LastDelimiter(std::string_view path, std::string_view delimiters,
                          const CodePage& code_page) {
  // Walks back from the end: for "a.b.xml" with '.' a delimiter, i goes 7, 6, 5, 4 and then byte 4
  // is '.', so 4 is returned.
  std::size_t i = path.size();
  while (i > 0) {
    const char byte = path[i - 1];
    if (delimiters.find(byte) == std::string_view::npos) {
      i -= 1;
    } else if (ReferenceIsSecondByte(path, i - 1, code_page)) {
      // A delimiter byte that is a second byte belongs to a character, so it is skipped with the
      // lead byte before it.
      i -= 2;
    } else {
      return i;
    }
  }
  return 0;
}

// Line 0 is an XML declaration: "<?xml", then a blank, a tab or the line's
// end, after a UTF-8 byte-order mark if there is one.
bool IsDeclaration(std::string line) {
  if (line.rfind("\xEF\xBB\xBF", 0) == 0) line = line.substr(3);
  if (line.rfind("<?xml", 0) != 0) return false;
  // Size 5 means "<?xml" ended the line; otherwise the sixth byte must be a blank or a tab, so
  // "<?xml-stylesheet" is no declaration.
  return line.size() == 5 || line[5] == ' ' || line[5] == '\t';
}

// Part file `number`'s name: beside the source, or in the output folder under
// the name it has beside the source.
std::string ReferencePartPath(const std::string& source_path, std::int64_t number,
                              const RunSettings& settings) {
  const CodePage& code_page = *settings.code_page;
  const PathRules& rules = *settings.path_rules;
  const std::string name = ReferencePartFileName(source_path, number, code_page, rules);
  const std::string& folder = settings.output_folder;
  if (folder.empty()) return name;
  // With '/' a folder separator and '.' a name delimiter, "in/a.xml" gives the name "in/a_1.xml",
  // its folder "in/", and so own_name "a_1.xml".
  const std::string own_name =
      name.substr(ReferenceFolderOfSource(source_path, code_page, rules).size());
  // No separator is added when the folder already ends in '/' or in a folder separator, which
  // makes its folder part the whole of it.
  if (folder.back() == '/' || ReferenceFolderOfSource(folder, code_page, rules) == folder)
    return folder + own_name;
  return folder + rules.folder_separators[0] + own_name;
}

}  // namespace

Lines ReferenceLines(std::string_view bytes) {
  // Text from the first NUL on is ignored; without a NUL, find gives npos and substr keeps
  // everything.
  const std::string_view text = bytes.substr(0, bytes.find('\0'));
  Lines lines;
  std::size_t cursor = 0;
  while (cursor < text.size()) {
    const std::size_t start = cursor;
    while (cursor < text.size() && text[cursor] != '\r' && text[cursor] != '\n') ++cursor;
    lines.emplace_back(text.substr(start, cursor - start));
    // CR, LF and CR LF each end one line, and a final line end adds no empty line: "a\r\nb\n"
    // gives "a" and "b", while "a\n\rb" gives "a", "" and "b".
    if (cursor < text.size() && text[cursor] == '\r') ++cursor;
    if (cursor < text.size() && text[cursor] == '\n') ++cursor;
  }
  return lines;
}

bool ReferenceIsSecondByte(std::string_view text, std::size_t index, const CodePage& code_page) {
  if (!code_page.IsDoubleByte() || index == 0) return false;
  // Second bytes lie from 0x40 up in every double-byte code page.
  if (static_cast<unsigned char>(text[index]) < 0x40) return false;
  // Counts the lead bytes running back from just before `index`; they pair up from the left, so
  // with two leads the byte at `index` stands alone, and with one or three it is a second byte.
  std::size_t run = 0;
  for (std::size_t i = index;
       i > 0 && code_page.IsLeadByte(static_cast<unsigned char>(text[i - 1])); --i)
    ++run;
  return run % 2 == 1;
}

std::string ReferencePartFileName(std::string_view source_path, std::int64_t part_number,
                                  const CodePage& code_page, const PathRules& rules) {
  const std::size_t k = LastDelimiter(source_path, rules.name_delimiters, code_page);
  std::string stem(source_path);
  // Only a '.' that is the last delimiter cuts the stem: with '/' a delimiter, "a.b/c" keeps its
  // whole name and gives "a.b/c_1.xml".
  if (k > 0 && source_path[k - 1] == '.') stem = source_path.substr(0, k - 1);
  return stem + "_" + std::to_string(part_number) + ".xml";
}

std::string ReferenceFolderOfSource(std::string_view source_path, const CodePage& code_page,
                                    const PathRules& rules) {
  return std::string(
      source_path.substr(0, LastDelimiter(source_path, rules.folder_separators, code_page)));
}

ReferenceResult ReferenceRun(const std::string& source_path, std::string_view bytes,
                             const RunSettings& settings) {
  assert(settings.code_page && settings.path_rules);
  const CodePage& code_page = *settings.code_page;
  const PathRules& rules = *settings.path_rules;
  const std::int64_t limit = settings.line_limit;

  ReferenceResult run;
  const Lines source = ReferenceLines(bytes);
  const auto n = static_cast<std::int64_t>(source.size());
  // Part file 1 carries line 0 as its only declaration.
  const bool own_declaration = settings.one_declaration && n > 0 && IsDeclaration(source[0]);
  // Which lines some part file holds: the header's and the packed items'.
  std::vector<bool> kept(source.size(), false);
  std::int64_t first_start = 0;
  Lines header;
  auto save = [&](const Lines& lines, std::int64_t part, std::int64_t items) {
    const std::string written = Written(lines);
    const auto entries = static_cast<std::int64_t>(lines.size()) - 1;  // before the closing
    // Oversized parts are only listed, not refused: an item larger than the limits still gets a
    // part of its own.
    if ((limit != 0 && entries > limit) ||
        (settings.max_bytes != 0 && written.size() > settings.max_bytes))
      run.oversized_parts.push_back(part);
    run.saved.push_back({ReferencePartPath(source_path, part, settings), written, written.size()});
    run.part_items.push_back(items);
  };
  auto complete = [&] {
    run.result.outcome = RunOutcome::Completed;
    run.result.folder = settings.output_folder.empty()
                            ? ReferenceFolderOfSource(source_path, code_page, rules)
                            : settings.output_folder;
    // With no item found, no line is reported as left out.
    if (first_start == 0) return run;
    for (std::int64_t i = first_start; i < static_cast<std::int64_t>(source.size()); ++i) {
      if (!kept[i] && !IsBlankOrClosingLine(source[i])) run.left_out.push_back(i + 1);
    }
    return run;
  };
  // An empty source completes with no part, no maximum and no positions.
  if (n == 0) return complete();

  run.maxima.push_back(n);
  // Only a source shorter than the limit stays whole: 9 lines under a limit of 10 are not split,
  // 10 lines are.
  if (limit != 0 && n < limit) {
    run.result.outcome = RunOutcome::NotSplit;
    return run;
  }
  // Part 1 opens with the fixed declaration line and then the header once found; later parts open
  // with the header alone.
  Lines pending{std::string(kDeclarationLine)}, item;
  std::int64_t part = 1, start = 0, end = 0, items = 0;
  for (std::int64_t i = 1; i < n; ++i) {
    if (HoldsTag(source[i], kItemStartTag, code_page)) {
      start = i;
      if (header.empty()) {
        first_start = i;
        std::fill(kept.begin(), kept.begin() + i, true);
        header.assign(source.begin(), source.begin() + i);
        if (own_declaration) pending.clear();
        pending.insert(pending.end(), header.begin(), header.end());
      }
    }
    if (HoldsTag(source[i], kItemEndTag, code_page)) end = i;
    run.positions.push_back(i + 1);
    // Nothing is packed until both a start and an end have been seen since the last item.
    if (start == 0 || end == 0) continue;
    if (start >= end) {
      run.result.outcome = RunOutcome::Problem;
      run.order_broken_at = i + 1;
      run.order_broken_on_one_line = start == i && end == i;
      return run;
    }
    // Lines between items are not marked kept and are reported as left out unless blank or closing
    // lines.
    std::fill(kept.begin() + start, kept.begin() + end + 1, true);
    item.assign(source.begin() + start, source.begin() + end + 1);
    start = end = 0;
    // Room for the closing entry and its CR LF, so the part still fits once closed.
    const std::uint64_t closing_bytes = kClosingEntry.size() + 2;
    // The line limit leaves out the closing entry: with a limit of 10, 7 lines pending and a
    // 4-line item, 11 > 10, so the part closes with 7 entries.
    const bool fits =
        (limit == 0 || static_cast<std::int64_t>(pending.size() + item.size()) <= limit) &&
        (settings.max_items == 0 || items < settings.max_items) &&
        (settings.max_bytes == 0 ||
         Written(pending).size() + Written(item).size() + closing_bytes <= settings.max_bytes);
    if (fits) {
      pending.insert(pending.end(), item.begin(), item.end());
      ++items;
    } else {
      // Part 1 closed before its first item: it holds the declaration and
      // the header alone.
      if (part == 1 && items == 0) run.first_part_without_item = true;
      pending.emplace_back(kClosingEntry);
      save(pending, part, items);
      ++part;
      // The new part holds the header and this item, counted as its first.
      pending = header;
      pending.insert(pending.end(), item.begin(), item.end());
      items = 1;
    }
    item.clear();
  }
  pending.emplace_back(kClosingEntry);
  save(pending, part, items);
  run.no_item = first_start == 0;
  return complete();
}

std::string PartsToldDifference(const std::vector<PartSummary>& told,
                                const ReferenceResult& expected) {
  // When the counts differ, only the counts are reported.
  if (told.size() != expected.saved.size())
    return std::to_string(told.size()) + " parts told against " +
           std::to_string(expected.saved.size());
  for (std::size_t i = 0; i < told.size(); ++i) {
    const PartSummary& part = told[i];
    const MemoryFeedFiles::Saved& saved = expected.saved[i];
    std::int64_t lines = 0;
    // A part's line count is its number of CR LF pairs, as every written line ends in one.
    for (std::size_t at = saved.bytes.find("\r\n"); at != std::string::npos;
         at = saved.bytes.find("\r\n", at + 2))
      ++lines;
    const std::string which = "part " + std::to_string(i + 1) + ": ";
    if (part.number != static_cast<std::int64_t>(i) + 1) return which + "number";
    if (part.path != saved.path) return which + "path " + part.path;
    if (part.bytes != saved.bytes.size()) return which + "bytes " + std::to_string(part.bytes);
    if (part.lines != lines) return which + "lines " + std::to_string(part.lines);
    if (part.items != expected.part_items[i]) return which + "items " + std::to_string(part.items);
  }
  return {};
}

std::string AccountDifference(const RunResult& result, const ReferenceResult& expected) {
  const RunReport& report = result.report;
  if (result.parts_written != static_cast<std::int64_t>(expected.saved.size()))
    return "parts written";
  if (report.order_broken_at != expected.order_broken_at) return "where the order broke";
  if (report.order_broken_on_one_line != expected.order_broken_on_one_line)
    return "whether the order broke on one line";
  if (report.first_part_without_item != expected.first_part_without_item)
    return "part 1 without an item";
  // Left-out lines, no_item and oversized parts are compared only for completed runs.
  if (result.outcome != RunOutcome::Completed) return {};
  if (report.left_out.Count() != static_cast<std::int64_t>(expected.left_out.size()))
    return "left-out line count: " + std::to_string(report.left_out.Count()) + " against " +
           std::to_string(expected.left_out.size());
  // The report names at most kNamed left-out lines; beyond them only the count is compared.
  const std::size_t named = std::min(expected.left_out.size(), LeftOutLines::kNamed);
  if (report.left_out.First() !=
      std::vector<std::int64_t>(expected.left_out.begin(), expected.left_out.begin() + named))
    return "left-out line numbers: " + std::to_string(report.left_out.First().front()) +
           " first against " + std::to_string(expected.left_out.front());
  if (report.no_item != expected.no_item) return "no item";
  std::vector<std::int64_t> oversized;
  for (const OversizedPart& part : report.oversized) oversized.push_back(part.part_number);
  if (oversized != expected.oversized_parts) return "oversized parts";
  return {};
}

}  // namespace qarvel::testing
