// The class library's fonts.
#pragma once

#include <string>

namespace qarvel {

/// The fonts that the system itself names (on Windows, its non-client
/// metrics): the message boxes' font and the title bars'.
enum class TSystemFont { kNone, kMessage, kCaption };

/// A font by name and height. A negative height is the character height in
/// pixels (without internal leading), a positive one the cell height. A
/// backend without the named face takes a sans face of the same height. A
/// font with `system` set is that system font (TBackend::SystemFont), which
/// the backend draws in exactly as the system names it.
struct TFont {
  std::string name = "Tahoma";
  int height = -11;
  bool bold = false;
  TSystemFont system = TSystemFont::kNone;
  friend bool operator==(const TFont&, const TFont&) = default;
};

/// The height in pixels of `font`'s characters, for a backend that sizes
/// fonts by it: the negative height's value, or four fifths of a positive
/// (cell) height; at least 1.
int CharacterHeight(const TFont& font);

}  // namespace qarvel
