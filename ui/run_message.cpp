#include "ui/run_message.h"

#include <cstdint>

#include "split/part_file_name.h"

namespace qarvel {

namespace {

// A part file's name without the source's folder.
class Names {
 public:
  Names(const CodePage& code_page, const PathRules& rules) : code_page_(code_page), rules_(rules) {}
  std::string operator()(const std::string& path) const {
    return path.substr(FolderOfSource(path, code_page_, rules_).size());
  }

 private:
  const CodePage& code_page_;
  const PathRules& rules_;
};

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
  const bool more = left_out.count > static_cast<std::int64_t>(left_out.first.size());
  return "头部之后有 " + Number(left_out.count) + " 行不在完整的 item 中，没有写进拆分文件：第 " +
         lines + " 行" + (more ? "等" : "");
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

}  // namespace

std::string RunMessageText(std::string_view message, const std::vector<RunFinding>& findings,
                           const CodePage& code_page, const PathRules& rules) {
  std::string text(message);
  if (findings.empty()) return text;
  const Names names(code_page, rules);
  text += "\n";
  for (const RunFinding& finding : findings) {
    text += '\n';
    text += std::visit([&](const auto& record) { return Words(record, names); }, finding);
  }
  return text;
}

}  // namespace qarvel
