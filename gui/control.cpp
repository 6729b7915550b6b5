/*
 * Each setter stores its new value and tells the peer, and does nothing when the value is
 * unchanged. SetBounds runs BoundsChanged before the peer hears of the change. ScaleBy scales the
 * bounds through SetBounds, then lets a subclass react with the bounds from before.
 */
#include "gui/control.h"

#include "gui/density.h"

namespace qarvel {

TControl::TControl(TForm& owner, std::string name) : owner_(owner), name_(std::move(name)) {}

TControl::~TControl() = default;

void TControl::SetBounds(const TRect& bounds) {
  if (bounds == bounds_) return;
  bounds_ = bounds;
  BoundsChanged();
  NotifyPeer(TChange::kBounds);
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  NotifyPeer(TChange::kEnabled);
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  NotifyPeer(TChange::kVisible);
}

void TControl::SetCursor(TCursor cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  NotifyPeer(TChange::kCursor);
}

bool TControl::TabStopNow() const { return CanFocus() && tab_order_ >= 0 && enabled_ && visible_; }

void TControl::ScaleBy(int multiplier, int divisor) {
  const TRect before = bounds_;
  SetBounds(ScaleEdges(bounds_, multiplier, divisor));
  // Scaled runs after SetBounds, so an override sees the new bounds and receives the old ones as
  // `before`.
  Scaled(before, multiplier, divisor);
}

void TControl::AttachPeer(std::unique_ptr<TControlPeer> peer) {
  peer_ = std::move(peer);
  // Taking the peer away with null does not call PeerAttached.
  if (peer_) PeerAttached();
}

void TControl::NotifyPeer(TChange change) {
  if (peer_) peer_->Changed(change);
}

}  // namespace qarvel
