#include "gui/application.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "gui/button.h"
#include "gui/dialogs.h"
#include "gui/edit.h"
#include "gui/failure.h"
#include "gui/form.h"
#include "gui/image.h"
#include "tests/support/fake_backend.h"

namespace qarvel {
namespace {

class ApplicationTest : public testing::Test {
 protected:
  ApplicationTest() { Application().SetTitle("Zinnow"); }
  TFakeBackend backend;
  TScopedBackend scoped{backend};
  TApplication application;
  TScopedApplication scoped_application{application};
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

// A long handler's steps make the backend look at the queue; what is handled
// meanwhile runs no handler, and the session may not end under it.
TEST_F(ApplicationTest, WhileTheQueueIsLookedAtNoHandlerRunsAndTheSessionStays) {
  int handled = 0;
  bool session_may_end = true;
  backend.while_looking = [&] {
    EXPECT_TRUE(Application().Looking());
    session_may_end = Application().SessionMayEnd();
    Application().HandleEvent([&] { ++handled; });
  };
  for (int i = 0; i < TQueueLook::kStepsPerReading; ++i) Application().BusyStep();
  EXPECT_EQ(backend.looks, 1);
  EXPECT_EQ(handled, 0);
  EXPECT_FALSE(session_may_end);
  EXPECT_FALSE(Application().Looking());
  EXPECT_TRUE(Application().SessionMayEnd());
  Application().HandleEvent([&] { ++handled; });
  EXPECT_EQ(handled, 1);
}

// The user's close of the main form while a handler is under way, in a box
// it shows or in a look at the queue, ends the loop only once the handler
// has ended, and even when the handler fails; a close with no handler under
// way ends it at once.
TEST_F(ApplicationTest, ACloseDuringAHandlerEndsTheLoopAfterIt) {
  struct TMainForm : TForm {
    TMainForm() : TForm("Main") {}
  };
  TMainForm* main = nullptr;
  Application().CreateForm(main);
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails);
    Application().Run();  // shows the form; the test backend's loop returns at once
    bool terminated_in_handler = true;
    Application().HandleEvent([&] {
      backend.while_looking = [&] { main->UserClose(); };
      for (int i = 0; i < TQueueLook::kStepsPerReading; ++i) Application().BusyStep();
      main->UserClose();
      ShowMessage("done");
      terminated_in_handler = Application().Terminated();
      if (fails) throw std::runtime_error("Disk full");
    });
    EXPECT_FALSE(terminated_in_handler);
    EXPECT_TRUE(Application().Terminated());
    EXPECT_FALSE(main->Showing());
  }
  EXPECT_EQ(backend.error_boxes.size(), 1u);
  Application().Run();
  main->UserClose();
  EXPECT_TRUE(Application().Terminated());
}

// Failures where no box can be shown (while painting) wait for the loop.
TEST_F(ApplicationTest, AKeptFailureIsShownOnceAtTheLoopsNextTurn) {
  Application().KeepFailure(std::make_exception_ptr(std::runtime_error("Bad picture")));
  Application().KeepFailure(std::make_exception_ptr(std::runtime_error("Later")));
  EXPECT_EQ(backend.wakes, 1);
  EXPECT_TRUE(backend.error_boxes.empty());
  Application().ShowKeptFailure();
  Application().ShowKeptFailure();
  EXPECT_EQ(backend.error_boxes, (std::vector<TFakeBackend::Box>{{"Zinnow", "Bad picture."}}));
}

// A picture whose pixels cannot be decoded draws as empty; its failure is
// kept once, and tried again only when the picture changes.
TEST_F(ApplicationTest, AnUndecodablePictureDrawsEmptyAndIsReportedOnce) {
  struct Undecodable : TGraphic {
    const char* ClassName() const override { return "TUndecodable"; }
    int Width() const override { return 1; }
    int Height() const override { return 1; }
    void LoadFromData(std::string_view) override {}
    const TBitmap& Bitmap() override {
      ++decodes;
      throw EJPEG(42);
    }
    int decodes = 0;
  };
  TForm form("Form");
  auto* image = form.Create<TImage>("Image", {0, 0, 10, 10});
  image->Picture().SetGraphic(std::make_unique<Undecodable>());
  auto& graphic = static_cast<Undecodable&>(*image->Picture().Graphic());

  EXPECT_EQ(image->DrawableBitmap(), nullptr);
  EXPECT_EQ(image->DrawableBitmap(), nullptr);
  EXPECT_EQ(graphic.decodes, 1);
  Application().ShowKeptFailure();
  EXPECT_EQ(backend.error_boxes, (std::vector<TFakeBackend::Box>{{"Zinnow", "JPEG error #42."}}));

  image->PictureChanged();
  EXPECT_EQ(image->DrawableBitmap(), nullptr);
  EXPECT_EQ(graphic.decodes, 2);
}

TEST_F(ApplicationTest, FailureTextRuleCanBeReplaced) {
  // Built up step by step: GCC 12 at -O3 warns falsely (-Wrestrict) on "<" + s + ">".
  Application().FailureText = [](std::string_view text) {
    std::string shown = "<";
    shown.append(text).append(">");
    return shown;
  };
  Application().HandleEvent([] { throw std::runtime_error("x"); });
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

TEST(ScopedApplicationTest, PutsAFreshApplicationInPlaceForItsLifetime) {
  TFakeBackend backend;
  TScopedBackend scoped_backend(backend);
  TApplication& process = Application();
  {
    TApplication fresh;
    TScopedApplication scoped(fresh);
    EXPECT_EQ(&Application(), &fresh);
    Application().SetTitle("Zinnow");
    Application().Terminate();
    EXPECT_TRUE(fresh.Terminated());
  }
  EXPECT_EQ(&Application(), &process);
  EXPECT_EQ(process.Title(), "");
  EXPECT_FALSE(process.Terminated());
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
