// A text label.
#pragma once

#include <memory>
#include <string>

#include "gui/control.h"

namespace qarvel {

/// Static text in the form's font. Takes no focus and no input.
class TLabel : public TControl {
 public:
  using TControl::TControl;
  std::unique_ptr<TControlPeer> MakePeer(TPeerMaker& maker) override {
    return maker.MakeLabel(*this);
  }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  /// When set, the label takes the size of its caption in the form's font,
  /// keeping its top-left corner, whenever it is realised (gets its peer), its
  /// caption changes or the realised form's font changes: the caption's
  /// extent as the backend draws it (TBackend::TextExtent), and at least one
  /// line high.
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool auto_size) { auto_size_ = auto_size; }

  void FormFontChanged() override { Fit(); }

  /// The control whose name for assistive tools is this label's caption
  /// (null: none). That is all it does: a click on the label or its caption
  /// gives that control no focus.
  TControl* NamedControl() const override { return named_; }
  void SetNamedControl(TControl* control) { named_ = control; }

 protected:
  void PeerAttached() override { Fit(); }

 private:
  // Sizes a realised auto-sized label to its caption.
  void Fit();

  std::string caption_;
  bool auto_size_ = true;
  TControl* named_ = nullptr;
};

}  // namespace qarvel
