/*
 * Turns a shell-open target into one argument for the desktop's opener and starts a program
 * without waiting for it. Each started child's pid is kept, and every later spawn first reaps the
 * ones that have ended.
 */
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "gui/fltk/shell_target.h"

extern char** environ;

namespace qarvel {

namespace {

bool IsWebAddress(std::string_view target) {
  const std::size_t colon = target.find("://");
  if (colon == std::string_view::npos || colon == 0) return false;
  if (!std::isalpha(static_cast<unsigned char>(target[0]))) return false;
  return std::all_of(target.begin(), target.begin() + colon, [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  });
}

std::vector<pid_t>& Children() {
  static std::vector<pid_t> children;
  return children;
}

void ReapEndedChildren() {
  auto& children = Children();
  // With WNOHANG, waitpid returns 0 only for a child still running, so only those stay listed.
  std::erase_if(children, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
}

}  // namespace

std::string ShellOpenArgument(std::string_view target, std::string_view current_folder) {
  if (IsWebAddress(target) || (!target.empty() && target.front() == '/')) {
    return std::string(target);
  }
  std::string absolute(current_folder);
  if (target.empty()) return absolute;
  // "/home" with "a.txt" gives "/home/a.txt"; a folder already ending in '/' gets no second one.
  if (absolute.empty() || absolute.back() != '/') absolute += '/';
  absolute.append(target);
  return absolute;
}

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
