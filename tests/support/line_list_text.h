// Line lists made from text and read back, for tests: the line rule applied
// to bytes in memory, and the written form as one string.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "split/feed_files.h"
#include "split/line_list.h"

namespace qarvel::testing {

/// The lines of `bytes` by the line rule (the text ends at the first NUL),
/// appended to `list` where they lie: the bytes are not copied.
void AppendText(LineList& list, std::string_view bytes);
/// A list of the lines of `bytes` alone.
LineList TextList(std::string_view bytes);

/// Every line of a source as the run counted them, to be read from its
/// store.
LineStretch AllLines(const SourceLines& source);

/// The written form of `list` as one string, put together in pieces of at
/// most `chunk` bytes.
std::string WrittenForm(const LineList& list, std::size_t chunk = std::size_t{1} << 20);

/// The lines of a written form (every line ended by CR LF), without their
/// line ends.
std::vector<std::string> WrittenLines(std::string_view written);

}  // namespace qarvel::testing
