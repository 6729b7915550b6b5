// The FLTK backend's dispatch of events: every key event of every window of
// the program (its forms, its boxes, FLTK's file chooser) is turned into the
// key policy's terms (TApplication::UserKey) and what the policy decides is
// done; a form's close while a box is modal reaches the form
// (TakeCloseWhileModal); everything else goes on as FLTK dispatches it.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/XKBlib.h>

#include <vector>

#include "gui/application.h"
#include "gui/fltk/internal.h"

namespace qarvel::fltk {

namespace {

// The key codes that an X keymap (a bit for each) holds down.
void TakeKeymap(const char keys[32]) {
  std::vector<int> down;
  for (int code = 0; code < 256; ++code)
    if ((keys[code / 8] >> (code % 8)) & 1) down.push_back(code);
  Application().UserKeysDown(down);
}

// The server tells a window that gets the input focus or the pointer which
// keys are down at that moment (KeymapNotify, in order with the key
// events): the key policy learns of keys pressed or released meanwhile in
// another program.
int TakeServersKeys(void* event, void*) {
  const auto* x_event = static_cast<const XEvent*>(event);
  if (x_event->type == KeymapNotify) TakeKeymap(x_event->xkeymap.key_vector);
  return 0;
}

TKey KeyOf(int key) {
  if (key == FL_Enter || key == FL_KP_Enter) return TKey::kEnter;
  if (key == FL_Escape) return TKey::kEscape;
  if (key == FL_F + 4) return TKey::kF4;
  return TKey::kOther;
}

int Dispatch(int event, Fl_Window* window) {
  if (TakeCloseWhileModal(event, window)) return 1;
  const bool key_event = (event == FL_KEYDOWN || event == FL_KEYUP) && fl_xevent != nullptr &&
                         (fl_xevent->type == KeyPress || fl_xevent->type == KeyRelease);
  if (!key_event) return Fl::handle_(event, window);

  // A held key repeats as presses without releases (the server's detectable
  // auto-repeat, or FLTK's joining of the release with the press after it):
  // which a press is, the key policy tells.
  TKeyEvent key;
  key.code = static_cast<int>(fl_xevent->xkey.keycode & 0xFF);
  key.key = KeyOf(Fl::event_key());
  key.alt = (Fl::event_state() & (FL_ALT | FL_META)) != 0;
  key.stroke = event == FL_KEYUP ? TKeyStroke::kRelease : TKeyStroke::kDown;
  TControl* target = Fl::modal() == nullptr ? ControlOf(Fl::focus()) : nullptr;
  switch (Application().UserKey(key, target)) {
    case TKeyAction::kDrop:
    case TKeyAction::kCloseEarlierForm:  // never: X keys carry no time here
      return 1;
    case TKeyAction::kPressButton:
      if (!PressOpenBox() && target != nullptr) PressButton(*target);
      return 1;
    case TKeyAction::kNative:
      break;
  }
  return Fl::handle_(event, window);
}

}  // namespace

void InstallKeyPolicy() {
  Bool supported = False;
  XkbSetDetectableAutoRepeat(fl_display, True, &supported);
  char keys[32] = {};
  XQueryKeymap(fl_display, keys);
  TakeKeymap(keys);
  Fl::add_system_handler(TakeServersKeys, nullptr);
  Fl::event_dispatch(Dispatch);
}

}  // namespace qarvel::fltk
