#include "split/splitting_run.h"

#include <string_view>

#include "split/line_scan.h"
#include "split/part_file_name.h"

namespace qarvel {

std::string_view OutcomeMessage(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::NotSplit:
      return "不用拆分";
    case RunOutcome::Problem:
      return "有问题";
    case RunOutcome::Completed:
      break;
  }
  return "行了，哥们";
}

namespace {

constexpr std::uint64_t kClosingEntryWrittenSize = kClosingEntry.size() + 2;

// What the item tags in one line amount to.
struct LineTags {
  bool start = false;
  bool end = false;
};

// One run over one source. The scan does not visit lines one by one: it jumps
// from one counted tag to the next and counts the lines in between, which hold
// no tag and so only advance the progress.
class SplittingRun {
 public:
  SplittingRun(const std::string& source_path, RunReceiver& receiver, FeedFiles& files,
               const RunSettings& settings)
      : source_path_(source_path),
        receiver_(receiver),
        files_(files),
        line_limit_(settings.line_limit),
        max_bytes_(settings.max_bytes),
        code_page_(settings.code_page ? *settings.code_page : SystemCodePage()),
        rules_(settings.path_rules ? *settings.path_rules : SystemPathRules()) {}

  RunResult Run() {
    source_ = files_.LoadSourceLines(source_path_);
    RunResult result;
    result.outcome = Outcome();
    // What was counted and scanned came from the source as it is on disk.
    source_.CheckIntact();
    // Released before the front end shows the outcome: the source may be large
    // and the user may take a while over a message.
    ReleaseLists();
    if (result.outcome == RunOutcome::Completed)
      result.folder = FolderOfSource(source_path_, code_page_, rules_);
    return result;
  }

 private:
  RunOutcome Outcome() {
    if (source_.empty()) return RunOutcome::Completed;
    receiver_.ProgressMaximum(source_.size());
    if (source_.size() < line_limit_) return RunOutcome::NotSplit;
    return Scan() ? RunOutcome::Completed : RunOutcome::Problem;
  }

  // Examines lines 1 to the last; false when the tags are out of order.
  bool Scan() {
    const std::string_view text = source_.Text();
    begin_ = text.data();
    end_ = begin_ + text.size();
    pending_.Append(kDeclarationLine);

    // Line 0 is never examined.
    cursor_ = begin_;
    AdvancePastLine(FindLineEnd(cursor_, end_));
    index_ = 1;

    const std::int64_t line_count = source_.size();
    while (index_ < line_count) {
      LineEndCounts passed;
      const char* line_start = NextTagLine(passed);
      if (line_start == nullptr) {
        SkipLines(line_count - index_);
        break;
      }
      counted_ += passed;
      SkipLines(passed.ends());
      cursor_ = line_start;
      if (!ExamineLine()) return false;
    }
    pending_.Append(kClosingEntry);
    files_.SavePartFile(pending_, PartFileName(source_path_, part_number_, code_page_, rules_));
    return true;
  }

  // Lines without a counted tag: each one only moves the progress on.
  void SkipLines(std::int64_t lines) {
    if (lines <= 0) return;
    receiver_.ProgressPositions(index_ + 1, index_ + lines);
    index_ += lines;
  }

  // The start of the next line at or after the cursor that holds a counted
  // tag, or null when no line does. `passed` gets the line-end counts from
  // the cursor to that line: the bytes from its start to the tag hold none.
  const char* NextTagLine(LineEndCounts& passed) {
    const char* search = cursor_;
    const char* line_start = cursor_;
    while (true) {
      const char* tail = FindItemTagTail(search, end_, passed);
      if (tail == end_) return nullptr;
      // Looking back no further than the last tail keeps a long line with
      // many tags that do not count from being walked again for each one.
      const char* found_start = FindLineStart(search, tail);
      if (found_start != search || search == cursor_) line_start = found_start;
      const LineTags tags = TagsAt(line_start, tail);
      if (tags.start || tags.end) return line_start;
      search = tail + 1;
    }
  }

  // The tag that ends with the tail at `tail`, if it counts. A tag does not
  // count when its first byte is the second byte of a double-byte character.
  LineTags TagsAt(const char* line_start, const char* tail) const {
    LineTags tags;
    const std::string_view line(line_start, static_cast<std::size_t>(end_ - line_start));
    const std::size_t at = static_cast<std::size_t>(tail - line_start);
    if (at >= 1 && line[at - 1] == '<') {
      tags.start = !IsSecondByte(line, at - 1, code_page_);
    } else if (at >= 2 && line[at - 1] == '/' && line[at - 2] == '<') {
      tags.end = !IsSecondByte(line, at - 2, code_page_);
    }
    return tags;
  }

  // Examines the line at the cursor (line index_) and moves past it.
  bool ExamineLine() {
    const char* line_start = cursor_;
    const char* line_end = FindLineEnd(line_start, end_);
    LineTags tags;
    for (const char* tail = FindItemTagTail(line_start, line_end); tail != line_end;
         tail = FindItemTagTail(tail + 1, line_end)) {
      const LineTags found = TagsAt(line_start, tail);
      tags.start = tags.start || found.start;
      tags.end = tags.end || found.end;
    }
    const LineEndCounts counted_at_start = counted_;
    AdvancePastLine(line_end);
    const std::int64_t i = index_++;

    if (tags.start) {
      start_marker_ = i;
      start_line_ = line_start;
      counted_at_start_marker_ = counted_at_start;
      if (header_.empty()) {
        header_ = source_.Slice(Bytes(begin_, line_start), i, counted_at_start);
        pending_.AppendList(header_);
      }
    }
    if (tags.end) end_marker_ = i;
    receiver_.ProgressPosition(i + 1);
    if (start_marker_ == 0 || end_marker_ == 0) return true;
    if (start_marker_ >= end_marker_) return false;

    source_.SliceInto(item_, Bytes(start_line_, cursor_), end_marker_ - start_marker_ + 1,
                      counted_ - counted_at_start_marker_);
    start_marker_ = 0;
    end_marker_ = 0;
    Pack();
    return true;
  }

  // The item joins the pending part when both limits let it; otherwise the
  // pending part is written and a new one starts with the header and the item,
  // however large that makes it.
  bool Fits() const {
    if (pending_.size() + item_.size() > line_limit_) return false;
    return max_bytes_ == 0 ||
           pending_.WrittenSize() + item_.WrittenSize() + kClosingEntryWrittenSize <= max_bytes_;
  }

  void Pack() {
    if (Fits()) {
      pending_.AppendList(item_);
      item_.Clear();
      return;
    }
    pending_.Append(kClosingEntry);
    files_.SavePartFile(pending_, PartFileName(source_path_, part_number_, code_page_, rules_));
    ++part_number_;
    pending_.Clear();
    pending_.AppendList(header_);
    pending_.AppendList(item_);
    item_.Clear();
  }

  // Moves the cursor past the line end at `line_end` (CR LF, CR or LF), or to
  // the end of the text, and counts the bytes passed.
  void AdvancePastLine(const char* line_end) {
    cursor_ = line_end;
    if (cursor_ < end_ && *cursor_ == '\r') {
      ++cursor_;
      ++counted_.cr;
      if (cursor_ < end_ && *cursor_ == '\n') {
        ++cursor_;
        ++counted_.lf;
        ++counted_.crlf;
      }
    } else if (cursor_ < end_ && *cursor_ == '\n') {
      ++cursor_;
      ++counted_.lf;
    }
  }

  static std::string_view Bytes(const char* from, const char* to) {
    return std::string_view(from, static_cast<std::size_t>(to - from));
  }

  void ReleaseLists() {
    source_.Clear();
    pending_.Clear();
    item_.Clear();
    header_.Clear();
  }

  const std::string& source_path_;
  RunReceiver& receiver_;
  FeedFiles& files_;
  const std::int64_t line_limit_;
  const std::uint64_t max_bytes_;
  const CodePage& code_page_;
  const PathRules& rules_;

  LineList source_;
  LineList pending_;
  LineList item_;
  LineList header_;
  std::int64_t part_number_ = 1;

  const char* begin_ = nullptr;
  const char* end_ = nullptr;
  const char* cursor_ = nullptr;  // start of line index_
  std::int64_t index_ = 0;
  LineEndCounts counted_;  // line-end bytes in [begin_, cursor_)

  std::int64_t start_marker_ = 0;
  std::int64_t end_marker_ = 0;
  const char* start_line_ = nullptr;
  LineEndCounts counted_at_start_marker_;
};

}  // namespace

RunResult RunSplitting(const std::string& source_path, RunReceiver& receiver, FeedFiles& files,
                       const RunSettings& settings) {
  return SplittingRun(source_path, receiver, files, settings).Run();
}

RunResult RunSplitting(const std::string& source_path, RunReceiver& receiver,
                       const RunSettings& settings) {
  SystemFeedFiles files;
  return RunSplitting(source_path, receiver, files, settings);
}

}  // namespace qarvel
