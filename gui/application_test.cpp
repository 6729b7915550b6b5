#include "gui/application.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "gui/button.h"
#include "gui/dialogs.h"
#include "gui/edit.h"
#include "gui/form.h"
#include "tests/support/fake_backend.h"

namespace qarvel {
namespace {

class ApplicationTest : public testing::Test {
 protected:
  ApplicationTest() { Application().SetTitle("Zinnow"); }
  TFakeBackend backend;
  TScopedBackend scoped{backend};
};

TEST_F(ApplicationTest, AFailureInAHandlerIsShownAndGoesNoFurther) {
  bool after = false;
  Application().HandleEvent([&] {
    throw std::runtime_error("Disk full");
    after = true;
  });
  EXPECT_FALSE(after);
  EXPECT_EQ(backend.error_boxes, (std::vector<TFakeBackend::Box>{{"Zinnow", "Disk full."}}));
}

TEST_F(ApplicationTest, FailureTextRuleCanBeReplaced) {
  auto saved = Application().FailureText;
  // Built up step by step: GCC 12 at -O3 warns falsely (-Wrestrict) on "<" + s + ">".
  Application().FailureText = [](std::string_view text) {
    std::string shown = "<";
    shown.append(text).append(">");
    return shown;
  };
  Application().HandleEvent([] { throw std::runtime_error("x"); });
  Application().FailureText = saved;
  ASSERT_EQ(backend.error_boxes.size(), 1u);
  EXPECT_EQ(backend.error_boxes[0].text, "<x>");
}

TEST_F(ApplicationTest, UserInputRunsHandlersUnderTheFailureDisplay) {
  TForm form("Form");
  auto* button = form.Create<TButton>("Button", {0, 0, 75, 25});
  int clicks = 0;
  button->OnClick = [&](TObject*) {
    ++clicks;
    throw std::runtime_error("Cannot open file \"\". No such file or directory");
  };
  button->UserClick();
  EXPECT_EQ(clicks, 1);
  ASSERT_EQ(backend.error_boxes.size(), 1u);
  EXPECT_EQ(backend.error_boxes[0].text, "Cannot open file \"\". No such file or directory.");
  button->SetEnabled(false);
  button->UserClick();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ApplicationTest, EditRaisesOneChangePerChange) {
  TForm form("Form");
  auto* edit = form.Create<TEdit>("Edit", {0, 0, 100, 21});
  int changes = 0;
  edit->OnChange = [&](TObject*) { ++changes; };
  edit->UserChangeText("a");
  edit->UserChangeText("ab");
  edit->UserChangeText("ab");
  edit->SetText("ab");
  EXPECT_EQ(changes, 2);
  edit->SetText("/x");
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(edit->Text(), "/x");
}

TEST_F(ApplicationTest, MessageBoxIsCaptionedWithTheTitle) {
  ShowMessage("done");
  EXPECT_EQ(backend.message_boxes, (std::vector<TFakeBackend::Box>{{"Zinnow", "done"}}));
}

TEST_F(ApplicationTest, StartupReportIsAnApplicationErrorWithExitCodeOne) {
  EXPECT_EQ(Application().ReportStartupFailure("report"), 1);
  EXPECT_EQ(backend.startup_boxes,
            (std::vector<TFakeBackend::Box>{{"Application Error", "report"}}));
}

struct TTestForm : TForm {
  TTestForm() : TForm("TestForm") {}
};

TEST_F(ApplicationTest, TheFirstFormIsMainAndClosingItEndsTheLoop) {
  TTestForm* first = nullptr;
  TTestForm* second = nullptr;
  Application().CreateForm(first);
  Application().CreateForm(second);
  EXPECT_EQ(Application().MainForm(), first);
  second->Close();
  EXPECT_FALSE(Application().Terminated());
  first->UserClose();
  EXPECT_TRUE(Application().Terminated());
  Application().DestroyForms();
  EXPECT_EQ(Application().MainForm(), nullptr);
}

}  // namespace
}  // namespace qarvel
