// The base of the program's windows.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/control.h"
#include "gui/font.h"
#include "gui/object.h"
#include "gui/peer.h"

namespace qarvel {

/// An event for files dropped onto a form: the path of the first of them.
using TDropFileEvent = std::function<void(TObject* sender, const std::string& path)>;

/// A top-level window with a client area of a designed size, laid out in
/// absolute pixels designed at 96 dots per inch, where the form's font draws
/// text kDesignTextHeight pixels high (gui/density.h). The background is the system's
/// button-face colour; every control takes the form's font. The window has a
/// sizeable frame with system menu, minimise and maximise boxes, no size
/// limits and no scroll bars: controls keep their place relative to the
/// top-left corner, enlarging adds empty space and shrinking hides what falls
/// outside.
///
/// A form owns its controls and components and destroys them with itself.
class TForm : public TObject {
 public:
  explicit TForm(std::string name);
  ~TForm() override;

  const std::string& Name() const { return name_; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  int ClientWidth() const { return client_width_; }
  int ClientHeight() const { return client_height_; }
  void SetClientSize(int width, int height);
  const TFont& Font() const { return font_; }
  void SetFont(TFont font);

  /// Creates a control of kind T owned by this form, with `bounds`. The order
  /// of creation is the order of the form's children.
  template <class T>
  T* Create(std::string name, const TRect& bounds) {
    auto control = std::make_unique<T>(*this, std::move(name));
    T* raw = control.get();
    raw->SetBounds(bounds);
    controls_.push_back(std::move(control));
    return raw;
  }
  /// Creates a component of kind T (constructed from the form and its name)
  /// that has no place in the layout, owned by this form.
  template <class T>
  T* CreateComponent(std::string name) {
    auto component = std::make_unique<T>(*this, std::move(name));
    T* raw = component.get();
    components_.push_back(std::move(component));
    return raw;
  }

  /// The controls in the order of creation.
  std::vector<TControl*> Controls() const;
  /// The controls with a tab order, sorted by it: the Tab key's cycle (the
  /// backend skips those that are not TabStopNow()).
  std::vector<TControl*> TabCycle() const;
  /// The order in which a backend makes the controls' native counterparts:
  /// the Tab key's cycle first, in its order (native Tab keys follow the
  /// order in which windows were made), then the other controls in the order
  /// of creation; but a control that names another (NamedControl, a label)
  /// comes right before it, where screen readers look for a control's name.
  /// Such a control takes no focus, so the Tab key's cycle stays as it is.
  std::vector<TControl*> RealizationOrder() const;
  /// The control that takes the keyboard focus when the form is first shown:
  /// the first of the Tab key's cycle that is TabStopNow(); null for none.
  TControl* FirstTabStop() const;

  /// Scales the font height, the client size and every control's bounds by
  /// `multiplier` / `divisor`, rounding each value to the nearest pixel
  /// (ScaleLength).
  void ScaleBy(int multiplier, int divisor);
  /// The density rule: a text height other than kDesignTextHeight scales the
  /// form by `text_height` / kDesignTextHeight.
  void ScaleForTextHeight(int text_height);

  /// Shows the form in `state`. The first time, the form is scaled to the
  /// display's density (ScaleForTextHeight with TextHeightAt of the backend's
  /// DotsPerInch), the backend realises it, and the focus goes to its first
  /// tab stop (FirstTabStop). Returns at once.
  void Show(TWindowState state = TWindowState::kNormal);
  /// Shows the form minimised with the application to its taskbar button,
  /// without activating it (TApplication::Minimise): its window appears when
  /// the button restores the application.
  void ShowMinimised();
  /// Hides the form. For the application's main form this ends the message
  /// loop (TApplication::Terminate).
  void Close();
  bool Showing() const { return showing_; }

  /// Raised by Close() before the form is hidden.
  TNotifyEvent OnClose;
  /// Backend: the user minimised the window (its minimise button, its system
  /// menu). The main form minimises the whole application to its taskbar
  /// button (TApplication::Minimise) and returns true; for another form it
  /// returns false, and the system minimises its window as it does.
  bool UserMinimise();
  /// Backend: the window was deactivated while `focused` (one of its
  /// controls, or null) had the keyboard focus.
  void UserDeactivated(TControl* focused) { focused_ = focused; }
  /// The control that takes the focus when the window is activated: the one
  /// that had it when the window was last deactivated, if it can take it now
  /// (enabled, visible, a kind that takes the focus), else FirstTabStop().
  TControl* FocusOnActivation() const;

  /// Backend: the user closed the window (close button, system menu, the
  /// window manager's close command). Closes the form at once, without a
  /// question, as an event of the message loop; while an event handler is
  /// under way (TApplication::HandlerUnderWay: a run, the boxes it shows, a
  /// look at the queue during it), once that handler has ended.
  void UserClose();

  /// Raised when the user drops one or more files onto the window, anywhere
  /// on it, with the path of the first (a byte string, as the system names
  /// files). Nothing is raised for what is not a file, such as text or a web
  /// address, nor while a modal box or dialog is open. Set it before the form
  /// is first shown: the backend makes the window take dropped files then.
  TDropFileEvent OnDropFile;
  /// Whether the window takes a drop now: it has OnDropFile and no box or
  /// dialog is open (TApplication::ModalOpen). A backend that answers the
  /// dragging source before the drop asks this.
  bool TakesDrops() const;
  /// Backend: the user dropped files onto the window, the first at `path`.
  /// Unless TakesDrops(), ignored; otherwise raises OnDropFile as an event of
  /// the message loop.
  void UserDropFile(const std::string& path);

  /// Backend only: gives the form its peer (or takes it away with null). The
  /// form destroys its controls' peers before its own.
  void AttachPeer(std::unique_ptr<TFormPeer> peer);
  TFormPeer* Peer() const { return peer_.get(); }

 private:
  // Scales the form to the display's density, once, and has the backend
  // make its window.
  void Realize();
  void NotifyPeer(TChange change);

  std::string name_;
  std::string caption_;
  int client_width_ = 0;
  int client_height_ = 0;
  TFont font_;
  bool showing_ = false;
  bool density_applied_ = false;
  bool shown_once_ = false;
  TControl* focused_ = nullptr;
  // The destructor takes the controls' peers away first, then the form's.
  std::vector<std::unique_ptr<TControl>> controls_;
  std::vector<std::unique_ptr<TObject>> components_;
  std::unique_ptr<TFormPeer> peer_;
};

}  // namespace qarvel
