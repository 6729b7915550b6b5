// The fonts of the Win32 backend and the display's density: the fonts made
// for the class library's fonts, the system's message font, the text height
// that the density rule scales by, and the extent of a text as a label draws
// it.
#include <windows.h>

#include <string_view>

#include "gui/backend.h"
#include "gui/form.h"
#include "gui/win32/gdi.h"
#include "gui/win32/internal.h"

namespace qarvel::win32 {

// The height of text in `font` at the display's density: the font is made
// `font.height` pixels high at 96 dots per inch and in proportion at others.
int DisplayTextHeight(const TFont& font) {
  const TWindowDc screen(nullptr);
  const int density = ::GetDeviceCaps(screen.Get(), LOGPIXELSY);
  TFont scaled = font;
  scaled.height = ::MulDiv(font.height, density > 0 ? density : 96, 96);
  const TOwnedFont handle = MakeFont(scaled);
  const TSelection selection(screen.Get(), handle.Get());
  TEXTMETRICA metrics = {};
  ::GetTextMetricsA(screen.Get(), &metrics);
  return metrics.tmHeight > 0 ? metrics.tmHeight : TForm::kDesignTextHeight;
}

TOwnedFont MakeFont(const TFont& font) {
  return TOwnedFont(::CreateFontA(font.height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                  DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                  DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, font.name.c_str()));
}

TOwnedFont MakeMessageFont() {
  NONCLIENTMETRICSA metrics = {};
  metrics.cbSize = sizeof metrics;
  if (::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    if (HFONT font = ::CreateFontIndirectA(&metrics.lfMessageFont)) return TOwnedFont(font);
  }
  return TOwnedFont(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
}

TTextExtent TextExtent(const TFont& font, std::string_view text) {
  const TOwnedFont handle = MakeFont(font);
  const TWindowDc screen(nullptr);
  const TSelection selection(screen.Get(), handle.Get());
  RECT extent = {0, 0, 0, 0};
  ::DrawTextA(screen.Get(), text.data(), static_cast<int>(text.size()), &extent,
              DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
  TEXTMETRICA metrics = {};
  ::GetTextMetricsA(screen.Get(), &metrics);
  return {static_cast<int>(extent.right - extent.left),
          static_cast<int>(extent.bottom - extent.top), static_cast<int>(metrics.tmHeight)};
}

}  // namespace qarvel::win32
