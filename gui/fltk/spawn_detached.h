// Starting the desktop's opener (xdg-open) for a shell open.
#pragma once

#include <string>

namespace qarvel {

/// Starts `program` (looked up on PATH) with the one argument `argument`,
/// without a shell and without waiting for it. Children that have ended are
/// reaped on later calls. Returns false when it could not be started.
bool SpawnDetached(const char* program, const std::string& argument);

}  // namespace qarvel
