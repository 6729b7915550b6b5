// The splitting run: one synchronous call that splits a feed into part files
// beside it and reports to a receiver as it goes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "split/code_page.h"
#include "split/feed_files.h"
#include "split/path_rules.h"

namespace qarvel {

inline constexpr std::int64_t kLineLimit = 5000;

inline constexpr std::string_view kItemStartTag = "<item>";
inline constexpr std::string_view kItemEndTag = "</item>";
inline constexpr std::string_view kDeclarationLine = "<?xml version=\"1.0\" standalone=\"yes\"?>";
inline constexpr std::string_view kClosingEntry = " </channel>\r\n</rss>";

inline constexpr std::string_view kNoSplitMessage = "不用拆分";
inline constexpr std::string_view kProblemMessage = "有问题";
inline constexpr std::string_view kCompletionMessage = "行了，哥们";

/// Takes the run's outputs. The run goes on only when a call returns, and
/// makes them in this order: ProgressMaximum once; ProgressPosition after every
/// examined line; at most one Message; on completion FolderToOpen, last.
class RunReceiver {
 public:
  virtual ~RunReceiver() = default;
  /// The number of source lines (at least 1).
  virtual void ProgressMaximum(std::int64_t maximum) = 0;
  /// The number of source lines passed so far: 2, 3, ... up to the maximum.
  virtual void ProgressPosition(std::int64_t position) = 0;
  /// One of the three message texts.
  virtual void Message(std::string_view text) = 0;
  /// The source's folder, separator included; may be empty.
  virtual void FolderToOpen(std::string_view folder) = 0;
};

struct RunSettings {
  /// Sources with fewer lines are not split; a part file holds at most this
  /// many entries before its closing entry (unless one item forces more).
  std::int64_t line_limit = kLineLimit;
  /// Lead bytes for the tag search and the path rules; null means the system's.
  const CodePage* code_page = nullptr;
  /// Null means the system's.
  const PathRules* path_rules = nullptr;
};

/// Splits `source_path` into part files beside it. File failures (EFOpenError,
/// EFCreateError, EWriteError) and std::bad_alloc pass to the caller and end
/// the run where it stands; part files already written stay.
void RunSplitting(const std::string& source_path, RunReceiver& receiver,
                  FeedFiles& files = SystemFeedFiles(), const RunSettings& settings = {});

}  // namespace qarvel
