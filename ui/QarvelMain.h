// The main window: the path edit, the browse and start buttons, the progress
// bar that a splitting run drives, and the service's logo.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "gui/button.h"
#include "gui/edit.h"
#include "gui/form.h"
#include "gui/image.h"
#include "gui/label.h"
#include "gui/open_dialog.h"
#include "gui/progress_bar.h"
#include "split/run_findings.h"

namespace qarvel {

class FeedFiles;

/// The service's home page, opened by a click on the logo.
inline constexpr std::string_view kHomePageAddress = "https://www.mossbay.example/";

/// The program's one window. Its controls are created in this order, which is
/// also their order among the form's children: Label1, Image1, ButtonOpen,
/// ButtonGO, pbWork, EditOpenFile. The form owns them and the open dialog.
class TFormQarvel : public TForm {
 public:
  TButton* ButtonOpen;
  TButton* ButtonGO;
  TProgressBar* pbWork;
  TOpenDialog* OpenDialogQarvel;
  TLabel* Label1;
  TEdit* EditOpenFile;
  TImage* Image1;

  /// Opens the home page with the shell; nothing else.
  void Image1Click(TObject* Sender);
  /// Runs one splitting run on the edit's text, verbatim: the maximum and the
  /// positions go to pbWork, the message to the message box (with what the
  /// run has to tell below it, RunMessageText), the folder to the shell.
  /// While the run works the window shows the wait cursor
  /// (TApplication::TBusy), not while the box is open. Nothing is reset
  /// before or after; a failure ends the handler where it stands and passes
  /// on unchanged.
  void ButtonGOClick(TObject* Sender);
  /// Enables ButtonGO when the edit's text is not empty; never disables it.
  void EditOpenFileChange(TObject* Sender);
  /// Shows OpenDialogQarvel; a choice replaces the edit's text (raising its
  /// change event only when the text differs); a cancel changes nothing.
  void ButtonOpenClick(TObject* Sender);
  /// A file dropped onto the window: its path replaces the edit's text as a
  /// choice in OpenDialogQarvel does (raising the change event only when the
  /// text differs). Starts no run.
  void FormDropFile(TObject* Sender, const std::string& path);

  TFormQarvel();

  /// The file operations that runs use: the system's unless a test gives
  /// others (which must outlive the form).
  void SetFeedFiles(FeedFiles& files) { feed_files_ = &files; }

 private:
  FeedFiles* feed_files_ = nullptr;
};

/// The main window, once the application has created it.
extern TFormQarvel* FormQarvel;

}  // namespace qarvel
