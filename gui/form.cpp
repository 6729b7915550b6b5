/*
 * Holds a form's caption, client size, font and controls, and forwards each real change to its
 * peer through NotifyPeer, which does nothing until Realize has had the backend attach one.
 * Realize first scales the form and its controls once for the screen's density, so the widgets are
 * built at the scaled sizes. Show realizes on demand and focuses the first tab stop on the first
 * show only. User closes and file drops reach the form's handlers through Application's
 * HandleEvent.
 */
#include "gui/form.h"

#include <algorithm>

#include "gui/application.h"
#include "gui/backend.h"
#include "gui/density.h"

namespace qarvel {

TForm::TForm(std::string name) : name_(std::move(name)) {}

TForm::~TForm() {
  // Application drops its pending close and minimised records of this form, and the controls'
  // peers go before the form's own peer.
  Application().ForgetCloseRequest(*this);
  Application().ForgetMinimised(*this);
  for (const auto& control : controls_) control->AttachPeer(nullptr);
  peer_.reset();
}

void TForm::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  NotifyPeer(TChange::kText);
}

void TForm::SetClientSize(int width, int height) {
  if (width == client_width_ && height == client_height_) return;
  client_width_ = width;
  client_height_ = height;
  NotifyPeer(TChange::kBounds);
}

void TForm::SetFont(TFont font) {
  if (font == font_) return;
  font_ = std::move(font);
  NotifyPeer(TChange::kFont);
  // Before realization no control is told; the peers made then read the form's font themselves.
  if (!peer_) return;
  for (const auto& control : controls_) control->FormFontChanged();
}

std::vector<TControl*> TForm::Controls() const {
  std::vector<TControl*> controls;
  for (const auto& control : controls_) controls.push_back(control.get());
  return controls;
}

std::vector<TControl*> TForm::TabCycle() const {
  std::vector<TControl*> cycle;
  for (const auto& control : controls_) {
    if (control->TabOrder() >= 0) cycle.push_back(control.get());
  }
  // Negative tab orders were left out above; stable_sort keeps controls with equal orders in
  // creation order.
  std::stable_sort(cycle.begin(), cycle.end(), [](const TControl* a, const TControl* b) {
    return a->TabOrder() < b->TabOrder();
  });
  return cycle;
}

std::vector<TControl*> TForm::RealizationOrder() const {
  // Tab cycle first, then the rest in creation order; then each control naming another moves just
  // before it: cycle A, B with L naming B gives A, L, B.
  std::vector<TControl*> order = TabCycle();
  for (const auto& control : controls_) {
    if (std::find(order.begin(), order.end(), control.get()) == order.end())
      order.push_back(control.get());
  }
  for (const auto& control : controls_) {
    TControl* named = control->NamedControl();
    if (named == nullptr || named == control.get()) continue;
    // Every control is already in order, so this find never gives end().
    order.erase(std::find(order.begin(), order.end(), control.get()));
    const auto place = std::find(order.begin(), order.end(), named);
    order.insert(place, control.get());
  }
  return order;
}

TControl* TForm::FirstTabStop() const {
  for (TControl* control : TabCycle()) {
    if (control->TabStopNow()) return control;
  }
  return nullptr;
}

void TForm::ScaleBy(int multiplier, int divisor) {
  // Equal or non-positive factors leave everything unscaled.
  if (multiplier == divisor || multiplier <= 0 || divisor <= 0) return;
  auto scale = [&](int value) { return ScaleLength(value, multiplier, divisor); };
  TFont font = font_;
  font.height = scale(font.height);
  SetFont(font);
  SetClientSize(scale(client_width_), scale(client_height_));
  for (const auto& control : controls_) control->ScaleBy(multiplier, divisor);
}

void TForm::ScaleForTextHeight(int text_height) { ScaleBy(text_height, kDesignTextHeight); }

void TForm::Realize() {
  if (peer_) return;
  // Scaled once, before the backend builds widgets, so they start at the scaled sizes.
  if (!density_applied_) ScaleForTextHeight(TextHeightAt(Backend().DotsPerInch()));
  density_applied_ = true;
  Backend().Realize(*this);
}

void TForm::Show(TWindowState state) {
  Realize();
  showing_ = true;
  if (!peer_) return;
  peer_->Show(state);
  // Focus is given on the first show only, to the first control that can take it now.
  if (shown_once_) return;
  shown_once_ = true;
  if (TControl* first = FirstTabStop()) peer_->Focus(*first);
}

void TForm::ShowMinimised() {
  Realize();
  showing_ = true;
  Application().Minimise(/*activate_another=*/false);
}

bool TForm::UserMinimise() {
  if (Application().MainForm() != this) return false;
  Application().Minimise(/*activate_another=*/true);
  return true;
}

TControl* TForm::FocusOnActivation() const {
  const bool owned = std::any_of(
      controls_.begin(), controls_.end(),
      [this](const std::unique_ptr<TControl>& control) { return control.get() == focused_; });
  // The remembered control counts only while it belongs to this form and can take focus now.
  if (owned && focused_->CanFocus() && focused_->Enabled() && focused_->Visible()) return focused_;
  return FirstTabStop();
}

void TForm::Close() {
  // OnClose runs before the window hides; closing the main form ends the application.
  if (OnClose) OnClose(this);
  showing_ = false;
  if (peer_) peer_->Hide();
  if (Application().MainForm() == this) Application().Terminate();
}

void TForm::UserClose() {
  // A close asked for while a handler is under way (a run, the box after it)
  // neither cuts the handler short nor goes unheard: it follows the handler.
  if (Application().HandlerUnderWay()) {
    Application().CloseAfterHandler(*this);
    return;
  }
  Application().HandleEvent([this] { Close(); });
}

// Refused without a handler or while a modal box or dialog is open; UserDropFile checks again
// before running the handler.
bool TForm::TakesDrops() const { return OnDropFile && !Application().ModalOpen(); }

void TForm::UserDropFile(const std::string& path) {
  if (!TakesDrops()) return;
  Application().HandleEvent([this, &path] { OnDropFile(this, path); });
}

void TForm::AttachPeer(std::unique_ptr<TFormPeer> peer) { peer_ = std::move(peer); }

void TForm::NotifyPeer(TChange change) {
  if (peer_) peer_->Changed(change);
}

}  // namespace qarvel
