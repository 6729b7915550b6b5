/*
 * Builds the one-line JSON report of a run from a RunAccount and the command's Options.
 * RunReportJson fills an ordered object member by member and passes every path or message through
 * Text, so bytes that are not UTF-8 survive as hex beside a shown rendering. Each RunFinding goes
 * through std::visit to one Add overload, which sets or appends a member of the notes object, so
 * the notes keep the findings' order. Counts the run did not learn become null through OrNull, and
 * the failure and interruption members appear only when the account shows a failure or a stop.
 */
#include "cli/run_report.h"

#include <nlohmann/json.hpp>
#include <variant>

#include "base/interruption.h"

namespace qarvel::cli {

namespace {

// Members in the order they are set, so that the notes keep theirs.
using Json = nlohmann::ordered_json;

// The library's writer takes valid UTF-8 as it is and refuses anything else.
bool IsUtf8(const std::string& bytes) {
  // Dumping makes the library check the bytes, and the default strict handler throws type_error on
  // invalid UTF-8, so a throw marks bytes that are not UTF-8; an empty string passes.
  try {
    (void)Json(bytes).dump();
    return true;
  } catch (const Json::type_error&) {
    return false;
  }
}

// Bytes as text: a string where they are UTF-8, else an object that keeps
// every byte (hex) beside what can be shown of them (text).
Json Text(const std::string& bytes) {
  if (IsUtf8(bytes)) return bytes;
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    // High nibble first, so a byte 0xB2 gives "b2", two digits per byte.
    hex += kDigits[value >> 4];
    hex += kDigits[value & 15];
  }
  // The replace handler puts U+FFFD for each invalid stretch instead of throwing; parsing the
  // dumped text back gives that shown string as a JSON value.
  const std::string shown = Json(bytes).dump(-1, ' ', false, Json::error_handler_t::replace);
  return Json{{"hex", hex}, {"text", Json::parse(shown)}};
}

// A missing outcome means a failure ended the run; Completed leaves the switch and takes the final
// return.
const char* OutcomeName(const std::optional<RunOutcome>& outcome) {
  if (!outcome) return "failed";
  switch (*outcome) {
    case RunOutcome::NotSplit:
      return "not_split";
    case RunOutcome::Problem:
      return "problem";
    case RunOutcome::Stopped:
      return "stopped";
    case RunOutcome::Completed:
      break;
  }
  return "completed";
}

// Each kind of note as a member of the notes.
void Add(Json& notes, const EmptySource&) { notes["empty_source"] = true; }
void Add(Json& notes, const Utf16Mark&) { notes["utf16_mark"] = true; }
void Add(Json& notes, const CutAtNul& cut) {
  notes["cut_at_nul"] = {
      {"byte", cut.byte}, {"line", cut.line}, {"unread_bytes", cut.unread_bytes}};
}
void Add(Json& notes, const NoItem& no_item) { notes["no_item"] = {{"part", Text(no_item.part)}}; }
void Add(Json& notes, const LinesLeftOut& left_out) {
  notes["lines_left_out"] = {{"count", left_out.count}, {"first_lines", left_out.first}};
}
void Add(Json& notes, const LargePart& large) {
  // Large parts add up instead of overwriting: push_back on the not-yet-set member makes it an
  // array, so each LargePart finding adds one entry in order.
  notes["large_parts"].push_back({{"part", Text(large.part)},
                                  {"over", large.over_line_limit ? "lines" : "bytes"},
                                  {"lines", large.file_lines},
                                  {"bytes", large.bytes},
                                  {"item_lines", large.item_lines}});
}
void Add(Json& notes, const FirstPartEmpty& empty) {
  notes["first_part_empty"] = {{"part", Text(empty.part)}};
}
void Add(Json& notes, const OrderBroken& broken) {
  notes["order_broken"] = {{"line", broken.line}};
}
void Add(Json& notes, const OneLineItem& one_line) {
  notes["one_line_item"] = {{"line", one_line.line}};
}
void Add(Json& notes, const FewLongLines& few) {
  notes["few_long_lines"] = {
      {"lines", few.lines}, {"line_limit", few.line_limit}, {"average_bytes", few.average_bytes}};
}
void Add(Json& notes, const StaleParts& stale) {
  // Made an array first so the member is an array even when no name is given.
  Json& names = notes["stale_parts"] = Json::array();
  for (const std::string& name : stale.parts) names.push_back(Text(name));
}

template <typename T>
Json OrNull(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

}  // namespace

std::string RunReportJson(const RunAccount& account, const Options& options) {
  Json report;
  report["outcome"] = OutcomeName(account.outcome);
  report["exit_status"] = account.exit_status;
  report["limits"] = {
      {"lines", options.lines}, {"items", options.items}, {"bytes", options.max_bytes}};
  report["source"] = {{"path", Text(options.source)},
                      {"bytes", OrNull(account.source_bytes)},
                      {"lines", OrNull(account.source_lines)}};
  // Each reference into report is used only before report gains its next member, since adding a
  // member to an ordered object can move the earlier ones.
  Json& parts = report["parts"] = Json::array();
  for (const PartSummary& part : account.parts)
    parts.push_back({{"number", part.number},
                     {"name", Text(part.path)},
                     {"lines", part.lines},
                     {"bytes", part.bytes},
                     {"items", part.items}});
  // Always an object, {} when there are no findings, never null.
  Json& notes = report["notes"] = Json::object();
  for (const RunFinding& finding : account.findings)
    std::visit([&](const auto& record) { Add(notes, record); }, finding);
  if (!account.outcome)
    report["failure"] = {{"message", Text(account.failure)},
                         {"cause", account.cause.empty() ? Json(nullptr) : Text(account.cause)}};
  // Zero means no stop was requested.
  if (account.interruption != 0)
    report["interruption"] = {{"number", account.interruption},
                              {"name", InterruptionName(account.interruption)}};
  return report.dump();
}

}  // namespace qarvel::cli
