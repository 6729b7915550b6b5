// GDI objects and device contexts that give themselves back: a font or other
// object deleted, a device context released, a selection undone, each when
// its owner goes out of scope.
#pragma once

#include <windows.h>

#include <utility>

namespace qarvel::win32 {

/// Owns a GDI object (a font, brush, bitmap, ...) and deletes it with itself.
/// Deleting a stock object is harmless, so one may be owned too.
template <class Handle>
class TGdiObject {
 public:
  TGdiObject() = default;
  explicit TGdiObject(Handle handle) : handle_(handle) {}
  ~TGdiObject() {
    if (handle_ != nullptr) ::DeleteObject(handle_);
  }
  TGdiObject(TGdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  TGdiObject& operator=(TGdiObject&& other) noexcept {
    TGdiObject gone(std::move(*this));
    handle_ = std::exchange(other.handle_, nullptr);
    return *this;
  }

  Handle Get() const { return handle_; }

 private:
  Handle handle_ = nullptr;
};
using TOwnedFont = TGdiObject<HFONT>;

/// The device context of `window` (null: the screen) while it lives.
class TWindowDc {
 public:
  explicit TWindowDc(HWND window) : window_(window), dc_(::GetDC(window)) {}
  ~TWindowDc() {
    if (dc_ != nullptr) ::ReleaseDC(window_, dc_);
  }
  TWindowDc(const TWindowDc&) = delete;
  TWindowDc& operator=(const TWindowDc&) = delete;

  HDC Get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

/// `object` selected into `dc` while it lives; the object selected before
/// comes back afterwards.
class TSelection {
 public:
  TSelection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {}
  ~TSelection() {
    if (previous_ != nullptr) ::SelectObject(dc_, previous_);
  }
  TSelection(const TSelection&) = delete;
  TSelection& operator=(const TSelection&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace qarvel::win32
