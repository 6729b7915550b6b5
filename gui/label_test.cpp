// An auto-sized label takes its caption's extent in the form's font, as the
// backend measures it, once it is realised; the test backend measures every
// byte 7 pixels wide and every line as high as the font.
#include "gui/label.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/backend.h"
#include "gui/form.h"
#include "tests/support/fake_backend.h"
#include "tests/support/recording_peer.h"

namespace qarvel {
namespace {

class LabelFitTest : public ::testing::Test {
 protected:
  LabelFitTest() : label(*form.Create<TLabel>("Label1", {24, 16, 112, 13})) {}

  void Realize() {
    form.AttachPeer(std::make_unique<testing::RecordingFormPeer>(form_calls));
    label.AttachPeer(std::make_unique<testing::RecordingPeer>(changes));
  }

  TFakeBackend backend;
  TScopedBackend scoped{backend};
  TForm form{"Form"};
  TLabel& label;
  std::vector<TChange> changes;
  std::vector<testing::RecordingFormPeer::Call> form_calls;
};

TEST_F(LabelFitTest, ARealisedLabelTakesItsCaptionsExtentAtItsCorner) {
  struct Case {
    std::string caption;
    TRect fitted;
  };
  for (const Case& c : {Case{"abc", {24, 16, 21, 11}}, Case{"ab\ncdef", {24, 16, 28, 22}},
                        // bytes, as the backend measures them: 选择 in UTF-8
                        Case{"\xE9\x80\x89\xE6\x8B\xA9", {24, 16, 42, 11}},
                        Case{"", {24, 16, 0, 11}}}) {  // no text: still one line high
    TForm form_of_case("Form");
    auto* fitted = form_of_case.Create<TLabel>("Label1", {24, 16, 112, 13});
    fitted->SetCaption(c.caption);
    EXPECT_EQ(fitted->Bounds(), (TRect{24, 16, 112, 13})) << "fitted before it is realised";
    fitted->AttachPeer(std::make_unique<testing::RecordingPeer>(changes));
    EXPECT_EQ(fitted->Bounds(), c.fitted) << c.caption;
  }
}

TEST_F(LabelFitTest, ANewCaptionOrFormFontIsFittedAndThePeerTold) {
  label.SetCaption("abc");
  Realize();
  changes.clear();
  label.SetCaption("abcdef");
  EXPECT_EQ(label.Bounds(), (TRect{24, 16, 42, 11}));
  EXPECT_EQ(changes, (std::vector<TChange>{TChange::kText, TChange::kBounds}));

  form.SetFont({"Tahoma", -16});
  EXPECT_EQ(label.Bounds(), (TRect{24, 16, 42, 16}));
}

TEST_F(LabelFitTest, ALabelWithoutAutoSizeKeepsItsBounds) {
  label.SetAutoSize(false);
  label.SetCaption("abc");
  Realize();
  label.SetCaption("abcdef");
  form.SetFont({"Tahoma", -16});
  EXPECT_EQ(label.Bounds(), (TRect{24, 16, 112, 13}));
}

}  // namespace
}  // namespace qarvel
