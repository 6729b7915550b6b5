// The two tags a splitting run knows. A line that holds the first opens an
// item, a line that holds the second closes one.
#pragma once

#include <string_view>

namespace qarvel {

inline constexpr std::string_view kItemStartTag = "<item>";
inline constexpr std::string_view kItemEndTag = "</item>";
/// What both tags end with: the scans look for it, then at the bytes before.
inline constexpr std::string_view kItemTagTail = kItemStartTag.substr(1);
static_assert(kItemEndTag.ends_with(kItemTagTail));

}  // namespace qarvel
