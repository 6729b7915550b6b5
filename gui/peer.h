// The seam between the portable controls and a platform backend.
//
// Every control keeps its whole state (bounds, text, enabled, range,
// position, ...) in portable code. A backend gives a shown form and its
// controls native counterparts, the peers, and mirrors that state: when the
// state changes, the control calls its peer's Changed() with what changed, and
// the peer reads the new state back from the control. A control without a
// peer (a form never shown, as in display-free tests) only keeps its state.
// Input flows the other way: the backend calls the controls' User*() entry
// points, which update the state and raise the events.
#pragma once

namespace qarvel {

/// What part of a control's or form's state changed.
enum class TChange {
  kBounds,  ///< Left, top, width or height (for a form: its client size).
  kText,    ///< A caption or an edit's text.
  kEnabled,
  kVisible,
  kFont,
  kCursor,
  kPicture,   ///< A picture control's picture.
  kProgress,  ///< What a progress bar draws (its filled width). Must be painted
              ///< at once, before Changed() returns, without dispatching input.
};

/// The native counterpart of one control or form. Owned by its control.
class TControlPeer {
 public:
  virtual ~TControlPeer() = default;
  virtual void Changed(TChange change) = 0;
};

/// The native counterpart of a form: a top-level window.
class TFormPeer : public TControlPeer {
 public:
  /// Shows the window in its normal state and, the first time, puts the
  /// keyboard focus on the first control of the form's tab order.
  virtual void Show() = 0;
  /// Hides the window; it may be shown again.
  virtual void Hide() = 0;
};

}  // namespace qarvel
