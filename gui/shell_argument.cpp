/*
 * Web addresses and absolute paths pass unchanged; any other target is joined to the current
 * folder, so "-e" becomes "/home/u/-e" and cannot be read as an option.
 */
#include "gui/shell_argument.h"

#include <algorithm>
#include <cctype>

namespace qarvel {

namespace {

bool IsWebAddress(std::string_view target) {
  const std::size_t colon = target.find("://");
  if (colon == std::string_view::npos || colon == 0) return false;
  // The scheme before "://" must start with a letter and hold only letters, digits, '+', '-' or
  // '.'.
  if (!std::isalpha(static_cast<unsigned char>(target[0]))) return false;
  return std::all_of(target.begin(), target.begin() + colon, [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  });
}

}  // namespace

std::string ShellOpenArgument(std::string_view target, std::string_view current_folder) {
  if (IsWebAddress(target) || (!target.empty() && target.front() == '/')) {
    return std::string(target);
  }
  std::string absolute(current_folder);
  if (target.empty()) return absolute;
  if (absolute.empty() || absolute.back() != '/') absolute += '/';
  absolute.append(target);
  return absolute;
}

}  // namespace qarvel
