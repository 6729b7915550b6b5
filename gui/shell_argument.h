// The argument handed to a desktop's opener (xdg-open) for a shell open.
#pragma once

#include <string>
#include <string_view>

namespace qarvel {

/// `target` as an argument that no opener can read as an option: a web
/// address ("scheme://...") stays as it is; a path becomes absolute against
/// `current_folder` (which is absolute); an empty target is the current
/// folder itself.
std::string ShellOpenArgument(std::string_view target, std::string_view current_folder);

}  // namespace qarvel
