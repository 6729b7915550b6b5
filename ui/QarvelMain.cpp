#include "ui/QarvelMain.h"

#include <string>

#include "base/interruption.h"
#include "gui/dialogs.h"
#include "split/feed_files.h"
#include "split/run_findings.h"
#include "split/splitting_run.h"
#include "ui/progress_scale.h"
#include "ui/qarvel_main_picture.h"
#include "ui/run_message.h"

namespace qarvel {

TFormQarvel* FormQarvel = nullptr;

namespace {

// The run's outputs wired to the window.
class FormRunReceiver : public RunReceiver {
 public:
  explicit FormRunReceiver(TProgressBar& bar) : bar_(bar) {}

  void ProgressMaximum(std::int64_t maximum) override {
    scale_ = TProgressScale(maximum);
    bar_.SetMax(scale_.ToBar(maximum));
  }
  void ProgressPosition(std::int64_t position) override {
    bar_.SetPosition(scale_.ToBar(position));
  }
  // The bar shows the latest position; those before it in one stretch would
  // all be drawn before the user could see any of them.
  void ProgressPositions(std::int64_t, std::int64_t last) override { ProgressPosition(last); }
  bool StopRequested() override { return Interruption() != 0; }
  // Part files still being written: the window goes on looking at its queue.
  void Waiting() override { Application().BusyStep(); }

 private:
  TProgressBar& bar_;
  TProgressScale scale_;
};

}  // namespace

TFormQarvel::TFormQarvel() : TForm("FormQarvel") {
  SetCaption("拆分xml for Mossbay");
  SetClientSize(489, 133);
  SetFont({"Tahoma", -11});

  Label1 = Create<TLabel>("Label1", {24, 16, 112, 13});
  Label1->SetCaption("选择要拆分的xml文件");

  Image1 = Create<TImage>("Image1", {360, 6, 121, 34});
  Image1->SetCursor(TCursor::kHandPoint);
  Image1->Picture().ReadData(Image1PictureData());
  Image1->OnClick = [this](TObject* sender) { Image1Click(sender); };

  ButtonOpen = Create<TButton>("ButtonOpen", {406, 46, 75, 25});
  ButtonOpen->SetCaption("浏览");
  ButtonOpen->SetTabOrder(0);
  ButtonOpen->OnClick = [this](TObject* sender) { ButtonOpenClick(sender); };

  ButtonGO = Create<TButton>("ButtonGO", {406, 88, 75, 25});
  ButtonGO->SetCaption("开始");
  ButtonGO->SetEnabled(false);
  ButtonGO->SetTabOrder(1);
  ButtonGO->OnClick = [this](TObject* sender) { ButtonGOClick(sender); };

  pbWork = Create<TProgressBar>("pbWork", {24, 98, 353, 9});
  pbWork->SetRange(0, 100);
  pbWork->SetPosition(0);
  pbWork->SetTabOrder(2);

  EditOpenFile = Create<TEdit>("EditOpenFile", {24, 50, 353, 21});
  EditOpenFile->SetTabOrder(3);
  EditOpenFile->OnChange = [this](TObject* sender) { EditOpenFileChange(sender); };
  // The prompt is the edit's name for screen readers; it is not otherwise
  // tied to the edit.
  Label1->SetNamedControl(EditOpenFile);

  OpenDialogQarvel = CreateComponent<TOpenDialog>("OpenDialogQarvel");
  OpenDialogQarvel->SetFilter("原xml文件", "*.xml");
  OpenDialogQarvel->SetDefaultExt("xml");

  OnDropFile = [this](TObject* sender, const std::string& path) { FormDropFile(sender, path); };
}

void TFormQarvel::Image1Click(TObject*) { ShellOpen(kHomePageAddress); }

void TFormQarvel::ButtonGOClick(TObject*) {
  const std::string source_path = EditOpenFile->Text();
  const RunSettings settings;
  FormRunReceiver receiver(*pbWork);
  RunResult result;
  {
    // The run holds the thread: the window shows the wait cursor meanwhile.
    const TApplication::TBusy busy(Application());
    // A request to stop during the run (a signal) lets the part file being
    // written finish and starts no other; the program then ends as the
    // request would have ended it. Outside a run requests act as always.
    const InterruptionWatch watch;
    try {
      result = feed_files_ ? RunSplitting(source_path, receiver, *feed_files_, settings)
                           : RunSplitting(source_path, receiver, settings);
    } catch (...) {
      if (const int number = Interruption()) EndAsInterrupted(number);
      throw;
    }
  }
  if (const int number = Interruption()) EndAsInterrupted(number);
  // The run has let go of its lines and of the source: the message with what
  // the run has to tell, then, once the user has closed it, the folder.
  const std::vector<RunFinding> findings = RunFindings(source_path, result, settings);
  ShowMessage(RunMessageText(OutcomeMessage(result.outcome), findings, settings.CodePageOfPaths(),
                             settings.PathRulesOfPaths()));
  if (result.outcome == RunOutcome::Completed) ShellOpen(result.folder);
}

void TFormQarvel::EditOpenFileChange(TObject*) {
  if (!EditOpenFile->Text().empty()) ButtonGO->SetEnabled(true);
}

void TFormQarvel::ButtonOpenClick(TObject*) {
  if (!OpenDialogQarvel->Execute()) return;
  EditOpenFile->SetText(OpenDialogQarvel->FileName());
}

void TFormQarvel::FormDropFile(TObject*, const std::string& path) { EditOpenFile->SetText(path); }

}  // namespace qarvel
