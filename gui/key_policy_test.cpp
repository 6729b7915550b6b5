// The key policy, stroke by stroke: where a key's repeats and release may
// go, what Enter and Esc do in a form, a box and the dialog, and the same
// through the application while its boxes open and close.
#include "gui/key_policy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "gui/application.h"
#include "gui/backend.h"
#include "gui/button.h"
#include "gui/dialogs.h"
#include "gui/edit.h"
#include "gui/form.h"
#include "gui/open_dialog.h"
#include "tests/support/fake_backend.h"

namespace qarvel {
namespace {

constexpr int kReturn = 36;
constexpr int kLetter = 38;

TKeyEvent Enter(TKeyStroke stroke, bool alt = false) {
  return {kReturn, TKey::kEnter, stroke, alt, std::nullopt};
}
TKeyEvent Escape(TKeyStroke stroke) { return {9, TKey::kEscape, stroke, false, std::nullopt}; }
TKeyEvent Letter(TKeyStroke stroke) { return {kLetter, TKey::kOther, stroke, false, std::nullopt}; }
// Alt+F4 pressed at `time` (nothing: no time known).
TKeyEvent AltF4(std::optional<std::uint32_t> time) {
  return {115, TKey::kF4, TKeyStroke::kPress, true, time};
}

constexpr TKeyStroke kPress = TKeyStroke::kPress;
constexpr TKeyStroke kRepeat = TKeyStroke::kRepeat;
constexpr TKeyStroke kRelease = TKeyStroke::kRelease;
constexpr TKeyStroke kDown = TKeyStroke::kDown;
constexpr TKeyAction kNative = TKeyAction::kNative;
constexpr TKeyAction kPressButton = TKeyAction::kPressButton;
constexpr TKeyAction kDrop = TKeyAction::kDrop;
constexpr TKeyAction kCloseEarlierForm = TKeyAction::kCloseEarlierForm;

// One stroke of a scenario: a surface that opens or closes before it, the
// stroke, where it arrives and what the policy must decide.
struct Step {
  bool surface_changed;
  TKeyEvent event;
  TKeySurface surface;
  bool on_button;
  TKeyAction expected;
};

struct Scenario {
  const char* name;
  std::vector<Step> steps;
};

constexpr TKeySurface kForm = TKeySurface::kForm;
constexpr TKeySurface kBox = TKeySurface::kBox;
constexpr TKeySurface kDialog = TKeySurface::kDialog;

TEST(KeyPolicyTest, Scenarios) {
  const Scenario scenarios[] = {
      {"Enter on an enabled button presses it once, however long it is held",
       {{false, Enter(kPress), kForm, true, kPressButton},
        {false, Enter(kRepeat), kForm, true, kDrop},
        {false, Enter(kRepeat), kForm, true, kDrop},
        {false, Enter(kRelease), kForm, true, kNative},
        {false, Enter(kPress), kForm, true, kPressButton}}},
      {"Return held on a box closes it; its repeats and release never reach the window",
       {{false, Enter(kPress), kBox, false, kPressButton},
        {true, Enter(kRepeat), kForm, true, kDrop},
        {false, Enter(kRepeat), kForm, true, kDrop},
        {false, Enter(kRelease), kForm, true, kDrop},
        {false, Enter(kPress), kForm, true, kPressButton}}},
      {"Enter held on the start button: the box that the run opens is not pressed by its repeats",
       {{false, Enter(kPress), kForm, true, kPressButton},
        {true, Enter(kRepeat), kBox, false, kDrop},
        {false, Enter(kRelease), kBox, false, kDrop},
        {false, Enter(kPress), kBox, false, kPressButton},
        {true, Enter(kRelease), kForm, true, kDrop}}},
      {"a repeat or release whose press nobody saw (another program's, a posted one) is dropped",
       {{false, Enter(kRepeat), kForm, true, kDrop},
        {false, Letter(kRepeat), kForm, false, kDrop},
        {false, Letter(kRelease), kForm, false, kDrop}}},
      {"typing: a held letter repeats in the edit, and a box in between ends that",
       {{false, Letter(kPress), kForm, false, kNative},
        {false, Letter(kRepeat), kForm, false, kNative},
        {false, Letter(kRelease), kForm, false, kNative},
        {false, Letter(kPress), kForm, false, kNative},
        {true, Letter(kRepeat), kBox, false, kDrop},
        {true, Letter(kRepeat), kForm, false, kDrop}}},
      {"Enter elsewhere goes to the control; Alt+Enter presses nothing; Esc does nothing in a form",
       {{false, Enter(kPress), kForm, false, kNative},
        {false, Enter(kRelease), kForm, false, kNative},
        {false, Enter(kPress, true), kForm, true, kNative},
        {false, Enter(kRelease, true), kForm, true, kNative},
        {false, Escape(kPress), kForm, true, kDrop},
        {false, Escape(kRelease), kForm, true, kDrop}}},
      {"in a box Esc presses its button as Enter does; Alt+Enter does not",
       {{false, Escape(kPress), kBox, false, kPressButton},
        {false, Escape(kRelease), kBox, false, kNative},
        {false, Enter(kPress, true), kBox, false, kNative},
        {false, Letter(kPress), kBox, false, kNative}}},
      {"the dialog takes Enter and Esc as its own, but not Enter's repeats",
       {{false, Enter(kPress), kDialog, false, kNative},
        {false, Enter(kRepeat), kDialog, false, kDrop},
        {false, Escape(kPress), kDialog, false, kNative},
        {true, Escape(kRelease), kForm, true, kDrop}}},
      {"where the backend cannot tell a repeat, a key that goes down while held is one",
       {{false, Enter(kDown), kForm, true, kPressButton},
        {false, Enter(kDown), kForm, true, kDrop},
        {false, Enter(kRelease), kForm, true, kNative},
        {false, Enter(kDown), kForm, true, kPressButton},
        {true, Enter(kDown), kBox, false, kDrop},
        {false, Letter(kDown), kForm, false, kNative},
        {false, Letter(kDown), kForm, false, kNative}}},
  };
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    TKeyPolicy policy;
    int index = 0;
    for (const Step& step : scenario.steps) {
      if (step.surface_changed) policy.SurfaceChanged();
      EXPECT_EQ(policy.Decide(step.event, step.surface, step.on_button), step.expected)
          << "step " << index;
      ++index;
    }
  }
}

// The system's word on which keys are down (when a window gets the focus)
// settles what the program's windows could not see: a key pressed elsewhere
// is not pressed here, and one released elsewhere is not held any more.
TEST(KeyPolicyTest, TheKeysDownAsTheSystemSaysThem) {
  TKeyPolicy policy;
  policy.KeysDown({kReturn});
  EXPECT_EQ(policy.Decide(Enter(kDown), kForm, true), kDrop);
  EXPECT_EQ(policy.Decide(Enter(kRelease), kForm, true), kDrop);
  EXPECT_EQ(policy.Decide(Enter(kDown), kForm, true), kPressButton);
  // Released while another program had the focus: the next one is a press.
  policy.KeysDown({});
  EXPECT_EQ(policy.Decide(Enter(kDown), kForm, true), kPressButton);
  // Held all along in the window: it stays the window's.
  policy.KeysDown({kReturn});
  EXPECT_EQ(policy.Decide(Enter(kRelease), kForm, true), kNative);
}

// An Alt+F4 pressed before the box opened (while the handler that opens it
// held the thread) is for the form that was active, not for the box; one
// pressed once it is open, or without a time, is the box's.
TEST(KeyPolicyTest, AnAltF4PressedBeforeTheBoxOpenedClosesTheFormInstead) {
  const struct {
    std::optional<std::uint32_t> opened;
    std::optional<std::uint32_t> pressed;
    TKeySurface surface;
    TKeyAction expected;
  } kCases[] = {
      {1000, 990, kBox, kCloseEarlierForm},
      {1000, 990, kDialog, kCloseEarlierForm},
      {1000, 1010, kBox, kNative},
      {1000, 1000, kBox, kNative},
      {5, 0xFFFFFFF0, kBox, kCloseEarlierForm},  // the clock wrapped since
      {0xFFFFFFF0, 5, kBox, kNative},
      {1000, std::nullopt, kBox, kNative},
      {std::nullopt, 990, kBox, kNative},
      {1000, 990, kForm, kNative},
  };
  for (const auto& c : kCases) {
    TKeyPolicy policy;
    policy.SurfaceChanged(c.opened);
    EXPECT_EQ(policy.Decide(AltF4(c.pressed), c.surface, false), c.expected)
        << c.opened.value_or(0) << " " << c.pressed.value_or(0);
  }
}

// The application tells the policy which surface is open, and whether the
// control that takes a key is an enabled button.
class ApplicationKeysTest : public ::testing::Test {
 protected:
  ApplicationKeysTest() {
    go = form.Create<TButton>("ButtonGO", {0, 0, 75, 25});
    edit = form.Create<TEdit>("EditOpenFile", {0, 30, 300, 21});
    dialog = form.CreateComponent<TOpenDialog>("OpenDialog");
  }

  TFakeBackend backend;
  TScopedBackend scoped{backend};
  TApplication application;
  TScopedApplication scoped_application{application};
  TForm form{"Form"};
  TButton* go;
  TEdit* edit;
  TOpenDialog* dialog;
};

TEST_F(ApplicationKeysTest, AKeyPressedInTheMessageBoxNeverReachesTheWindow) {
  std::vector<TKeyAction> in_box;
  backend.while_message_box_open = [&] {
    EXPECT_TRUE(application.ModalOpen());
    in_box.push_back(application.UserKey(Enter(kPress), nullptr));
  };
  ShowMessage("行了，哥们");
  EXPECT_FALSE(application.ModalOpen());
  EXPECT_EQ(in_box, std::vector<TKeyAction>{kPressButton});
  EXPECT_EQ(application.UserKey(Enter(kRepeat), go), kDrop);
  EXPECT_EQ(application.UserKey(Enter(kRelease), go), kDrop);
  // A new, deliberate press presses the start button, as a click would.
  EXPECT_EQ(application.UserKey(Enter(kPress), go), kPressButton);
}

// The Alt+F4 that the user pressed during a run, read once the run's box is
// open, closes the window that was active, after the handler; the box stays.
TEST_F(ApplicationKeysTest, AnAltF4PressedBeforeTheBoxOpenedClosesTheActiveForm) {
  form.Show();
  backend.active_form = &form;
  backend.input_time = 1000;
  std::vector<TKeyAction> in_box;
  bool showing_in_box = false;
  backend.while_message_box_open = [&] {
    in_box.push_back(application.UserKey(AltF4(900), nullptr));
    in_box.push_back(application.UserKey(AltF4(1100), nullptr));
    showing_in_box = form.Showing();
  };
  application.HandleEvent([] { ShowMessage("行了，哥们"); });
  EXPECT_EQ(in_box, (std::vector<TKeyAction>{kDrop, kNative}));
  EXPECT_TRUE(showing_in_box);
  EXPECT_FALSE(form.Showing());
}

TEST_F(ApplicationKeysTest, OnlyAnEnabledButtonIsPressedByEnter) {
  EXPECT_EQ(application.UserKey(Enter(kPress), edit), kNative);
  EXPECT_EQ(application.UserKey(Enter(kRelease), edit), kNative);
  go->SetEnabled(false);
  EXPECT_EQ(application.UserKey(Enter(kPress), go), kNative);
  EXPECT_EQ(application.UserKey(Enter(kRelease), go), kNative);
  go->SetEnabled(true);
  EXPECT_EQ(application.UserKey(Enter(kPress), go), kPressButton);
}

TEST_F(ApplicationKeysTest, TheFailureDisplayAndTheOpenDialogAreSurfacesOfTheirOwn) {
  std::vector<TKeyAction> seen;
  // A failure in a handler: its display is a box, which Esc closes.
  backend.while_error_box_open = [&] { seen.push_back(application.UserKey(Escape(kPress), go)); };
  go->OnClick = [](TObject*) { throw std::runtime_error("Disk full"); };
  go->UserClick();
  ASSERT_EQ(backend.error_boxes.size(), 1u);
  // The open dialog takes Esc as its own.
  backend.while_dialog_open = [&] { seen.push_back(application.UserKey(Enter(kPress), go)); };
  EXPECT_FALSE(dialog->Execute());
  EXPECT_FALSE(application.ModalOpen());
  EXPECT_EQ(seen, (std::vector<TKeyAction>{kPressButton, kNative}));
  // What was pressed in either ends there.
  EXPECT_EQ(application.UserKey(Escape(kRelease), go), kDrop);
  EXPECT_EQ(application.UserKey(Enter(kRepeat), go), kDrop);
}

}  // namespace
}  // namespace qarvel
