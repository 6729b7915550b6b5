#include "app/start_sequence.h"

#include <cstdio>
#include <exception>
#include <functional>

#include "app/main_icon.h"
#include "app/start_arguments.h"
#include "app/start_options.h"
#include "app/startup_failure.h"
#include "base/code_page.h"
#include "base/text_rules.h"
#include "gui/application.h"
#include "gui/dialogs.h"
#include "gui/icon.h"
#include "gui/jpeg_image.h"
#include "split/part_file_name.h"
#include "ui/QarvelMain.h"

namespace qarvel {

namespace {

// What RunQarvel was given, for its steps.
const StartArguments* start_arguments = nullptr;
FeedFiles* start_files = nullptr;

// The class library starts and takes the icon; it knows JPEG pictures before
// the main window reads its logo, which is one.
void StartLibrary() {
  TApplication& application = Application();
  application.Initialize();
  application.SetIcon(TIcon::FromIcoBytes(MainIconData()));
  RegisterJpegImage();
  // A failure's text holds paths and the system's words, in the code page
  // that the program holds paths in.
  const CodePage& code_page = PathCodePage();
  application.FailureText = [&code_page](std::string_view text) {
    return WithFullStop(text, code_page);
  };
}

void SetTitle() { Application().SetTitle("Zinnow"); }

// The first form created becomes the main window.
void CreateMainWindow() {
  Application().CreateForm(FormQarvel);
  if (start_files != nullptr) FormQarvel->SetFeedFiles(*start_files);
}

// The path given goes in as typed text does: the edit raises its change
// event, which enables the start button.
void OpenGivenPath() {
  if (start_arguments->path) FormQarvel->EditOpenFile->SetText(*start_arguments->path);
}

void Print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

int RunQarvel(const std::vector<std::string>& arguments, FeedFiles* files) {
  const StartArguments start = ReadStartArguments(arguments, TakesOptions());
  if (start.unknown_option && !start.help && !start.version) {
    const std::string text = UsageErrorText(*start.unknown_option);
    std::fwrite(text.data(), 1, text.size(), stderr);
    return 2;
  }
  if (start.help || start.version) {
    Print(start.help ? HelpText() : VersionText());
    return 0;
  }
  start_arguments = &start;
  start_files = files;
  // Each step ends before the next begins; a failure in any of them is
  // reported with the place of the step that raised it.
  using Step = void (*)();
  const Step steps[] = {StartLibrary, SetTitle, CreateMainWindow, OpenGivenPath};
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
  // The loop runs until the main window is closed; then the forms go. With
  // more than one path, the box says which one the edit holds once the window
  // is there.
  std::function<void()> first;
  if (start.paths > 1) first = [paths = start.paths] { ShowMessage(OneFileAtATimeText(paths)); };
  Application().Run(first);
  Application().DestroyForms();
  return 0;
}

}  // namespace qarvel
