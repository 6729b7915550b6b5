/*
 * Asks stat, which follows links, whether a path names anything; FolderExists also requires a
 * directory.
 */
#include <sys/stat.h>

#include "split/file_exists.h"

namespace qarvel {

bool FileExists(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0;
}

bool FolderExists(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace qarvel
