/*
 * Decide turns kDown into a repeat or a press, depending on whether the key is already held. It
 * records each press under the current surface serial, and it lets a repeat or release through
 * only when that key was pressed under the same serial. SurfaceChanged bumps the serial, which
 * strands the keys held across a box opening or closing. DecideOwn then maps the stroke that
 * remains for each surface. KeysDown brings the held map into line with the system's list.
 */
#include "gui/key_policy.h"

namespace qarvel {

namespace {

TKeyAction DecideOwn(const TKeyEvent& event, TKeySurface surface, bool on_enabled_button) {
  // This comes before the switch, so not even the dialog gets Enter's repeats.
  if (event.key == TKey::kEnter && event.stroke == TKeyStroke::kRepeat) return TKeyAction::kDrop;
  const bool pressed = event.stroke == TKeyStroke::kPress;
  switch (surface) {
    case TKeySurface::kForm:
      if (event.key == TKey::kEscape) return TKeyAction::kDrop;
      // Only a press counts here; Enter's release falls through to kNative.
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

TKeyAction TKeyPolicy::Decide(const TKeyEvent& received, TKeySurface surface,
                              bool on_enabled_button) {
  TKeyEvent event = received;
  if (event.stroke == TKeyStroke::kDown)
    event.stroke = held_.contains(event.code) ? TKeyStroke::kRepeat : TKeyStroke::kPress;
  if (event.stroke == TKeyStroke::kPress) {
    held_[event.code] = surface_serial_;
    // The times are subtracted as unsigned and the result read as signed, which survives wrapping.
    // With a press at 0xFFFFFFF0 and a change at 5 the result is -21, so the press came earlier.
    // The reverse gives +21, and equal times give 0, which is not earlier. The press is already
    // recorded as held.
    if (surface != TKeySurface::kForm && event.key == TKey::kF4 && event.alt && event.time &&
        changed_at_ && static_cast<std::int32_t>(*event.time - *changed_at_) < 0) {
      return TKeyAction::kCloseEarlierForm;
    }
  } else {
    const auto held = held_.find(event.code);
    const bool own = held != held_.end() && held->second == surface_serial_;
    // The key is forgotten on release even when it is not its own, so a later press starts afresh.
    if (event.stroke == TKeyStroke::kRelease && held != held_.end()) held_.erase(held);
    // Not own means either that no press was seen or that the press came under an earlier serial.
    if (!own) return TKeyAction::kDrop;
  }
  return DecideOwn(event, surface, on_enabled_button);
}

void TKeyPolicy::KeysDown(const std::vector<int>& codes) {
  // Keys that are known keep their serial. New ones get kElsewhere (-1), which no serial from 0
  // upward matches. Keys absent from `codes` vanish with the swap.
  std::map<int, int> held;
  for (const int code : codes) {
    const auto known = held_.find(code);
    held[code] = known != held_.end() ? known->second : kElsewhere;
  }
  held_.swap(held);
}

}  // namespace qarvel
