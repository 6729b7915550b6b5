// The fonts of the Win32 backend and the display's density: the fonts made
// for the class library's fonts, the system's message and caption fonts, the
// density, and the extent of a text as a label draws it.
#include <windows.h>

#include <string_view>

#include "base/wide_text.h"
#include "gui/backend.h"
#include "gui/win32/gdi.h"
#include "gui/win32/internal.h"

namespace qarvel::win32 {

namespace {

// The system's fonts, from its non-client metrics.
bool SystemLogFont(TSystemFont kind, LOGFONTW& font) {
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof metrics;
  if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return false;
  switch (kind) {
    case TSystemFont::kMessage:
      font = metrics.lfMessageFont;
      return true;
    case TSystemFont::kCaption:
      font = metrics.lfCaptionFont;
      return true;
    case TSystemFont::kNone:
      break;
  }
  return false;
}

}  // namespace

int DotsPerInch() {
  const TWindowDc screen(nullptr);
  return ::GetDeviceCaps(screen.Get(), LOGPIXELSY);
}

TOwnedFont MakeFont(const TFont& font) {
  LOGFONTW system = {};
  if (font.system != TSystemFont::kNone && SystemLogFont(font.system, system)) {
    if (HFONT made = ::CreateFontIndirectW(&system)) return TOwnedFont(made);
  }
  return TOwnedFont(::CreateFontW(font.height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE,
                                  FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                  WideFromUtf8(font.name).c_str()));
}

std::optional<TFont> SystemFont(TSystemFont kind) {
  LOGFONTW system = {};
  if (!SystemLogFont(kind, system)) return std::nullopt;
  return TFont{Utf8FromWide(system.lfFaceName), static_cast<int>(system.lfHeight),
               system.lfWeight >= FW_BOLD, kind};
}

TTextExtent TextExtent(const TFont& font, std::string_view text) {
  const TOwnedFont handle = MakeFont(font);
  const TWindowDc screen(nullptr);
  const TSelection selection(screen.Get(), handle.Get());
  // Measured as the label and the boxes draw it: DrawTextW on the UTF-16.
  const std::wstring wide = WideFromUtf8(text);
  RECT extent = {0, 0, 0, 0};
  ::DrawTextW(screen.Get(), wide.data(), static_cast<int>(wide.size()), &extent,
              DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
  TEXTMETRICW metrics = {};
  ::GetTextMetricsW(screen.Get(), &metrics);
  return {static_cast<int>(extent.right - extent.left),
          static_cast<int>(extent.bottom - extent.top), static_cast<int>(metrics.tmHeight)};
}

}  // namespace qarvel::win32
