// The FLTK widgets behind a form and its controls, and the peers that
// mirror the controls' state into them. A label sizes itself (TLabel) from
// the extent that fonts.cpp measures.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xutil.h>

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "gui/application.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/file_uri.h"
#include "gui/fltk/internal.h"
#include "gui/image.h"
#include "gui/label.h"
#include "gui/progress_bar.h"

namespace qarvel::fltk {

namespace {

// The system's classic colours: the button face comes from FLTK's background
// colour; the progress blocks are the highlight colour.
constexpr Fl_Color kHighlight = 0x00008000;  // navy, as RGB in FLTK's 0xRRGGBB00 form
constexpr Fl_Color kGrayText = 0x80808000;   // the grey of disabled text

class FormWindow : public Fl_Double_Window {
 public:
  FormWindow(TForm& form, int width, int height) : Fl_Double_Window(width, height), form_(form) {
    callback(&FormWindow::CloseCallback, this);
  }

  /// A close of a form's window while a box or dialog is modal, which FLTK
  /// would drop, still reaches the form, which decides when to close
  /// (TForm::UserClose): true when `event` was one.
  static bool TakeCloseWhileModal(int event, Fl_Window* window) {
    if (event != FL_CLOSE || Fl::modal() == nullptr || Fl::modal() == window) return false;
    auto* form_window = dynamic_cast<FormWindow*>(window);
    if (form_window == nullptr) return false;
    form_window->form_.UserClose();
    return true;
  }

  int handle(int event) override {
    switch (event) {
      case FL_DND_ENTER:
      case FL_DND_DRAG:
      case FL_DND_RELEASE:
        // A drop anywhere on the window is the form's, never a control's
        // (the edit would take a file's URI as typed text): the window
        // stays the widget below the pointer, which FLTK hands the dropped
        // data to as FL_PASTE.
        if (!TakesDrops()) return 0;
        Fl::belowmouse(this);
        return 1;
      case FL_DND_LEAVE:
        return 1;
      case FL_PASTE:
        return TakeDrop(Fl::event_text()) ? 1 : 0;
      case FL_SHOW: {
        // Mapped again, as from an icon: the application is restored.
        const int handled = Fl_Double_Window::handle(event);
        Application().UserRestore();
        return handled;
      }
      default:
        break;
    }
    return Fl_Double_Window::handle(event);
  }

 private:
  // The close button and the window manager's close command; no key
  // reaches the window's own handling of Esc (the key policy drops it).
  static void CloseCallback(Fl_Widget*, void* data) {
    static_cast<FormWindow*>(data)->form_.UserClose();
  }

  bool TakesDrops() const { return form_.TakesDrops(); }

 public:
  TForm& Form() const { return form_; }

 private:
  // FLTK asks the source for plain text when it offers that, else for its
  // text/uri-list; only the file URIs in it, as a file manager names files,
  // are taken for files.
  bool TakeDrop(const char* data) {
    if (data == nullptr || !TakesDrops()) return false;
    const std::optional<std::string> path = FirstFileOfUriList(data);
    if (!path) return false;
    form_.UserDropFile(*path);
    return true;
  }

  TForm& form_;
};

class ProgressWidget : public Fl_Widget {
 public:
  ProgressWidget(TProgressBar& bar) : Fl_Widget(0, 0, 0, 0), bar_(bar) {
    box(FL_THIN_DOWN_BOX);
    visible_focus(0);
  }

  // The classic bar: a one-pixel sunken frame, a one-pixel gap, then blocks
  // two thirds as wide as they are high, two pixels apart.
  void draw() override {
    draw_box(FL_THIN_DOWN_BOX, FL_BACKGROUND_COLOR);
    const int blocks = Blocks();
    if (blocks == 0) return;
    const int inner_h = h() - 4;
    fl_push_clip(x() + 2, y() + 2, w() - 4, inner_h);
    fl_color(kHighlight);
    for (int i = 0; i < blocks; ++i) fl_rectf(x() + 2 + i * Step(), y() + 2, Block(), inner_h);
    fl_pop_clip();
  }

  int handle(int) override { return 0; }

 private:
  int Block() const { return std::max(((h() - 4) * 2 + 1) / 3, 1); }
  int Step() const { return Block() + 2; }
  // The blocks that the filled width starts: one at every step below it.
  int Blocks() const {
    if (w() - 4 <= 0 || h() - 4 <= 0) return 0;
    const int filled = bar_.FilledWidth();
    return filled <= 0 ? 0 : (filled + Step() - 1) / Step();
  }

  TProgressBar& bar_;
};

class ImageWidget : public Fl_Widget {
 public:
  explicit ImageWidget(TImage& image) : Fl_Widget(0, 0, 0, 0), image_(image) {
    box(FL_NO_BOX);
    visible_focus(0);
  }

  void draw() override {
    const TBitmap* bitmap = image_.DrawableBitmap();
    if (bitmap == nullptr) return;
    fl_push_clip(x(), y(), w(), h());
    fl_draw_image(bitmap->rgb.data(), x(), y(), bitmap->width, bitmap->height, 3);
    fl_pop_clip();
  }

  int handle(int event) override {
    switch (event) {
      case FL_ENTER:
        if (window() && image_.Cursor() == TCursor::kHandPoint) window()->cursor(FL_CURSOR_HAND);
        return 1;
      case FL_LEAVE:
        if (window()) window()->cursor(FL_CURSOR_DEFAULT);
        return 1;
      case FL_PUSH:
        return Fl::event_button() == FL_LEFT_MOUSE ? 1 : 0;
      case FL_RELEASE:
        if (Fl::event_button() == FL_LEFT_MOUSE && Fl::event_inside(this)) image_.UserClick();
        return 1;
      default:
        return 0;
    }
  }

 private:
  TImage& image_;
};

// Text at the control's top-left corner, as the label measures it: no inset
// and no "@" symbols.
class LabelWidget : public Fl_Widget {
 public:
  explicit LabelWidget(TLabel& label) : Fl_Widget(0, 0, 0, 0), label_(label) {
    box(FL_NO_BOX);
    visible_focus(0);
  }
  void draw() override {
    fl_font(labelfont(), labelsize());
    fl_color(active_r() ? FL_FOREGROUND_COLOR : fl_inactive(FL_FOREGROUND_COLOR));
    fl_push_clip(x(), y(), w(), h());
    fl_draw(label_.Caption().c_str(), x(), y(), w(), h(), FL_ALIGN_LEFT | FL_ALIGN_TOP, nullptr, 0);
    fl_pop_clip();
  }
  int handle(int) override { return 0; }

 private:
  TLabel& label_;
};

// A push button in the classic look. Disabled, it keeps the raised border
// of an enabled button and draws its caption grey, embossed over a white
// copy one pixel down and right. The caption is drawn as it stands: "&"
// marks no accelerator and "@" no symbol. Space presses it as FLTK's button
// does; what Enter does is the key policy's (keys.cpp).
class ButtonWidget : public Fl_Button {
 public:
  explicit ButtonWidget(TButton& button) : Fl_Button(0, 0, 0, 0), button_(button) {
    clear_flag(SHORTCUT_LABEL);
    callback([](Fl_Widget*, void* data) { static_cast<TButton*>(data)->UserClick(); }, &button_);
  }

  /// Pressed as a click presses it.
  void Press() {
    set_changed();
    do_callback();
  }

  void draw() override {
    const bool down = value() != 0;
    // fl_draw_box, unlike draw_box, draws the frame in its active colours.
    fl_draw_box(down ? fl_down(box()) : box(), x(), y(), w(), h(),
                down ? selection_color() : color());
    fl_font(labelfont(), labelsize());
    if (active_r()) {
      fl_color(down ? fl_contrast(labelcolor(), selection_color()) : labelcolor());
      DrawCaption(0);
    } else {
      fl_color(FL_WHITE);
      DrawCaption(1);
      fl_color(kGrayText);
      DrawCaption(0);
    }
    if (Fl::focus() == this) draw_focus();
  }

 private:
  void DrawCaption(int offset) {
    const Fl_Boxtype frame = box();
    fl_draw(button_.Caption().c_str(), x() + Fl::box_dx(frame) + offset,
            y() + Fl::box_dy(frame) + offset, w() - Fl::box_dw(frame), h() - Fl::box_dh(frame),
            FL_ALIGN_CENTER, nullptr, 0);
  }

  TButton& button_;
};

class EditWidget : public Fl_Input {
 public:
  explicit EditWidget(TEdit& edit) : Fl_Input(0, 0, 0, 0), edit_(edit) {
    when(FL_WHEN_CHANGED);
    callback(
        [](Fl_Widget* widget, void* data) {
          static_cast<TEdit*>(data)->UserChangeText(static_cast<Fl_Input*>(widget)->value());
        },
        &edit_);
  }

  // A click gives the focus from within the press of the button.
  int handle(int event) override {
    const int handled = Fl_Input::handle(event);
    if (event == FL_FOCUS) edit_.UserFocused(Fl::event() == FL_PUSH);
    return handled;
  }

 private:
  TEdit& edit_;
};

// The controls of the widgets that peers were made for.
std::map<const void*, TControl*>& Controls() {
  static std::map<const void*, TControl*> controls;
  return controls;
}

// What every control's widget does: take its place, its state and the font.
// The kinds below add what their widget does with its text or picture.
class ControlPeer : public TControlPeer {
 public:
  ControlPeer(TControl& control, Fl_Widget& widget) : control_(control), widget_(widget) {
    Controls()[&widget_] = &control_;
  }
  ~ControlPeer() override { Controls().erase(&widget_); }

  void Changed(TChange change) override {
    switch (change) {
      case TChange::kBounds:
        Place();
        break;
      case TChange::kText:
        TextChanged();
        widget_.redraw();
        break;
      case TChange::kEnabled:
        control_.Enabled() ? widget_.activate() : widget_.deactivate();
        break;
      case TChange::kVisible:
        control_.Visible() ? widget_.show() : widget_.hide();
        break;
      case TChange::kFont:
        FontChanged();
        widget_.redraw();
        break;
      case TChange::kCursor:
        break;
      case TChange::kPicture:
        widget_.redraw();
        break;
      case TChange::kProgress:
        // Painted at once: Fl::flush() draws what is damaged without taking
        // any input, so a run that holds the thread still shows its progress.
        widget_.redraw();
        Fl::flush();
        break;
      case TChange::kSelectAll:
        SelectAll();
        break;
    }
  }

  /// Gives the new widget the control's state.
  void Realized() {
    FontChanged();
    Place();
    if (!control_.Enabled()) widget_.deactivate();
    if (!control_.Visible()) widget_.hide();
  }

  Fl_Widget& Widget() { return widget_; }

 protected:
  virtual void TextChanged() {}
  virtual void SelectAll() {}
  virtual void FontChanged() {
    const FontChoice font = ChooseFont(control_.Owner().Font());
    widget_.labelfont(font.face);
    widget_.labelsize(font.size);
  }

  void Place() {
    const TRect& bounds = control_.Bounds();
    widget_.resize(bounds.left, bounds.top, bounds.width, bounds.height);
    if (widget_.window()) widget_.window()->redraw();
  }

  TControl& control_;
  Fl_Widget& widget_;
};

class ButtonPeer : public ControlPeer {
 public:
  ButtonPeer(TButton& button, Fl_Widget& widget) : ControlPeer(button, widget), button_(button) {}

 protected:
  void TextChanged() override { widget_.copy_label(button_.Caption().c_str()); }

 private:
  TButton& button_;
};

class EditPeer : public ControlPeer {
 public:
  EditPeer(TEdit& edit, EditWidget& input) : ControlPeer(edit, input), edit_(edit), input_(input) {}

 protected:
  void TextChanged() override {
    if (edit_.Text() != input_.value()) input_.value(edit_.Text().c_str(), edit_.Text().size());
  }
  // The cursor after the text, the mark before it.
  void SelectAll() override { input_.position(input_.size(), 0); }
  void FontChanged() override {
    ControlPeer::FontChanged();
    const FontChoice font = ChooseFont(control_.Owner().Font());
    input_.textfont(font.face);
    input_.textsize(font.size);
  }

 private:
  TEdit& edit_;
  EditWidget& input_;
};

// Makes each kind's widget inside the window being built, and its peer.
class PeerMaker final : public TPeerMaker {
 public:
  std::unique_ptr<TControlPeer> MakeLabel(TLabel& label) override {
    return Realized(std::make_unique<ControlPeer>(label, *new LabelWidget(label)));
  }
  std::unique_ptr<TControlPeer> MakeButton(TButton& button) override {
    auto* widget = new ButtonWidget(button);
    widget->copy_label(button.Caption().c_str());
    return Realized(std::make_unique<ButtonPeer>(button, *widget));
  }
  std::unique_ptr<TControlPeer> MakeEdit(TEdit& edit) override {
    auto* widget = new EditWidget(edit);
    widget->value(edit.Text().c_str(), edit.Text().size());
    return Realized(std::make_unique<EditPeer>(edit, *widget));
  }
  std::unique_ptr<TControlPeer> MakeProgressBar(TProgressBar& bar) override {
    return Realized(std::make_unique<ControlPeer>(bar, *new ProgressWidget(bar)));
  }
  std::unique_ptr<TControlPeer> MakeImage(TImage& image) override {
    return Realized(std::make_unique<ControlPeer>(image, *new ImageWidget(image)));
  }
  std::unique_ptr<TControlPeer> MakePlain(TControl& control) override {
    auto* box = new Fl_Box(0, 0, 0, 0);
    box->box(FL_NO_BOX);
    return Realized(std::make_unique<ControlPeer>(control, *box));
  }

 private:
  template <class Peer>
  static std::unique_ptr<TControlPeer> Realized(std::unique_ptr<Peer> peer) {
    peer->Realized();
    return peer;
  }
};

class FormPeer : public TFormPeer {
 public:
  FormPeer(TForm& form, std::unique_ptr<FormWindow> window)
      : form_(form), window_(std::move(window)) {}

  void Changed(TChange change) override {
    switch (change) {
      case TChange::kText:
        window_->copy_label(form_.Caption().c_str());
        PublishTitle();
        break;
      case TChange::kBounds:
        window_->size(form_.ClientWidth(), form_.ClientHeight());
        break;
      default:
        window_->redraw();
        break;
    }
  }

  // X programs are not started maximised: every state shows the window as
  // the window manager places it.
  void Show(TWindowState) override {
    window_->show();
    PublishTitle();
  }

  void Hide() override { window_->hide(); }

  void Focus(TControl& control) override {
    // Every peer of this form's controls was made by PeerMaker.
    static_cast<ControlPeer*>(control.Peer())->Widget().take_focus();
  }

  FormWindow& Window() { return *window_; }

 private:
  // FLTK puts the caption's UTF-8 bytes into WM_NAME and WM_ICON_NAME as a
  // STRING, which X reads as Latin-1: whoever reads those (window managers
  // without _NET_WM_NAME, screen readers' bridges, xprop) would get mojibake.
  // Once FLTK has written them, they are written again as X encodes a text:
  // STRING while Latin-1 holds it, else COMPOUND_TEXT.
  void PublishTitle() {
    if (!window_->shown()) return;
    char* list[] = {const_cast<char*>(form_.Caption().c_str())};
    XTextProperty title;
    if (Xutf8TextListToTextProperty(fl_display, list, 1, XStdICCTextStyle, &title) != Success)
      return;
    XSetWMName(fl_display, fl_xid(window_.get()), &title);
    XSetWMIconName(fl_display, fl_xid(window_.get()), &title);
    XFree(title.value);
    XFlush(fl_display);
  }

  TForm& form_;
  std::unique_ptr<FormWindow> window_;
};

}  // namespace

void RealizeForm(TForm& form) {
  auto window = std::make_unique<FormWindow>(form, form.ClientWidth(), form.ClientHeight());
  window->copy_label(form.Caption().c_str());
  // No resizable child: the controls keep their place when the window is
  // resized, and any size is allowed.
  window->resizable(nullptr);
  window->size_range(1, 1, 0, 0);

  // FLTK's Tab key follows the order of the children.
  auto peer = std::make_unique<FormPeer>(form, std::move(window));
  PeerMaker maker;
  peer->Window().begin();
  for (TControl* control : form.RealizationOrder()) control->AttachPeer(control->MakePeer(maker));
  peer->Window().end();
  form.AttachPeer(std::move(peer));
}

bool TakeCloseWhileModal(int event, void* window) {
  return FormWindow::TakeCloseWhileModal(event, static_cast<Fl_Window*>(window));
}

TControl* ControlOf(const void* widget) {
  const auto found = Controls().find(widget);
  return found != Controls().end() ? found->second : nullptr;
}

void PressButton(TControl& control) {
  // Every peer of a button was made by PeerMaker, with a ButtonWidget.
  static_cast<ButtonWidget&>(static_cast<ControlPeer*>(control.Peer())->Widget()).Press();
}

void IconifyForms() {
  for (const auto& [widget, control] : Controls()) {
    (void)widget;
    TForm& form = control->Owner();
    auto* peer = dynamic_cast<FormPeer*>(form.Peer());
    if (peer != nullptr && form.Showing() && !peer->Window().shown()) peer->Window().iconize();
  }
}

TForm* FocusedForm() {
  Fl_Widget* focus = Fl::focus();
  auto* window = focus != nullptr ? dynamic_cast<FormWindow*>(focus->top_window()) : nullptr;
  return window != nullptr ? &window->Form() : nullptr;
}

void* WindowOf(const TForm& form) {
  auto* peer = dynamic_cast<FormPeer*>(form.Peer());
  return peer != nullptr ? &peer->Window() : nullptr;
}

TRect MonitorOf(const TForm* form) {
  auto* peer = form != nullptr ? dynamic_cast<FormPeer*>(form->Peer()) : nullptr;
  if (peer == nullptr || !peer->Window().shown()) return PrimaryMonitor();
  const Fl_Window& window = peer->Window();
  return MonitorAround({window.x(), window.y(), window.w(), window.h()});
}

}  // namespace qarvel::fltk
