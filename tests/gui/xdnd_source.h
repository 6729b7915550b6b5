// A drag-and-drop source of the tests' own: it drags data onto a window by
// the XDND protocol (version 5), as a file manager drags files.
#pragma once

#include <string>

struct _XDisplay;

namespace qarvel::testing {

/// What the target answered.
struct DropOutcome {
  bool answered = false;   ///< XdndStatus came.
  bool accepted = false;   ///< XdndStatus: the target would take the drop.
  bool requested = false;  ///< It asked for the data.
  bool finished = false;   ///< XdndFinished came.
};

/// One connection to the test's X server, owning the XDND selection while it
/// drags.
class XdndSource {
 public:
  explicit XdndSource(const std::string& display);
  ~XdndSource();
  XdndSource(const XdndSource&) = delete;
  XdndSource& operator=(const XdndSource&) = delete;
  bool Connected() const { return display_ != nullptr; }

  /// Drags `data` of the type `type` (such as "text/uri-list" or
  /// "UTF8_STRING") over `window` to the point (x, y) of it and drops it
  /// there. Waits at most a few seconds for each answer.
  DropOutcome Drop(unsigned long window, int x, int y, const std::string& type,
                   const std::string& data);

 private:
  ::_XDisplay* display_ = nullptr;
  unsigned long source_ = 0;
};

}  // namespace qarvel::testing
