/*
 * Builds the text of the window's message box from a run's message and its findings. Each finding
 * kind has a Words overload that gives one line. NoteLines walks the findings in order and merges
 * neighbouring LargePart findings of the same kind into one line. RunMessageText appends at most
 * kMostNoteLines of those lines, and a count of the rest. Names shortens part file names by
 * dropping the folder that FolderOfSource finds under the run's code page and path rules.
 */
#include "ui/run_message.h"

#include <algorithm>
#include <cstdint>
#include <ranges>
#include <span>

#include "split/part_file_name.h"

namespace qarvel {

namespace {

// A part file's name without the source's folder.
class Names {
 public:
  // Names holds references, so code_page and rules must outlive it. In RunMessageText they are the
  // caller's arguments, and the Names temporary lasts only through the NoteLines call.
  Names(const CodePage& code_page, const PathRules& rules) : code_page_(code_page), rules_(rules) {}
  std::string operator()(const std::string& path) const {
    // Keeps the bytes past the folder's length, so whatever FolderOfSource counts as folder,
    // including separator rules that depend on the code page, decides where the name starts.
    return path.substr(FolderOfSource(path, code_page_, rules_).size());
  }

 private:
  const CodePage& code_page_;
  const PathRules& rules_;
};

// There are two overloads so that signed counts and unsigned byte sizes both print without
// conversion. Container sizes are cast to uint64_t to reach the second.
std::string Number(std::int64_t value) { return std::to_string(value); }
std::string Number(std::uint64_t value) { return std::to_string(value); }

std::string Words(const EmptySource&, const Names&) { return "源文件是空的"; }

std::string Words(const Utf16Mark&, const Names&) {
  return "源文件以 UTF-16 字节顺序标记开头：按字节读取，第一个 NUL 字节处文本即结束";
}

std::string Words(const CutAtNul& cut, const Names&) {
  return "文本在第 " + Number(cut.byte) + " 字节（第 " + Number(cut.line) +
         " 行）的 NUL 字节处结束，其后 " + Number(cut.unread_bytes) + " 字节没有读取";
}

std::string Words(const NoItem& no_item, const Names& name) {
  return "没有一行含 <item>：" + name(no_item.part) + " 只有声明和结尾两行";
}

std::string Words(const LinesLeftOut& left_out, const Names&) {
  std::string lines;
  for (const std::int64_t line : left_out.first)
    lines += (lines.empty() ? "" : "、") + Number(line);
  // Adds a trailing 等 when fewer lines are listed than were left out. For example, count 7 with
  // five lines listed ends "…21 行等".
  const bool more = left_out.count > static_cast<std::int64_t>(left_out.first.size());
  return "头部之后有 " + Number(left_out.count) + " 行不在完整的 item 中，没有写进拆分文件：第 " +
         lines + " 行" + (more ? "等" : "");
}

// "6003 行", or "6003 到 6010 行" for a range.
std::string Span(std::int64_t least, std::int64_t most, std::string_view unit) {
  std::string text = Number(least);
  if (most != least) text += " 到 " + Number(most);
  return text + " " + std::string(unit);
}

std::string Words(const LargePart& large, const Names& name) {
  const std::string size =
      large.over_line_limit
          ? Number(large.file_lines) + " 行，超过 " + Number(large.line_limit) + " 行的上限"
          : Number(large.bytes) + " 字节，超过 " + Number(large.max_bytes) + " 字节的上限";
  const std::string why = large.item_lines == 0
                              ? "头部本身就这么大"
                              : "其中一个 item 就有 " + Number(large.item_lines) + " 行";
  return name(large.part) + " 有 " + size + "：" + why;
}

// Large part files next to each other for the same reason, the header or one
// item (a header of more lines than the limit makes every part file large):
// one line that names their range and spans their sizes.
std::string Words(std::span<const LargePart> run, const Names& name) {
  if (run.size() == 1) return Words(run.front(), name);
  const LargePart& first = run.front();
  // least and most reduce one field over the whole run. From NoteLines the run here always has at
  // least two entries, so min and max are defined.
  auto least = [&run](auto size) { return std::ranges::min(run | std::views::transform(size)); };
  auto most = [&run](auto size) { return std::ranges::max(run | std::views::transform(size)); };
  auto lines = [](const LargePart& part) { return part.file_lines; };
  auto bytes = [](const LargePart& part) { return static_cast<std::int64_t>(part.bytes); };
  auto item = [](const LargePart& part) { return part.item_lines; };
  // Only the first part supplies the limit and the reason. SameKind ensures that every part in the
  // run shares over_line_limit and whether item_lines is zero.
  const std::string size = first.over_line_limit
                               ? Span(least(lines), most(lines), "行") + "，超过 " +
                                     Number(first.line_limit) + " 行的上限"
                               : Span(least(bytes), most(bytes), "字节") + "，超过 " +
                                     Number(first.max_bytes) + " 字节的上限";
  const std::string why = first.item_lines == 0
                              ? "头部本身就这么大"
                              : "每个里都有一个 item 就有 " + Span(least(item), most(item), "行");
  return name(first.part) + " 到 " + name(run.back().part) + " 这 " +
         Number(static_cast<std::uint64_t>(run.size())) + " 个拆分文件各有 " + size + "：" + why;
}

std::string Words(const FirstPartEmpty& empty, const Names& name) {
  return name(empty.part) +
         " 里没有 item：声明、头部和第一个 item 合起来超过了上限，导入它只会得到空的 feed";
}

std::string Words(const OrderBroken& broken, const Names&) {
  return "item 标签在第 " + Number(broken.line) + " 行顺序出错";
}

std::string Words(const OneLineItem& one_line, const Names&) {
  return "第 " + Number(one_line.line) +
         " 行在同一行里开始又结束一个 item：本工具拆分的是每行一个标签的 feed";
}

std::string Words(const FewLongLines& few, const Names&) {
  return "源文件只有 " + Number(few.lines) + " 行，少于 " + Number(few.line_limit) +
         " 行，每行平均 " + Number(few.average_bytes) + " 字节：本工具按行拆分每行一个标签的 feed";
}

std::string Words(const StaleParts& stale, const Names& name) {
  if (stale.parts.size() == 1)
    return "旁边还有一个不是这次写的拆分文件：" + name(stale.parts.front()) + "（没有改动）";
  return "旁边还有 " + Number(static_cast<std::uint64_t>(stale.parts.size())) +
         " 个不是这次写的拆分文件：" + name(stale.parts.front()) + " 到 " +
         name(stale.parts.back()) + "（没有改动）";
}

// Whether `a` and `b` are large part files for the same reason.
bool SameKind(const LargePart& a, const LargePart& b) {
  // Sizes and item lengths may differ within a kind; the merged line shows them as a range through
  // Span.
  return a.over_line_limit == b.over_line_limit && (a.item_lines == 0) == (b.item_lines == 0);
}

// One line for each finding, but one for each run of large part files.
std::vector<std::string> NoteLines(const std::vector<RunFinding>& findings, const Names& names) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < findings.size();) {
    if (const auto* large = std::get_if<LargePart>(&findings[i])) {
      std::vector<LargePart> run{*large};
      // The inner loop moves i past every following LargePart of the same kind, so the outer loop
      // resumes at the finding that ended the run. This is why the continue skips the ++i.
      for (++i; i < findings.size(); ++i) {
        const auto* next = std::get_if<LargePart>(&findings[i]);
        if (next == nullptr || !SameKind(*next, run.front())) break;
        run.push_back(*next);
      }
      lines.push_back(Words(std::span<const LargePart>(run), names));
      continue;
    }
    // Every other finding picks its Words overload through std::visit. A LargePart never reaches
    // this call, because it was handled above.
    lines.push_back(
        std::visit([&](const auto& record) { return Words(record, names); }, findings[i]));
    ++i;
  }
  return lines;
}

}  // namespace

std::string MoreNotesText(std::size_t count) { return "及另外 " + std::to_string(count) + " 个…"; }

std::string RunMessageText(std::string_view message, const std::vector<RunFinding>& findings,
                           const CodePage& code_page, const PathRules& rules) {
  std::string text(message);
  // With no findings the message comes back unchanged, with no blank line.
  if (findings.empty()) return text;
  const std::vector<std::string> lines = NoteLines(findings, Names(code_page, rules));
  text += "\n";
  // For example, 25 alternating large parts give 25 lines: 20 are shown and the last line reads
  // "及另外 5 个…".
  const std::size_t shown = std::min(lines.size(), kMostNoteLines);
  for (std::size_t i = 0; i < shown; ++i) text += "\n" + lines[i];
  if (lines.size() > shown) text += "\n" + MoreNotesText(lines.size() - shown);
  return text;
}

}  // namespace qarvel
