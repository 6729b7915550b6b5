#include "gui/dialogs.h"

#include "gui/application.h"
#include "gui/backend.h"

namespace qarvel {

void ShowMessage(std::string_view text) { Backend().MessageBox(Application().Title(), text); }

void ShellOpen(std::string_view target) { Backend().ShellOpen(target); }

}  // namespace qarvel
