// The process's current folder, as the system names it.
#pragma once

#include <optional>
#include <string>

namespace qarvel {

/// The absolute path of the current folder; nothing when the system cannot
/// give it (the folder was removed, or a part of its path may not be read).
std::optional<std::string> CurrentFolder();

}  // namespace qarvel
