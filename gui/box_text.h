// How a box lays out its text: its line ends, the width it may take on a
// screen, and where its lines break. The backend supplies only the measuring.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qarvel {

/// The width in pixels of a text in the box's font, as the backend draws it.
class TTextMeasure {
 public:
  virtual ~TTextMeasure() = default;
  virtual int Width(std::string_view text) const = 0;
};

/// The widest a box may be on a screen `screen_width` pixels wide: five
/// eighths of it, and never less than `least`.
int BoxWidthLimit(int screen_width, int least);

/// `text` with every CR LF and lone CR turned into LF: the line ends that a
/// box draws.
std::string DrawableText(std::string_view text);

/// `text` (lines ended by LF) broken into lines no wider than `width_limit`,
/// as the system's message box breaks them: each line is filled as far as it
/// goes, and a break falls after a blank (the blanks at the break are
/// dropped), after "/" or "\", or between two characters either of which is
/// a multi-byte UTF-8 character. A run without such a place that is wider on
/// its own breaks wherever it must, never inside a character, and every line
/// holds at least one character.
std::vector<std::string> BreakBoxText(std::string_view text, int width_limit,
                                      const TTextMeasure& measure);

}  // namespace qarvel
