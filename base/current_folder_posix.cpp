/*
 * Asks getcwd for the current folder, doubling a buffer from 4096 bytes for as long as the path
 * does not fit.
 */
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "base/current_folder.h"

namespace qarvel {

std::optional<std::string> CurrentFolder() {
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
  return std::string(buffer.data());
}

}  // namespace qarvel
