// What a key does: the one policy for every window of the class library. A
// backend reports each key stroke that reaches one of the program's windows,
// as the system gives it, and performs what this decides.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace qarvel {

/// The keys that the policy tells apart.
enum class TKey { kEnter, kEscape, kF4, kOther };

/// One stroke of a key: its press, a repeat that the system makes while it is
/// held down, or its release; or, from a backend that cannot tell a press
/// from a repeat, kDown: a repeat when the key is held down, else a press.
enum class TKeyStroke { kPress, kRepeat, kRelease, kDown };

/// A key stroke as a backend reports it.
struct TKeyEvent {
  int code = 0;  ///< The native key (one per physical key), to tell held keys apart.
  TKey key = TKey::kOther;
  TKeyStroke stroke = TKeyStroke::kPress;
  bool alt = false;  ///< Alt (or Meta) was held.
  /// When it was pressed, on the system's clock of input in milliseconds
  /// (TBackend::InputTime, wrapping as that clock does); nothing where the
  /// backend cannot tell.
  std::optional<std::uint32_t> time;
};

/// Where keys go: a form, one of the program's boxes (the message box, the
/// failure display), or the open dialog.
enum class TKeySurface { kForm, kBox, kDialog };

/// What the backend does with a key stroke.
enum class TKeyAction {
  kNative,       ///< Hands it on as the system would: typing, Tab, Space on a button.
  kPressButton,  ///< Presses a button: in a form the focused one, in a box its one button.
  kDrop,         ///< Nothing: no window sees it.
  /// Closes the form that was active when the box or dialog open now opened
  /// (TApplication::UserKey does it), and no window sees the key.
  kCloseEarlierForm,
};

/// The key policy:
/// - A key's repeats and its release reach only the window in which it was
///   pressed, and only while no box or dialog has opened or closed since: a
///   key pressed in a box (or in the dialog, or before a box opened, or in
///   another program) never reaches the window that is active afterwards.
/// - Enter's repeats press nothing, anywhere; a new press is needed.
/// - In a form, Enter (Return or the keypad's, without Alt) presses the
///   focused button when it is enabled, as a click does; elsewhere it goes
///   to the focused control. Esc does nothing: a form has no cancel button.
/// - In a box, Enter (without Alt) and Esc press its one button.
/// - In the open dialog, every other key is the dialog's own.
/// - An Alt+F4 pressed before the box or dialog open now opened (while the
///   handler that opens it held the thread) was meant for the form that was
///   active then, not for the box that has the focus when it is read: it
///   closes that form (as its close command does, so after the handler), and
///   the box stays for the user. Keys pressed once the box is open are the
///   box's.
class TKeyPolicy {
 public:
  /// Decides `event` arriving at `surface`; `on_enabled_button` says whether
  /// the control that takes it (in a form) is an enabled push button.
  TKeyAction Decide(const TKeyEvent& event, TKeySurface surface, bool on_enabled_button);
  /// A box or dialog opened or closed, at `now` on the clock of the keys'
  /// times (nothing: not known): the keys held now stay with the window they
  /// were pressed in.
  void SurfaceChanged(std::optional<std::uint32_t> now = std::nullopt) {
    ++surface_serial_;
    changed_at_ = now;
  }
  /// The system says that exactly these keys are down now (when one of the
  /// program's windows gets the focus): a key held that is not among them was
  /// released meanwhile elsewhere, and one among them that was not held was
  /// pressed elsewhere, so that its repeats and release are dropped.
  void KeysDown(const std::vector<int>& codes);

 private:
  // The keys held down, each with the serial of the surface it was pressed
  // on (kElsewhere: pressed where none of the program's windows saw it).
  static constexpr int kElsewhere = -1;
  std::map<int, int> held_;
  int surface_serial_ = 0;
  std::optional<std::uint32_t> changed_at_;
};

}  // namespace qarvel
