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
    case RunOutcome::Stopped:
      return "";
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

// How a step of the scan left it.
enum class Step { kGoOn, kProblem, kStopped };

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
    NoteText();
    RunResult result;
    result.outcome = Outcome();
    // What was counted and scanned came from the source as it is on disk.
    source_.CheckIntact();
    // Released before the front end shows the outcome: the source may be large
    // and the user may take a while over a message.
    ReleaseLists();
    if (result.outcome == RunOutcome::Completed)
      result.folder = FolderOfSource(source_path_, code_page_, rules_);
    result.parts_written = parts_written_;
    result.report = std::move(report_);
    return result;
  }

 private:
  RunOutcome Outcome() {
    if (source_.empty()) return RunOutcome::Completed;
    receiver_.ProgressMaximum(source_.size());
    if (receiver_.StopRequested()) return RunOutcome::Stopped;
    if (source_.size() < line_limit_) return RunOutcome::NotSplit;
    switch (Scan()) {
      case Step::kProblem:
        return RunOutcome::Problem;
      case Step::kStopped:
        return RunOutcome::Stopped;
      case Step::kGoOn:
        break;
    }
    return RunOutcome::Completed;
  }

  // Where the text ends and how it starts.
  void NoteText() {
    const std::string_view bytes = source_.SourceBytes();
    const std::string_view text = source_.Text();
    report_.source_bytes = bytes.size();
    report_.text_bytes = text.size();
    if (report_.CutAtNul()) {
      const bool after_line_end = !text.empty() && (text.back() == '\r' || text.back() == '\n');
      report_.nul_line = text.empty() || after_line_end ? source_.size() + 1 : source_.size();
    }
    report_.utf16_mark = bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF";
  }

  // Examines lines 1 to the last.
  Step Scan() {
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
        if (!SkipLines(line_count - index_)) return Step::kStopped;
        break;
      }
      counted_ += passed;
      if (!SkipLines(passed.ends())) return Step::kStopped;
      cursor_ = line_start;
      const Step step = ExamineLine();
      if (step != Step::kGoOn) return step;
    }
    if (header_.empty()) {
      report_.no_item = true;
    } else {
      LeaveOut(end_, line_count);
    }
    return WritePendingPart() ? Step::kGoOn : Step::kStopped;
  }

  // Lines without a counted tag: each one only moves the progress on. False
  // when the receiver asks to stop.
  bool SkipLines(std::int64_t lines) {
    if (lines <= 0) return true;
    receiver_.ProgressPositions(index_ + 1, index_ + lines);
    index_ += lines;
    return !receiver_.StopRequested();
  }

  // The lines from the first one no part file has taken yet up to the line
  // at `until` (index `until_index`) go into none.
  void LeaveOut(const char* until, std::int64_t until_index) {
    report_.left_out.Add(Bytes(kept_until_, until), kept_until_index_,
                         until_index - kept_until_index_);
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
  Step ExamineLine() {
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
        kept_until_ = line_start;
        kept_until_index_ = i;
      }
    }
    if (tags.end) end_marker_ = i;
    receiver_.ProgressPosition(i + 1);
    if (receiver_.StopRequested()) return Step::kStopped;
    if (start_marker_ == 0 || end_marker_ == 0) return Step::kGoOn;
    if (start_marker_ >= end_marker_) {
      report_.order_broken_at = i + 1;
      return Step::kProblem;
    }

    LeaveOut(start_line_, start_marker_);
    kept_until_ = cursor_;
    kept_until_index_ = end_marker_ + 1;
    source_.SliceInto(item_, Bytes(start_line_, cursor_), end_marker_ - start_marker_ + 1,
                      counted_ - counted_at_start_marker_);
    start_marker_ = 0;
    end_marker_ = 0;
    return Pack() ? Step::kGoOn : Step::kStopped;
  }

  // The item joins the pending part when both limits let it; otherwise the
  // pending part is written and a new one starts with the header and the item,
  // however large that makes it.
  bool Fits() const {
    if (pending_.size() + item_.size() > line_limit_) return false;
    return max_bytes_ == 0 ||
           pending_.WrittenSize() + item_.WrittenSize() + kClosingEntryWrittenSize <= max_bytes_;
  }

  // False when the receiver asked to stop before a part file was due.
  bool Pack() {
    if (Fits()) {
      pending_.AppendList(item_);
      last_item_lines_ = item_.size();
      item_.Clear();
      return true;
    }
    if (!WritePendingPart()) return false;
    ++part_number_;
    pending_.Clear();
    pending_.AppendList(header_);
    pending_.AppendList(item_);
    last_item_lines_ = item_.size();
    item_.Clear();
    return true;
  }

  // Closes the pending part and writes it as part file part_number_, unless
  // the receiver has asked to stop: then nothing is written and it is false.
  bool WritePendingPart() {
    if (receiver_.StopRequested()) return false;
    const std::int64_t entries = pending_.size();
    pending_.Append(kClosingEntry);
    const std::uint64_t written_size = pending_.WrittenSize();
    // Only one item can take a part past its limits: a second one would not
    // have been let in.
    if (entries > line_limit_ || (max_bytes_ != 0 && written_size > max_bytes_))
      report_.oversized.push_back({part_number_, last_item_lines_, written_size, entries + 2});
    files_.SavePartFile(pending_, PartFileName(source_path_, part_number_, code_page_, rules_));
    ++parts_written_;
    last_item_lines_ = 0;
    return true;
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
  std::int64_t parts_written_ = 0;

  const char* begin_ = nullptr;
  const char* end_ = nullptr;
  const char* cursor_ = nullptr;  // start of line index_
  std::int64_t index_ = 0;
  LineEndCounts counted_;  // line-end bytes in [begin_, cursor_)

  std::int64_t start_marker_ = 0;
  std::int64_t end_marker_ = 0;
  const char* start_line_ = nullptr;
  LineEndCounts counted_at_start_marker_;

  // The first line after the header block or the last item packed: where
  // the lines that no part file takes begin.
  const char* kept_until_ = nullptr;
  std::int64_t kept_until_index_ = 0;
  std::int64_t last_item_lines_ = 0;  // of the pending part's last item
  RunReport report_;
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
