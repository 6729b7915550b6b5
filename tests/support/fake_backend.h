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
#include "gui/box.h"
#include "gui/box_text.h"
#include "gui/font.h"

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
  int DotsPerInch() override { return dots_per_inch; }
  TRect WorkArea(const TForm*) override { return work_area; }
  std::optional<TFont> SystemFont(TSystemFont kind) override {
    return kind == TSystemFont::kMessage ? message_font : std::nullopt;
  }
  std::optional<int> TitleBarHeight() override { return title_bar_height; }
  TStartupShow StartupShow() override { return startup_show; }
  void MinimiseApplication(bool activate_another) override {
    minimised_activating.push_back(activate_another);
  }
  TForm* ActiveForm() override { return active_form; }
  std::optional<std::uint32_t> InputTime() override { return input_time; }
  void RunLoop(TApplication&) override {}
  void WakeLoop() override { ++wakes; }
  void ShowBusy(bool shown) override {
    busy = shown;
    busy_changes.push_back(shown);
  }
  void LookAtQueue() override {
    ++looks;
    if (while_looking) while_looking();
  }
  void MessageBox(const TBox& box) override;
  void ErrorBox(const TBox& box) override;
  void StartupFailureBox(std::string_view caption, std::string_view text) override;
  std::optional<std::string> ExecuteOpenDialog(const TOpenDialog& dialog) override;
  void ShellOpen(std::string_view target) override;

  /// The display's facts, as a test sets them.
  int dots_per_inch = 96;
  TRect work_area = {0, 0, 1024, 768};
  std::optional<TFont> message_font;
  std::optional<int> title_bar_height;
  TForm* active_form = nullptr;
  TStartupShow startup_show = TStartupShow::kNormal;
  /// Each MinimiseApplication, whether it activated another window.
  std::vector<bool> minimised_activating;
  std::optional<std::uint32_t> input_time;

  int starts = 0;
  int wakes = 0;
  int looks = 0;
  /// Whether the wait cursor is shown, and each change of it in order.
  bool busy = false;
  std::vector<bool> busy_changes;
  /// Called inside LookAtQueue, as a message sent meanwhile would be.
  std::function<void()> while_looking;
  std::vector<Box> message_boxes;
  std::vector<Box> error_boxes;
  /// The message boxes and failure displays as laid out, in the order shown.
  std::vector<TBox> laid_out_boxes;
  std::vector<Box> startup_boxes;
  std::vector<std::string> shell_opens;
  /// The answers of the next open dialogs, in order; nothing means cancel.
  std::deque<std::optional<std::string>> dialog_answers;
  /// The FileName() that each open dialog was shown with.
  std::vector<std::string> dialog_initial_names;
  /// Called inside MessageBox, ErrorBox and ExecuteOpenDialog, while the box
  /// or the dialog would be open.
  std::function<void()> while_message_box_open;
  std::function<void()> while_error_box_open;
  std::function<void()> while_dialog_open;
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
