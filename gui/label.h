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
  /// When set, the backend sizes the label to its caption in the form's font
  /// (keeping its top-left corner) whenever it is realised or its text changes.
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool auto_size) { auto_size_ = auto_size; }

 private:
  std::string caption_;
  bool auto_size_ = true;
};

}  // namespace qarvel
