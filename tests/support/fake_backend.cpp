#include "tests/support/fake_backend.h"

#include "gui/open_dialog.h"

namespace qarvel {

void TFakeBackend::MessageBox(std::string_view caption, std::string_view text) {
  message_boxes.push_back({std::string(caption), std::string(text)});
  if (while_message_box_open) while_message_box_open();
}

void TFakeBackend::ErrorBox(std::string_view caption, std::string_view text) {
  error_boxes.push_back({std::string(caption), std::string(text)});
}

void TFakeBackend::StartupFailureBox(std::string_view caption, std::string_view text) {
  startup_boxes.push_back({std::string(caption), std::string(text)});
}

std::optional<std::string> TFakeBackend::ExecuteOpenDialog(const TOpenDialog& dialog) {
  dialog_initial_names.push_back(dialog.FileName());
  if (dialog_answers.empty()) return std::nullopt;
  std::optional<std::string> answer = dialog_answers.front();
  dialog_answers.pop_front();
  return answer;
}

void TFakeBackend::ShellOpen(std::string_view target) { shell_opens.emplace_back(target); }

}  // namespace qarvel
