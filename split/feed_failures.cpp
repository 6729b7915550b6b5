/*
 * Builds the texts the user sees for file failures. Each Make function puts together one text of
 * the form Cannot <action> file "<path>". <description> through FailureText, and wraps it in its
 * failure type with a cause. EWriteError keeps a fixed text and holds the path and the trimmed
 * reason beside it.
 */
#include "split/feed_failures.h"

#include <utility>

#include "base/text_rules.h"

namespace qarvel {

namespace {

std::string FailureText(std::string_view action, std::string_view full_path,
                        std::string_view description) {
  std::string text = "Cannot ";
  text += action;
  text += " file \"";
  text += full_path;
  text += "\". ";
  // The system's description loses its trailing blanks and dots, so each text ends on its last
  // word.
  text += WithoutTrailingBlanksAndDots(description);
  return text;
}

}  // namespace

EWriteError::EWriteError(std::string full_path, std::string_view reason)
    : EFileError("Stream write error"),
      full_path_(std::move(full_path)),
      reason_(WithoutTrailingBlanksAndDots(reason)) {}

EFOpenError MakeOpenError(std::string_view full_path, std::string_view description,
                          SourceFailure cause) {
  return EFOpenError(FailureText("open", full_path, description), cause);
}

EFOpenError MakeReadError(std::string_view full_path, std::string_view description) {
  // A failed read reuses EFOpenError, and only the cause tells it apart from a failed open.
  return EFOpenError(FailureText("read", full_path, description), SourceFailure::kUnreadable);
}

EFOpenError MakeChangedError(std::string_view full_path) {
  return EFOpenError(
      FailureText("read", full_path, "It was changed by another program during the run"),
      SourceFailure::kChanged);
}

EFCreateError MakeCreateError(std::string_view full_path, std::string_view description,
                              PartFailure cause) {
  return EFCreateError(FailureText("create", full_path, description), cause);
}

}  // namespace qarvel
