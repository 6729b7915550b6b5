// The splitting run written a second time, as plainly as possible: the line
// rule, the tag search, the packing and the name and folder rules as loops over
// bytes and vectors of lines, one step after another. The real run jumps from
// tag to tag over one text and shares lines instead of copying them; the tests
// and the fuzzer check that both give exactly the same outputs and files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/code_page.h"
#include "split/part_file_name.h"
#include "split/splitting_run.h"
#include "tests/support/memory_feed_files.h"

namespace qarvel::testing {

/// The lines of `bytes` by the line rule.
std::vector<std::string> ReferenceLines(std::string_view bytes);

/// Whether byte `index` (0-based) of `text` is the second byte of a
/// double-byte character.
bool ReferenceIsSecondByte(std::string_view text, std::size_t index, const CodePage& code_page);

/// The name rule and the folder rule, read directly: bytes numbered 1 to n,
/// searched backwards.
std::string ReferencePartFileName(std::string_view source_path, std::int64_t part_number,
                                  const CodePage& code_page, const PathRules& rules);
std::string ReferenceFolderOfSource(std::string_view source_path, const CodePage& code_page,
                                    const PathRules& rules);

struct ReferenceResult {
  RunResult result;  // outcome and folder
  std::vector<std::int64_t> maxima;
  std::vector<std::int64_t> positions;
  std::vector<MemoryFeedFiles::Saved> saved;  // with their bytes
  std::vector<std::int64_t> part_items;       // the items of each saved part
  // The account of what reached no part file: every left-out line (1-based,
  // blank and closing lines aside), whether a split source had no item, the
  // parts larger than the limits and the line where the tag order broke.
  std::vector<std::int64_t> left_out;
  bool no_item = false;
  std::vector<std::int64_t> oversized_parts;
  std::int64_t order_broken_at = 0;
  bool order_broken_on_one_line = false;
  bool first_part_without_item = false;
};

/// Where the run's account (RunResult::report, parts_written) differs from
/// the reference's, or empty when it does not.
std::string AccountDifference(const RunResult& result, const ReferenceResult& expected);

/// Where what the run told of its part files (RunReceiver::PartWritten, in
/// order) differs from the reference's part files as saved (their names,
/// sizes, text lines and items), or empty when it does not. The bytes of the
/// saved parts must be recorded.
std::string PartsToldDifference(const std::vector<PartSummary>& told,
                                const ReferenceResult& expected);

/// The run over `bytes` as the source at `source_path`. `settings` must name
/// its code page and path rules; its line limit (0: none), item limit, byte
/// cap, output folder and one declaration are followed, its threads, window
/// and block sizes play no part.
ReferenceResult ReferenceRun(const std::string& source_path, std::string_view bytes,
                             const RunSettings& settings);

}  // namespace qarvel::testing
