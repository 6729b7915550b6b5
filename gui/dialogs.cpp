/*
 * ShowMessage lays out the box and holds the application modal for the box's key surface while the
 * backend shows it. ShellOpen passes the target straight to the backend.
 */
#include "gui/dialogs.h"

#include "gui/application.h"
#include "gui/backend.h"
#include "gui/box.h"

namespace qarvel {

void ShowMessage(std::string_view text) {
  const TBox box = MakeBox(Application().Title(), text, TBoxIcon::kNone, kMessageBoxCaption);
  const TApplication::TModal modal(Application(), TKeySurface::kBox);
  Backend().MessageBox(box);
}

void ShellOpen(std::string_view target) { Backend().ShellOpen(target); }

}  // namespace qarvel
