/*
 * Derives a font's character height in pixels.
 */
#include "gui/font.h"

#include <algorithm>

namespace qarvel {

int CharacterHeight(const TFont& font) {
  // A cell height of 1 gives 0, hence the floor of 1.
  return font.height < 0 ? -font.height : std::max(font.height * 4 / 5, 1);
}

}  // namespace qarvel
