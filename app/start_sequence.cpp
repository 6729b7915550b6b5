#include "app/start_sequence.h"

#include <exception>

#include "app/main_icon.h"
#include "app/startup_failure.h"
#include "gui/application.h"
#include "gui/icon.h"
#include "gui/jpeg_image.h"
#include "base/code_page.h"
#include "base/text_rules.h"
#include "ui/QarvelMain.h"

namespace qarvel {

namespace {

// Step 1: the class library starts, takes the icon, and knows JPEG pictures
// before any window definition is read.
void StartLibrary() {
  TApplication& application = Application();
  application.Initialize();
  application.SetIcon(TIcon::FromIcoBytes(MainIconData()));
  RegisterJpegImage();
  const CodePage& code_page = SystemCodePage();
  application.FailureText = [&code_page](std::string_view text) {
    return WithFullStop(text, code_page);
  };
}

// Step 2.
void SetTitle() { Application().SetTitle("Zinnow"); }

// Step 3: the first form created becomes the main window.
void CreateMainWindow() { Application().CreateForm(FormQarvel); }

}  // namespace

int RunQarvel() {
  using Step = void (*)();
  const Step steps[] = {StartLibrary, SetTitle, CreateMainWindow};
  Step running = nullptr;
  try {
    for (Step step : steps) {
      running = step;
      step();
    }
  } catch (...) {
    const std::string report =
        StartupFailureReport(std::current_exception(), reinterpret_cast<const void*>(running));
    return Application().ReportStartupFailure(report);
  }
  // Step 4: the loop, until the main window is closed; step 5: the forms go.
  Application().Run();
  Application().DestroyForms();
  return 0;
}

}  // namespace qarvel
