// Starting a program without waiting for it, as the shell open starts the desktop's
// opener.
#include "gui/fltk/spawn_detached.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

extern char** environ;

namespace qarvel {

namespace {

std::vector<pid_t>& Children() {
  static std::vector<pid_t> children;
  return children;
}

void ReapEndedChildren() {
  auto& children = Children();
  std::erase_if(children, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
}

}  // namespace

bool SpawnDetached(const char* program, const std::string& argument) {
  ReapEndedChildren();
  std::string program_copy(program);
  std::string argument_copy(argument);
  char* argv[] = {program_copy.data(), argument_copy.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) return false;
  Children().push_back(child);
  return true;
}

}  // namespace qarvel
