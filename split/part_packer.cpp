#include "split/part_packer.h"

#include "split/part_file_name.h"

namespace qarvel {

namespace {

constexpr std::uint64_t kClosingEntryWrittenSize = kClosingEntry.size() + 2;

}  // namespace

PartPacker::PartPacker(const std::string& source_path, const LineList& source,
                       RunReceiver& receiver, FeedFiles& files, const RunSettings& settings,
                       const CodePage& code_page, const PathRules& rules)
    : source_path_(source_path),
      source_(source),
      receiver_(receiver),
      files_(files),
      line_limit_(settings.line_limit),
      max_bytes_(settings.max_bytes),
      code_page_(code_page),
      rules_(rules) {
  pending_.Append(kDeclarationLine);
}

bool PartPacker::Take(const ScanStep& step) {
  switch (step.kind) {
    case ScanKind::Lines:
      receiver_.ProgressPositions(step.stretch.first + 1, step.stretch.first + step.stretch.lines);
      return true;
    case ScanKind::TagLine:
      TakeHeader(step);
      receiver_.ProgressPosition(step.line + 1);
      return true;
    case ScanKind::Item:
      receiver_.ProgressPosition(step.line + 1);
      source_.SliceInto(item_, step.stretch.bytes, step.stretch.lines, step.counts);
      Pack();
      return true;
    case ScanKind::OutOfOrder:
      TakeHeader(step);
      receiver_.ProgressPosition(step.line + 1);
      problem_ = true;
      return false;
    case ScanKind::End:
      pending_.Append(kClosingEntry);
      WritePendingPart();
      return false;
  }
  return false;
}

// The header is every line before the first start tag.
void PartPacker::TakeHeader(const ScanStep& step) {
  if (!step.opens || !header_.empty()) return;
  header_ =
      source_.Slice(std::string_view(source_.Text().data(),
                                     static_cast<std::size_t>(step.at - source_.Text().data())),
                    step.line, step.counts);
  pending_.AppendList(header_);
}

// The item joins the pending part when both limits let it; otherwise the
// pending part is written and a new one starts with the header and the item,
// however large that makes it.
bool PartPacker::Fits() const {
  if (pending_.size() + item_.size() > line_limit_) return false;
  return max_bytes_ == 0 ||
         pending_.WrittenSize() + item_.WrittenSize() + kClosingEntryWrittenSize <= max_bytes_;
}

void PartPacker::Pack() {
  if (!Fits()) {
    pending_.Append(kClosingEntry);
    WritePendingPart();
    ++part_number_;
    pending_.Clear();
    pending_.AppendList(header_);
  }
  pending_.AppendList(item_);
  item_.Clear();
}

void PartPacker::WritePendingPart() {
  files_.SavePartFile(pending_, PartFileName(source_path_, part_number_, code_page_, rules_));
}

void PartPacker::Release() {
  pending_.Clear();
  item_.Clear();
  header_.Clear();
}

}  // namespace qarvel
