// The base of the controls placed on a form.
#pragma once

#include <memory>
#include <string>

#include "gui/object.h"
#include "gui/peer.h"
#include "gui/rect.h"

namespace qarvel {

class TForm;

/// The mouse pointer shown over a control.
enum class TCursor { kDefault, kHandPoint };

/// A control: a named child of one form, at a fixed place relative to the
/// form's top-left corner. Created and owned by its form (TForm::Create).
class TControl : public TObject {
 public:
  TControl(TForm& owner, std::string name);
  ~TControl() override;

  TForm& Owner() const { return owner_; }
  const std::string& Name() const { return name_; }

  const TRect& Bounds() const { return bounds_; }
  void SetBounds(const TRect& bounds);
  int Left() const { return bounds_.left; }
  int Top() const { return bounds_.top; }
  int Width() const { return bounds_.width; }
  int Height() const { return bounds_.height; }

  /// A disabled control takes no input and is drawn greyed.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor);

  /// Place in the form's Tab-key cycle; -1 means none (the default).
  int TabOrder() const { return tab_order_; }
  void SetTabOrder(int tab_order) { tab_order_ = tab_order; }
  /// Whether this kind of control ever takes the keyboard focus.
  virtual bool CanFocus() const { return false; }
  /// Whether the Tab key can move the focus here now: CanFocus(), a tab order,
  /// enabled and visible.
  bool TabStopNow() const;

  /// The control that this one names for assistive tools (a label before an
  /// edit), or null: screen readers take a control's name from the text just
  /// before it among the form's native windows (TForm::RealizationOrder).
  virtual TControl* NamedControl() const { return nullptr; }

  /// Scales the bounds by `multiplier` / `divisor`, each edge where it
  /// stands (ScaleEdges; TForm::ScaleBy).
  void ScaleBy(int multiplier, int divisor);

  /// Backend only: the native counterpart of this kind of control, from
  /// `maker`.
  virtual std::unique_ptr<TControlPeer> MakePeer(TPeerMaker& maker) {
    return maker.MakePlain(*this);
  }
  /// Backend only: gives the control its peer (or takes it away with null).
  void AttachPeer(std::unique_ptr<TControlPeer> peer);
  TControlPeer* Peer() const { return peer_.get(); }

  /// Called by the owner form, once it has a peer, after its font changed.
  virtual void FormFontChanged() {}

 protected:
  /// Tells the peer, if any, that `change` happened.
  void NotifyPeer(TChange change);
  /// Called after the bounds changed, before the peer is told.
  virtual void BoundsChanged() {}
  /// Called after a peer was attached.
  virtual void PeerAttached() {}
  /// Called by ScaleBy after the bounds were scaled, with those before.
  virtual void Scaled(const TRect& /*before*/, int /*multiplier*/, int /*divisor*/) {}

 private:
  TForm& owner_;
  std::string name_;
  TRect bounds_;
  bool enabled_ = true;
  bool visible_ = true;
  TCursor cursor_ = TCursor::kDefault;
  int tab_order_ = -1;
  std::unique_ptr<TControlPeer> peer_;
};

}  // namespace qarvel
