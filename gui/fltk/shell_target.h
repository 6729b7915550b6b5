// The argument handed to the desktop's opener (xdg-open) for a shell open.
#pragma once

#include <string>
#include <string_view>

namespace qarvel {

/// `target` as an argument that no opener can read as an option: a web
/// address ("scheme://...") stays as it is; a path becomes absolute against
/// `current_folder` (which is absolute); an empty target is the current
/// folder itself.
std::string ShellOpenArgument(std::string_view target, std::string_view current_folder);

/// Starts `program` (looked up on PATH) with the one argument `argument`,
/// without a shell and without waiting for it. Children that have ended are
/// reaped on later calls. Returns false when it could not be started.
bool SpawnDetached(const char* program, const std::string& argument);

}  // namespace qarvel
