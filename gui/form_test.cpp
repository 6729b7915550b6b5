// What the form works out once for every backend: the order in which the
// controls' native counterparts are made, and where the focus goes first.
#include "gui/form.h"

#include <gtest/gtest.h>

#include "gui/button.h"
#include "gui/edit.h"
#include "gui/label.h"
#include "gui/progress_bar.h"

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

}  // namespace
}  // namespace qarvel
