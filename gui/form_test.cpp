// What the form works out once for every backend: the order in which the
// controls' native counterparts are made, and where the focus goes first.
#include "gui/form.h"

#include <gtest/gtest.h>

#include "gui/application.h"
#include "gui/backend.h"
#include "gui/button.h"
#include "gui/dialogs.h"
#include "gui/edit.h"
#include "gui/label.h"
#include "gui/open_dialog.h"
#include "gui/progress_bar.h"
#include "tests/support/fake_backend.h"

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

}  // namespace
}  // namespace qarvel
