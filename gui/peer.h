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

#include <memory>

namespace qarvel {

/// What part of a control's or form's state changed.
enum class TChange {
  kBounds,  ///< Left, top, width or height (for a form: its client size).
  kText,    ///< A caption or an edit's text.
  kEnabled,
  kVisible,
  kFont,
  kCursor,
  kPicture,    ///< A picture control's picture.
  kProgress,   ///< What a progress bar draws (its filled width). Must be painted
               ///< at once, before Changed() returns, without dispatching input.
  kSelectAll,  ///< An edit's whole text is to be selected now.
};

/// The native counterpart of one control or form. Owned by its control.
class TControlPeer {
 public:
  virtual ~TControlPeer() = default;
  virtual void Changed(TChange change) = 0;
};

class TButton;
class TControl;
class TEdit;
class TImage;
class TLabel;
class TProgressBar;

/// A backend's maker of native counterparts, one call per kind of control:
/// a control asks for its own kind (TControl::MakePeer), so the backend
/// never has to find out which kind it was given. Each call makes the native
/// window or widget with the control's current state and returns its peer.
class TPeerMaker {
 public:
  virtual ~TPeerMaker() = default;
  virtual std::unique_ptr<TControlPeer> MakeLabel(TLabel& label) = 0;
  virtual std::unique_ptr<TControlPeer> MakeButton(TButton& button) = 0;
  virtual std::unique_ptr<TControlPeer> MakeEdit(TEdit& edit) = 0;
  virtual std::unique_ptr<TControlPeer> MakeProgressBar(TProgressBar& bar) = 0;
  virtual std::unique_ptr<TControlPeer> MakeImage(TImage& image) = 0;
  /// A control of no kind above: an empty area.
  virtual std::unique_ptr<TControlPeer> MakePlain(TControl& control) = 0;
};

/// How a form's window is shown.
enum class TWindowState {
  kNormal,     ///< restored to its own size
  kMaximised,  ///< maximised
  kAsItWas,    ///< as it was before it was hidden (maximised or not)
};

/// The native counterpart of a form: a top-level window.
class TFormPeer : public TControlPeer {
 public:
  /// Shows the window in `state`.
  virtual void Show(TWindowState state) = 0;
  /// Hides the window; it may be shown again.
  virtual void Hide() = 0;
  /// Puts the keyboard focus on `control`, one of the form's, in the window.
  virtual void Focus(TControl& control) = 0;
};

}  // namespace qarvel
