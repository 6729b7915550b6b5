// The application object: title, icon, forms and the message loop.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/icon.h"
#include "gui/key_policy.h"
#include "gui/queue_look.h"

namespace qarvel {

class TControl;
class TForm;

/// The one application of the process (Application()). Everything runs on
/// the thread that calls Run().
class TApplication {
 public:
  TApplication();
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  /// Starts the class library: the backend's window system. Throws its
  /// failure (EDisplayError) when it cannot start.
  void Initialize();

  /// The caption of the message box and the failure display, and the
  /// taskbar button's text.
  const std::string& Title() const { return title_; }
  void SetTitle(std::string title);
  const TIcon& Icon() const { return icon_; }
  void SetIcon(TIcon icon);

  /// Creates a form of kind T and sets `reference` to it. The application
  /// owns it; the first form created this way is the main form.
  template <class T>
  void CreateForm(T*& reference) {
    auto form = std::make_unique<T>();
    reference = form.get();
    AddForm(std::move(form));
  }
  TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

  /// Shows the main form as the system asks at the start (TBackend::
  /// StartupShow: maximised; minimised to the taskbar button without being
  /// activated; every other request in its normal state), and runs the
  /// message loop until Terminate(): each
  /// event handler runs to its end before the next message is taken, and a
  /// failure escaping one is shown by the failure display, after which the
  /// loop goes on. `first`, when given, runs as the loop's first event handler
  /// once the main form is shown. Returns when the loop has ended; the forms
  /// still exist.
  void Run(const std::function<void()>& first = {});
  /// Ends the loop after the current message.
  void Terminate() { terminated_ = true; }

  /// Minimises the application to its taskbar button: the forms that are
  /// showing are hidden, and shown again, as they were, when the user
  /// restores it (UserRestore).
  void Minimise(bool activate_another);
  /// Backend: the user restored the application from its taskbar button.
  void UserRestore();
  bool Terminated() const { return terminated_; }
  /// Destroys the forms, newest first.
  void DestroyForms();

  /// Runs `handler` as the message loop runs an event handler: a failure
  /// (any exception) that escapes it is shown by ShowFailure() and goes no
  /// further. Backends deliver every input event through this. When the
  /// outermost handler has ended, the forms asked to close meanwhile
  /// (CloseAfterHandler) are closed, each as an event of its own.
  void HandleEvent(const std::function<void()>& handler);
  /// Whether an event handler is under way: HandleEvent has not returned
  /// (the boxes that the handler shows, and its failure display, included),
  /// or the backend is looking at the queue for BusyStep().
  bool HandlerUnderWay() const { return handler_depth_ > 0 || looking_; }
  /// Remembers that the user asked to close `form` while a handler was under
  /// way (TForm::UserClose): the handler goes on to its end, and then the form
  /// is closed (TForm::Close). Asking again for the same form changes nothing.
  void CloseAfterHandler(TForm& form);
  /// Forgets `form`'s request to close, as it goes (TForm's destructor).
  void ForgetCloseRequest(const TForm& form);
  /// Forgets that Minimise hid `form`, as it goes (TForm's destructor).
  void ForgetMinimised(const TForm& form) { std::erase(minimised_, &form); }
  /// The failure display for the exception being handled (call inside a
  /// catch block): its text, by FailureText, in a box (MakeBox) captioned
  /// with the title, with the error icon and the system's OK button, shown by
  /// the backend's ErrorBox.
  void ShowFailure();
  /// Keeps a failure that arose where no box can be shown (while painting,
  /// inside a native callback): the first one, when several arise before the
  /// loop's next turn. The backend's loop shows it with ShowKeptFailure().
  void KeepFailure(std::exception_ptr failure);
  /// Shows the kept failure, if any, as an event of the loop, and forgets it.
  void ShowKeptFailure();

  /// A step of a handler that holds the thread for long (the progress bar
  /// calls it on every position): now and then the backend looks at the
  /// message queue without taking input (TQueueLook, TBackend::LookAtQueue),
  /// so that the system still sees the windows answer.
  void BusyStep() { queue_look_.Step(); }
  /// The clock that BusyStep() reads (SteadyMilliseconds unless a test sets
  /// one).
  void SetBusyClock(TQueueLook::Clock now);
  /// Whether the backend is looking at the queue for BusyStep(). A message
  /// handled meanwhile comes from the system or another program, not from
  /// the user's input, while a handler is under way: HandleEvent runs no
  /// handler for it (no click, change or drop reaches the program; a close
  /// is kept for after the handler, TForm::UserClose).
  bool Looking() const { return looking_; }
  /// Whether the session (the user's log-on) may end now: not while a
  /// handler is under way, since ending the process would cut off what it
  /// writes.
  bool SessionMayEnd() const { return !looking_; }

  /// While it lives, an event handler holds the thread for long (a run):
  /// the program's windows show the wait cursor (TBackend::ShowBusy), their
  /// controls as they are; when the last one goes, the controls' own cursors
  /// again.
  class TBusy {
   public:
    explicit TBusy(TApplication& application);
    ~TBusy();
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;

   private:
    TApplication& application_;
  };
  /// Whether a TBusy lives.
  bool Busy() const { return busy_ > 0; }

  /// While it lives, one of the program's boxes or the open dialog is open
  /// (ShowMessage, ShowFailure, TOpenDialog::Execute make one around the
  /// backend's call): keys go to it, and no form takes a drop.
  class TModal {
   public:
    TModal(TApplication& application, TKeySurface surface);
    ~TModal();
    TModal(const TModal&) = delete;
    TModal& operator=(const TModal&) = delete;

   private:
    TApplication& application_;
  };
  /// Whether a box or the open dialog is open.
  bool ModalOpen() const { return !modal_.empty(); }

  /// Backend: a key stroke reached one of the program's windows; `target` is
  /// the control of a form that takes it (null in a box or the dialog, or
  /// for none). Returns what the backend does with it, by the key policy
  /// (TKeyPolicy) for the box or dialog open now, else for a form; an Alt+F4
  /// meant for the form active when the box opened closes that form here
  /// (TForm::UserClose) and goes no further.
  TKeyAction UserKey(const TKeyEvent& event, const TControl* target);
  /// Backend: the system says that exactly the keys `codes` are down now
  /// (TKeyPolicy::KeysDown).
  void UserKeysDown(const std::vector<int>& codes) { key_policy_.KeysDown(codes); }

  /// Turns a failure's text into the text shown (the full-stop rule). By
  /// default the full-stop rule without double-byte characters; the program may put
  /// its code page's rule here.
  std::function<std::string(std::string_view)> FailureText;

  /// The start-up failure report: the backend's StartupFailureBox captioned
  /// "Application Error" with `report`. Returns the exit code that follows, 1.
  int ReportStartupFailure(std::string_view report);

 private:
  void AddForm(std::unique_ptr<TForm> form);
  void LookAtQueue();
  // Closes the forms asked to close while a handler was under way, once
  // none is.
  void CloseRequestedForms();

  std::string title_;
  TIcon icon_;
  // Before the forms: a form that goes forgets its request to close here.
  std::vector<TForm*> close_requests_;
  std::vector<std::unique_ptr<TForm>> forms_;
  bool terminated_ = false;
  std::exception_ptr kept_failure_;
  bool looking_ = false;
  int handler_depth_ = 0;
  TQueueLook queue_look_;
  // The forms that Minimise hid.
  std::vector<TForm*> minimised_;
  std::vector<TKeySurface> modal_;
  // The form active when each of them opened.
  std::vector<TForm*> modal_forms_;
  int busy_ = 0;
  TKeyPolicy key_policy_;
};

/// The process's application object, or the one a TScopedApplication put in
/// its place.
TApplication& Application();

/// Puts `application` in place of the process's application for its
/// lifetime, so that a test starts from a fresh one (no forms, title, icon,
/// kept failure or end request of an earlier test) and leaves nothing behind.
/// The backend that its forms use must outlive it.
class TScopedApplication {
 public:
  explicit TScopedApplication(TApplication& application);
  ~TScopedApplication();
  TScopedApplication(const TScopedApplication&) = delete;
  TScopedApplication& operator=(const TScopedApplication&) = delete;

 private:
  TApplication* previous_;
};

}  // namespace qarvel
