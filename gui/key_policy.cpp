#include "gui/key_policy.h"

namespace qarvel {

namespace {

TKeyAction DecideOwn(const TKeyEvent& event, TKeySurface surface, bool on_enabled_button) {
  if (event.key == TKey::kEnter && event.stroke == TKeyStroke::kRepeat) return TKeyAction::kDrop;
  const bool pressed = event.stroke == TKeyStroke::kPress;
  switch (surface) {
    case TKeySurface::kForm:
      if (event.key == TKey::kEscape) return TKeyAction::kDrop;
      if (event.key == TKey::kEnter && pressed && !event.alt && on_enabled_button) {
        return TKeyAction::kPressButton;
      }
      return TKeyAction::kNative;
    case TKeySurface::kBox:
      if (pressed && (event.key == TKey::kEscape || (event.key == TKey::kEnter && !event.alt))) {
        return TKeyAction::kPressButton;
      }
      return TKeyAction::kNative;
    case TKeySurface::kDialog:
      return TKeyAction::kNative;
  }
  return TKeyAction::kNative;
}

}  // namespace

TKeyAction TKeyPolicy::Decide(const TKeyEvent& event, TKeySurface surface, bool on_enabled_button) {
  if (event.stroke == TKeyStroke::kPress) {
    held_[event.code] = surface_serial_;
  } else {
    const auto held = held_.find(event.code);
    const bool own = held != held_.end() && held->second == surface_serial_;
    if (event.stroke == TKeyStroke::kRelease && held != held_.end()) held_.erase(held);
    if (!own) return TKeyAction::kDrop;
  }
  return DecideOwn(event, surface, on_enabled_button);
}

}  // namespace qarvel
