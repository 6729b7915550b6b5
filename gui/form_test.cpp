// What the form works out once for every backend: the order in which the
// controls' native counterparts are made, and where the focus goes first.
#include "gui/form.h"

#include <gtest/gtest.h>

#include <memory>
#include <variant>
#include <vector>

#include "gui/application.h"
#include "gui/backend.h"
#include "gui/button.h"
#include "gui/dialogs.h"
#include "gui/edit.h"
#include "gui/label.h"
#include "gui/open_dialog.h"
#include "gui/progress_bar.h"
#include "tests/support/fake_backend.h"
#include "tests/support/recording_peer.h"

namespace qarvel {
namespace {

TEST(FormTest, TheTabCycleIsRealizedFirstAndTheFirstTabStopTakesTheFocus) {
  TForm form("Form");
  auto* label = form.Create<TLabel>("Label", {0, 0, 10, 10});
  auto* second = form.Create<TButton>("Second", {0, 0, 10, 10});
  auto* bar = form.Create<TProgressBar>("Bar", {0, 0, 10, 10});
  auto* first = form.Create<TEdit>("First", {0, 0, 10, 10});
  auto* last = form.Create<TButton>("Last", {0, 0, 10, 10});
  second->SetTabOrder(1);
  bar->SetTabOrder(2);  // in the cycle, but a bar never takes the focus
  first->SetTabOrder(0);

  EXPECT_EQ(form.RealizationOrder(), (std::vector<TControl*>{first, second, bar, label, last}));
  // A label that names a control goes right before it; the cycle stays.
  label->SetNamedControl(second);
  EXPECT_EQ(form.RealizationOrder(), (std::vector<TControl*>{first, label, second, bar, last}));
  EXPECT_EQ(form.TabCycle(), (std::vector<TControl*>{first, second, bar}));
  EXPECT_EQ(form.FirstTabStop(), first);
  first->SetEnabled(false);
  EXPECT_EQ(form.FirstTabStop(), second);
  second->SetVisible(false);
  EXPECT_EQ(form.FirstTabStop(), nullptr);  // "Last" has no tab order
}

// A form takes a drop only with a handler and while no box or dialog is
// open, whatever the backend that reports the drop.
TEST(FormTest, NoDropIsTakenWhileABoxOrTheDialogIsOpen) {
  TFakeBackend backend;
  TScopedBackend scoped(backend);
  TApplication application;
  TScopedApplication scoped_application(application);
  TForm form("Form");
  TOpenDialog* dialog = form.CreateComponent<TOpenDialog>("Dialog");
  EXPECT_FALSE(form.TakesDrops());
  form.UserDropFile("/data/ignored.xml");  // no handler: nothing happens
  std::vector<std::string> dropped;
  form.OnDropFile = [&dropped](TObject*, const std::string& path) { dropped.push_back(path); };
  std::vector<bool> taken_while_open;
  auto drop_while_open = [&] {
    taken_while_open.push_back(form.TakesDrops());
    form.UserDropFile("/data/while-open.xml");
  };
  backend.while_message_box_open = drop_while_open;
  backend.while_dialog_open = drop_while_open;
  ShowMessage("行了，哥们");
  dialog->Execute();
  EXPECT_EQ(taken_while_open, (std::vector<bool>{false, false}));
  EXPECT_TRUE(dropped.empty());
  EXPECT_TRUE(form.TakesDrops());
  form.UserDropFile("/data/feed.xml");
  EXPECT_EQ(dropped, std::vector<std::string>{"/data/feed.xml"});
}

using testing::RecordingFormPeer;
using Calls = std::vector<RecordingFormPeer::Call>;

// The main form of an application of a test's own, its window recorded.
class TShownForm : public TForm {
 public:
  TShownForm() : TForm("Shown") {
    button = Create<TButton>("Button", {0, 0, 75, 25});
    button->SetTabOrder(0);
    edit = Create<TEdit>("Edit", {0, 30, 300, 21});
    edit->SetTabOrder(1);
  }
  TButton* button;
  TEdit* edit;
};

class FormShowTest : public ::testing::Test {
 protected:
  FormShowTest() {
    application.CreateForm(form);
    form->AttachPeer(std::make_unique<RecordingFormPeer>(calls));
  }
  TFakeBackend backend;
  TScopedBackend scoped{backend};
  TApplication application;
  TScopedApplication scoped_application{application};
  TShownForm* form = nullptr;
  Calls calls;
};

// The start-up show command, as the system gives it: maximised shows the main
// form maximised; minimised without activation leaves the application a
// taskbar button whose restoring shows the form; every other in the normal
// state. The first show puts the focus on the first tab stop.
TEST_F(FormShowTest, TheMainFormFollowsTheStartupShowCommand) {
  const struct {
    TStartupShow startup;
    Calls first;
    std::vector<bool> minimised;
  } kCases[] = {
      {TStartupShow::kNormal, {TWindowState::kNormal, nullptr}, {}},
      {TStartupShow::kMaximised, {TWindowState::kMaximised, nullptr}, {}},
      {TStartupShow::kMinimised, {TWindowState::kNormal, nullptr}, {}},
      {TStartupShow::kMinimisedInactive, {RecordingFormPeer::Hidden{}}, {false}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.startup));
    TFakeBackend fresh;
    TScopedBackend scoped_fresh{fresh};
    TApplication started;
    TScopedApplication scoped_started{started};
    TShownForm* main = nullptr;
    started.CreateForm(main);
    Calls log;
    main->AttachPeer(std::make_unique<RecordingFormPeer>(log));
    fresh.startup_show = c.startup;
    started.Run();
    Calls expected = c.first;
    for (auto& call : expected) {
      if (std::holds_alternative<const TControl*>(call)) call = main->button;
    }
    EXPECT_EQ(log, expected);
    EXPECT_EQ(fresh.minimised_activating, c.minimised);
    EXPECT_TRUE(main->Showing());
    log.clear();
    started.UserRestore();
    if (c.startup == TStartupShow::kMinimisedInactive) {
      EXPECT_EQ(log, (Calls{TWindowState::kAsItWas, main->button}));
    } else {
      EXPECT_EQ(log, Calls{});
    }
  }
}

// Minimising the main form minimises the whole application to its taskbar
// button; restoring it shows the form as it was.
TEST_F(FormShowTest, MinimisingTheMainFormMinimisesTheApplication) {
  form->Show();
  calls.clear();
  EXPECT_TRUE(form->UserMinimise());
  EXPECT_EQ(calls, Calls{RecordingFormPeer::Hidden{}});
  EXPECT_EQ(backend.minimised_activating, std::vector<bool>{true});
  calls.clear();
  application.UserRestore();
  EXPECT_EQ(calls, Calls{TWindowState::kAsItWas});
  TForm other("Other");
  EXPECT_FALSE(other.UserMinimise());
  EXPECT_EQ(backend.minimised_activating.size(), 1u);
}

// Activated again, the window gives the focus back to the control that had
// it, while that one can take it; else to the first tab stop.
TEST_F(FormShowTest, TheFocusComesBackWhereItWas) {
  EXPECT_EQ(form->FocusOnActivation(), form->button);
  form->UserDeactivated(form->edit);
  EXPECT_EQ(form->FocusOnActivation(), form->edit);
  form->edit->SetEnabled(false);
  EXPECT_EQ(form->FocusOnActivation(), form->button);
  form->edit->SetEnabled(true);
  form->UserDeactivated(nullptr);
  EXPECT_EQ(form->FocusOnActivation(), form->button);
  TForm other("Other");
  TButton* stranger = other.Create<TButton>("Stranger", {0, 0, 75, 25});
  form->UserDeactivated(stranger);
  EXPECT_EQ(form->FocusOnActivation(), form->button);
}

// The edit selects its whole text when the focus comes other than by a
// click.
TEST_F(FormShowTest, TheEditSelectsItsTextWhenTheFocusComesOtherThanByAClick) {
  std::vector<TChange> changes;
  form->edit->AttachPeer(std::make_unique<testing::RecordingPeer>(changes));
  form->edit->UserFocused(/*by_click=*/true);
  EXPECT_EQ(changes, std::vector<TChange>{});
  form->edit->UserFocused(/*by_click=*/false);
  EXPECT_EQ(changes, std::vector<TChange>{TChange::kSelectAll});
}

}  // namespace
}  // namespace qarvel
