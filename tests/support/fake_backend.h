// A backend for display-free tests: it realises nothing and records what the
// program asks of the system, answering the open dialog from a script.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "gui/backend.h"
#include "gui/box_text.h"

namespace qarvel {

class TFakeBackend : public TBackend {
 public:
  struct Box {
    std::string caption;
    std::string text;
    friend bool operator==(const Box&, const Box&) = default;
    /// For test failures: the caption and the text.
    friend void PrintTo(const Box& box, std::ostream* out) {
      *out << "{\"" << box.caption << "\", \"" << box.text << "\"}";
    }
  };

  void Start() override { ++starts; }
  void SetApplicationIcon(const TIcon&) override {}
  void SetApplicationTitle(std::string_view) override {}
  void Realize(TForm&) override {}
  /// Every byte 7 pixels wide (TFakeTextMeasure), every line as high as the
  /// font's height.
  TTextExtent TextExtent(const TFont& font, std::string_view text) override;
  void RunLoop(TApplication&) override {}
  void WakeLoop() override { ++wakes; }
  void LookAtQueue() override {
    ++looks;
    if (while_looking) while_looking();
  }
  void MessageBox(std::string_view caption, std::string_view text) override;
  void ErrorBox(std::string_view caption, std::string_view text) override;
  void StartupFailureBox(std::string_view caption, std::string_view text) override;
  std::optional<std::string> ExecuteOpenDialog(const TOpenDialog& dialog) override;
  void ShellOpen(std::string_view target) override;

  int starts = 0;
  int wakes = 0;
  int looks = 0;
  /// Called inside LookAtQueue, as a message sent meanwhile would be.
  std::function<void()> while_looking;
  std::vector<Box> message_boxes;
  std::vector<Box> error_boxes;
  std::vector<Box> startup_boxes;
  std::vector<std::string> shell_opens;
  /// The answers of the next open dialogs, in order; nothing means cancel.
  std::deque<std::optional<std::string>> dialog_answers;
  /// The FileName() that each open dialog was shown with.
  std::vector<std::string> dialog_initial_names;
  /// Called inside MessageBox, while the box would be open.
  std::function<void()> while_message_box_open;
};

/// The test backend's text measuring: every byte `byte_width` pixels wide, so
/// that a break inside a character would always fit better than one beside it.
class TFakeTextMeasure : public TTextMeasure {
 public:
  explicit TFakeTextMeasure(int byte_width = 7) : byte_width_(byte_width) {}
  int Width(std::string_view text) const override {
    return static_cast<int>(text.size()) * byte_width_;
  }

 private:
  int byte_width_;
};

}  // namespace qarvel
