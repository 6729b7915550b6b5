#include "split/feed_failures.h"

#include <utility>

namespace qarvel {

namespace {

std::string FailureText(std::string_view action, std::string_view full_path,
                        std::string_view description) {
  std::string text = "Cannot ";
  text += action;
  text += " file \"";
  text += full_path;
  text += "\". ";
  text += TrimSystemDescription(description);
  return text;
}

}  // namespace

EWriteError::EWriteError(std::string full_path, std::string_view reason)
    : EFileError("Stream write error"),
      full_path_(std::move(full_path)),
      reason_(TrimSystemDescription(reason)) {}

std::string TrimSystemDescription(std::string_view description) {
  while (!description.empty() &&
         (static_cast<unsigned char>(description.back()) < 0x21 || description.back() == '.'))
    description.remove_suffix(1);
  return std::string(description);
}

EFOpenError MakeOpenError(std::string_view full_path, std::string_view description) {
  return EFOpenError(FailureText("open", full_path, description));
}

EFCreateError MakeCreateError(std::string_view full_path, std::string_view description) {
  return EFCreateError(FailureText("create", full_path, description));
}

}  // namespace qarvel
