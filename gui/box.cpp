/*
 * Builds the TBox that a backend draws. MakeBox takes the system's fonts, the work area and the
 * owner from the backend and application, then derives dialog-unit metrics from the backend's text
 * measures. It breaks the text within a width limit, trims the lines to the work area's height and
 * lays the box out. The other functions are its steps, and can also be called alone.
 */
#include "gui/box.h"

#include <algorithm>
#include <utility>

#include "gui/application.h"
#include "gui/backend.h"
#include "gui/box_text.h"
#include "gui/density.h"
#include "gui/form.h"

namespace qarvel {

namespace {

// The letters whose mean width is the horizontal dialog unit's base.
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// The design measures at 96 dots per inch.
constexpr int kIconSize = 32;
// Used only when the backend reports no title bar height.
constexpr int kTitleBarHeight = 18;
constexpr int kLeastTextWidth = 200;

// Adapts the backend's text extents to TTextMeasure for BreakBoxText; it holds the font by
// reference, so the font must outlive it.
class BackendMeasure : public TTextMeasure {
 public:
  explicit BackendMeasure(const TFont& font) : font_(font) {}
  int Width(std::string_view text) const override {
    return Backend().TextExtent(font_, text).width;
  }

 private:
  const TFont& font_;
};

// A horizontal unit is a quarter of the letters' mean width (rounded as the
// system does), a vertical one an eighth of the font's line.
TBoxMetrics Metrics(const TFont& font, TBoxIcon icon, int dots_per_inch) {
  const TTextExtent letters = Backend().TextExtent(font, kLetters);
  // The width over 26 is twice the mean letter width, so adding 1 and halving rounds the mean half
  // up: 52 letters of 7 pixels give 364 / 26 = 14, then (14 + 1) / 2 = 7.
  const int unit_x = std::max((letters.width / 26 + 1) / 2, 1);
  // The vertical unit's base is the whole line height, scaled in eighths below; the 1 keeps units
  // nonzero when a measure comes back zero.
  const int unit_y = std::max(letters.line_height, 1);
  TBoxMetrics metrics;
  metrics.margin_x = metrics.button_margin = ScaleLength(8, unit_x, 4);
  metrics.margin_y = ScaleLength(8, unit_y, 8);
  metrics.spacing = ScaleLength(10, unit_y, 8);
  metrics.button_width = ScaleLength(50, unit_x, 4);
  metrics.button_height = ScaleLength(14, unit_y, 8);
  // Only the error icon takes room; any other icon leaves icon_size 0, which LayOutBox reads as no
  // icon.
  metrics.icon_size = icon == TBoxIcon::kError ? ScaledToDensity(kIconSize, dots_per_inch) : 0;
  // The title bar height serves both as the caption's padding and as the square for the title
  // bar's buttons.
  metrics.caption_height = metrics.caption_padding =
      Backend().TitleBarHeight().value_or(ScaledToDensity(kTitleBarHeight, dots_per_inch));
  return metrics;
}

}  // namespace

std::string MoreLinesText(std::size_t count) { return "及另外 " + std::to_string(count) + " 行…"; }

std::vector<std::string> WithinLines(std::vector<std::string> lines, int most) {
  // At least one line is kept, plus the count line. With 5 lines and most 4: kept 3, more 2,
  // giving "1", "2", "3" and the count of 2; with most 0 the result is one line and the count of
  // 4.
  const std::size_t kept = static_cast<std::size_t>(std::max(most, 2)) - 1;
  if (lines.size() <= kept + 1) return lines;
  const std::size_t more = lines.size() - kept;
  lines.resize(kept);
  lines.push_back(MoreLinesText(more));
  return lines;
}

std::string TBox::BrokenText() const {
  std::string broken;
  for (const std::string& line : lines) {
    // Addresses are compared to skip the LF before the first line; no lines give an empty string.
    if (&line != &lines.front()) broken += '\n';
    broken += line;
  }
  return broken;
}

TFont MainWindowFont() {
  const TForm* main = Application().MainForm();
  // The main form's font is used only once it has a peer; before that, the default font's height
  // is scaled to the display's density.
  if (main != nullptr && main->Peer() != nullptr) return main->Font();
  TFont font;
  font.height = ScaledToDensity(font.height, Backend().DotsPerInch());
  return font;
}

TFont BoxFont() { return Backend().SystemFont(TSystemFont::kMessage).value_or(MainWindowFont()); }

TForm* BoxOwner() {
  // The active form comes first. The main form counts only while it is showing; otherwise the
  // result is null and the box is task-modal.
  if (TForm* active = Backend().ActiveForm()) return active;
  TForm* main = Application().MainForm();
  return main != nullptr && main->Showing() ? main : nullptr;
}

TBox MakeBox(std::string_view caption, std::string_view text, TBoxIcon icon,
             std::string_view button) {
  TBackend& backend = Backend();
  const int dots_per_inch = backend.DotsPerInch();
  TBox box;
  box.caption = std::string(caption);
  box.text = std::string(text);
  box.icon = icon;
  box.button = std::string(button);
  box.font = BoxFont();
  TFont bold = box.font;
  bold.bold = true;
  // The bold fallback is no longer the system font, so the backend does not draw it as one.
  bold.system = TSystemFont::kNone;
  box.caption_font = backend.SystemFont(TSystemFont::kCaption).value_or(bold);
  box.area = backend.WorkArea(Application().MainForm());
  box.owner = BoxOwner();

  const TBoxMetrics metrics = Metrics(box.font, icon, dots_per_inch);
  const int limit =
      BoxTextLimit(metrics, box.area.width, ScaledToDensity(kLeastTextWidth, dots_per_inch));
  const BackendMeasure measure(box.font);
  box.lines = BreakBoxText(DrawableText(text), limit, measure);
  const int line_height = backend.TextExtent(box.font, "").line_height;
  const int caption_width = backend.TextExtent(box.caption_font, caption).width;
  // The box without a line of text, its title bar and as much again for the
  // frame; the rest of the work area's height is the text's.
  const int frame =
      LayOutBox(metrics, {}, caption_width).client.height + 2 * metrics.caption_height;
  box.lines =
      WithinLines(std::move(box.lines), (box.area.height - frame) / std::max(line_height, 1));
  int width = 0;
  // The text width is the widest line kept, the count line included, not the limit.
  for (const std::string& line : box.lines) width = std::max(width, measure.Width(line));
  const TSize text_size = {width, static_cast<int>(box.lines.size()) * line_height};
  box.layout = LayOutBox(metrics, text_size, caption_width);
  return box;
}

}  // namespace qarvel
