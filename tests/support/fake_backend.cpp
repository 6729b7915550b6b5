/*
 * Gives the fake backend text measured at a fixed byte width. It records each box, startup
 * failure, open dialog and shell open into the public vectors that tests read. Hooks run after the
 * recording, while the box or dialog would be open.
 */
#include "tests/support/fake_backend.h"

#include <algorithm>
#include <cstdlib>

#include "gui/form.h"
#include "gui/open_dialog.h"

namespace qarvel {

// Width is the widest line's byte count times 7; height is the line count times |font.height|. For
// "ab\ncde" at height -12 that gives 2 lines, width 21 and height 24. Empty text keeps width and
// height 0 but still sets line_height.
TTextExtent TFakeBackend::TextExtent(const TFont& font, std::string_view text) {
  const TFakeTextMeasure measure;
  TTextExtent extent;
  extent.line_height = std::abs(font.height);
  if (text.empty()) return extent;
  int lines = 0;
  // Runs while start <= size, so a trailing newline counts as one more empty line: "ab\n" gives 2
  // lines.
  for (std::size_t start = 0; start <= text.size(); ++lines) {
    // For the last line find gives npos, which min clamps to the end of the text.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    extent.width = std::max(extent.width, measure.Width(text.substr(start, end - start)));
    start = end + 1;
  }
  extent.height = lines * extent.line_height;
  return extent;
}

void TFakeBackend::MessageBox(const TBox& box) {
  message_boxes.push_back({box.caption, box.text});
  laid_out_boxes.push_back(box);
  // Runs after recording, so the hook already sees this box in both vectors.
  if (while_message_box_open) while_message_box_open();
}

void TFakeBackend::ErrorBox(const TBox& box) {
  error_boxes.push_back({box.caption, box.text});
  laid_out_boxes.push_back(box);
  if (while_error_box_open) while_error_box_open();
}

void TFakeBackend::StartupFailureBox(std::string_view caption, std::string_view text) {
  startup_boxes.push_back({std::string(caption), std::string(text)});
}

std::optional<std::string> TFakeBackend::ExecuteOpenDialog(const TOpenDialog& dialog) {
  dialog_initial_names.push_back(dialog.FileName());
  if (while_dialog_open) while_dialog_open();
  // Once the scripted answers run out, every further dialog behaves as cancelled.
  if (dialog_answers.empty()) return std::nullopt;
  std::optional<std::string> answer = dialog_answers.front();
  dialog_answers.pop_front();
  return answer;
}

void TFakeBackend::ShellOpen(std::string_view target) { shell_opens.emplace_back(target); }

}  // namespace qarvel
