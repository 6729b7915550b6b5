/*
 * Runs the process's application object. It owns the forms, shows the main form and hands control
 * to the backend's message loop. Every event handler goes through HandleEvent, which counts
 * nesting, turns an escaping exception into an error box, and afterwards closes forms whose close
 * was asked for meanwhile. TBusy and TModal keep a scoped count and a stack that drive the wait
 * cursor and which key surface applies. Application() returns the installed replacement if there
 * is one, else a function-local static.
 */
#include "gui/application.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "base/text_rules.h"
#include "gui/backend.h"
#include "gui/box.h"
#include "gui/button.h"
#include "gui/form.h"

namespace qarvel {

namespace {
// Set only by TScopedApplication, which restores the previous value on destruction, so scopes
// nest.
TApplication* installed = nullptr;
}  // namespace

TApplication::TApplication()
    : FailureText([](std::string_view text) { return WithFullStop(text, CodePage()); }),
      queue_look_([this] { LookAtQueue(); }) {}

TApplication::~TApplication() = default;

void TApplication::Initialize() { Backend().Start(); }

void TApplication::SetTitle(std::string title) {
  title_ = std::move(title);
  Backend().SetApplicationTitle(title_);
}

void TApplication::SetIcon(TIcon icon) {
  icon_ = std::move(icon);
  Backend().SetApplicationIcon(icon_);
}

void TApplication::AddForm(std::unique_ptr<TForm> form) { forms_.push_back(std::move(form)); }

void TApplication::Run(const std::function<void()>& first) {
  terminated_ = false;
  TForm* main = MainForm();
  // With no form created, Run returns at once and no loop starts.
  if (main == nullptr) return;
  switch (Backend().StartupShow()) {
    case TStartupShow::kMaximised:
      main->Show(TWindowState::kMaximised);
      break;
    case TStartupShow::kMinimisedInactive:
      main->ShowMinimised();
      break;
    case TStartupShow::kNormal:
    // A plain minimised request still shows the form normally; only the inactive one minimises it.
    case TStartupShow::kMinimised:
      main->Show();
      break;
  }
  if (first) HandleEvent(first);
  // If `first` called Terminate, the loop is never entered.
  if (!terminated_) Backend().RunLoop(*this);
}

void TApplication::Minimise(bool activate_another) {
  for (const auto& form : forms_) {
    // Skipping forms that are already recorded keeps repeated Minimise calls from listing a form
    // twice.
    if (!form->Showing() || form->Peer() == nullptr) continue;
    if (std::find(minimised_.begin(), minimised_.end(), form.get()) != minimised_.end()) continue;
    form->Peer()->Hide();
    minimised_.push_back(form.get());
  }
  Backend().MinimiseApplication(activate_another);
}

void TApplication::UserRestore() {
  std::vector<TForm*> forms;
  // The swap leaves minimised_ empty before any form is shown again.
  forms.swap(minimised_);
  for (TForm* form : forms) {
    if (form->Showing()) form->Show(TWindowState::kAsItWas);
  }
}

void TApplication::DestroyForms() {
  // Popping from the back destroys the newest form first, so MainForm stays the first form until
  // last.
  minimised_.clear();
  while (!forms_.empty()) forms_.pop_back();
}

void TApplication::SetBusyClock(TQueueLook::Clock now) {
  // Replaces the whole TQueueLook, dropping whatever the old one had counted along with its clock.
  queue_look_ = TQueueLook([this] { LookAtQueue(); }, std::move(now));
}

void TApplication::LookAtQueue() {
  {
    looking_ = true;
    // The guard resets looking_ in its destructor, so it is false again even when the backend's
    // look throws.
    struct EndLook {
      bool& looking;
      ~EndLook() { looking = false; }
    } end_look{looking_};
    Backend().LookAtQueue();
  }
  // Closes asked for during the look run only now, since CloseRequestedForms waits while
  // HandlerUnderWay is true.
  CloseRequestedForms();
}

void TApplication::HandleEvent(const std::function<void()>& handler) {
  // During a queue look the handler is dropped, not deferred.
  if (looking_) return;
  {
    ++handler_depth_;
    // The depth drops in a destructor, so it is down again before CloseRequestedForms checks it,
    // even if ShowFailure throws.
    struct EndHandler {
      int& depth;
      ~EndHandler() { --depth; }
    } end_handler{handler_depth_};
    try {
      handler();
    } catch (...) {
      ShowFailure();
    }
  }
  // Nested calls reach this too, but only the outermost, back at depth zero, closes anything.
  CloseRequestedForms();
}

void TApplication::CloseAfterHandler(TForm& form) {
  if (std::find(close_requests_.begin(), close_requests_.end(), &form) == close_requests_.end())
    close_requests_.push_back(&form);
}

void TApplication::ForgetCloseRequest(const TForm& form) { std::erase(close_requests_, &form); }

void TApplication::CloseRequestedForms() {
  // Each close runs as its own handler and is taken off the front first; closes it requests are
  // appended and handled in turn.
  while (!HandlerUnderWay() && !close_requests_.empty()) {
    TForm* form = close_requests_.front();
    close_requests_.erase(close_requests_.begin());
    HandleEvent([form] { form->Close(); });
  }
}

void TApplication::ShowFailure() {
  std::string text;
  try {
    // Rethrowing the active exception lets its type choose the text; this needs a catch block
    // under way.
    throw;
  } catch (const std::exception& failure) {
    text = failure.what();
  } catch (...) {
    text = "Unknown failure";
  }
  // For example, "Disk full" becomes "Disk full." under the default rule, captioned with the
  // title.
  const TBox box =
      MakeBox(title_, FailureText ? FailureText(text) : text, TBoxIcon::kError, kSystemOkCaption);
  const TModal modal(*this, TKeySurface::kBox);
  Backend().ErrorBox(box);
}

TApplication::TBusy::TBusy(TApplication& application) : application_(application) {
  // Only the outermost TBusy switches the wait cursor on, and only the last one to go switches it
  // off.
  if (application_.busy_++ == 0) Backend().ShowBusy(true);
}

TApplication::TBusy::~TBusy() {
  if (--application_.busy_ == 0) Backend().ShowBusy(false);
}

TApplication::TModal::TModal(TApplication& application, TKeySurface surface)
    : application_(application) {
  // Surface and active form are pushed and popped together, so both stacks stay the same length.
  application_.modal_.push_back(surface);
  application_.modal_forms_.push_back(Backend().ActiveForm());
  application_.key_policy_.SurfaceChanged(Backend().InputTime());
}

TApplication::TModal::~TModal() {
  application_.modal_.pop_back();
  application_.modal_forms_.pop_back();
  application_.key_policy_.SurfaceChanged(Backend().InputTime());
}

TKeyAction TApplication::UserKey(const TKeyEvent& event, const TControl* target) {
  const TKeySurface surface = modal_.empty() ? TKeySurface::kForm : modal_.back();
  const bool on_enabled_button =
      dynamic_cast<const TButton*>(target) != nullptr && target->Enabled();
  const TKeyAction action = key_policy_.Decide(event, surface, on_enabled_button);
  if (action != TKeyAction::kCloseEarlierForm) return action;
  // Closes the form that was active when the innermost box opened; a null one is skipped.
  if (TForm* form = modal_forms_.back()) form->UserClose();
  return TKeyAction::kDrop;
}

void TApplication::KeepFailure(std::exception_ptr failure) {
  // Only the first failure is kept and wakes the loop; later ones are dropped until it is shown.
  if (kept_failure_) return;
  kept_failure_ = std::move(failure);
  Backend().WakeLoop();
}

void TApplication::ShowKeptFailure() {
  if (!kept_failure_) return;
  // Cleared before the rethrow, so the same failure is never shown twice.
  const std::exception_ptr failure = std::exchange(kept_failure_, nullptr);
  HandleEvent([&failure] { std::rethrow_exception(failure); });
}

int TApplication::ReportStartupFailure(std::string_view report) {
  Backend().StartupFailureBox("Application Error", report);
  return 1;
}

TApplication& Application() {
  if (installed != nullptr) return *installed;
  static TApplication application;
  return application;
}

TScopedApplication::TScopedApplication(TApplication& application) : previous_(installed) {
  installed = &application;
}

TScopedApplication::~TScopedApplication() { installed = previous_; }

}  // namespace qarvel
