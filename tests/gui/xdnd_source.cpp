/*
 * Plays the source side of an XDND drag against another client's window. It reads the target's
 * XdndAware version, takes XdndSelection with an unmapped one-pixel window, sends XdndEnter and
 * XdndPosition, and waits for XdndStatus. If the target accepts, it sends XdndDrop and answers the
 * target's selection requests (the data in the offered type, or the TARGETS list) until
 * XdndFinished arrives. TakeEventsUntil bounds each wait by kAnswerPatience. Drop uses the
 * connection without checking it, so callers check Connected() first.
 */
#include "tests/gui/xdnd_source.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace qarvel::testing {

namespace {

using Clock = std::chrono::steady_clock;
// Applies to each of Drop's two waits separately, so one drop can take about twice this.
constexpr std::chrono::seconds kAnswerPatience{5};
// The highest version this source speaks; Drop uses the lower of this and the target's version.
constexpr long kXdndVersion = 5;

Atom Intern(Display* display, const char* name) { return XInternAtom(display, name, False); }

// With NoEventMask the event goes only to the client that created `to`. The flush sends it at once
// rather than with the next buffered request.
void SendClientMessage(Display* display, Window to, Atom type, long l0, long l1 = 0, long l2 = 0,
                       long l3 = 0, long l4 = 0) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = to;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  event.xclient.data.l[0] = l0;
  event.xclient.data.l[1] = l1;
  event.xclient.data.l[2] = l2;
  event.xclient.data.l[3] = l3;
  event.xclient.data.l[4] = l4;
  XSendEvent(display, to, False, NoEventMask, &event);
  XFlush(display);
}

// Takes events until `done` holds for one or the patience runs out.
bool TakeEventsUntil(Display* display, const std::function<bool(const XEvent&)>& done) {
  // The deadline is checked only between batches, so one batch of queued events is always drained
  // even after time runs out.
  const auto deadline = Clock::now() + kAnswerPatience;
  while (Clock::now() < deadline) {
    // XPending also reads from the socket; events that Xlib has already buffered would not wake
    // poll, so they are taken first.
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (done(event)) return true;
    }
    pollfd ready{ConnectionNumber(display), POLLIN, 0};
    // Sleeps at most 50 ms, or less when data arrives, so the loop does not spin.
    poll(&ready, 1, 50);
  }
  return false;
}

// The XDND version that `window` understands (0: none).
long AwareVersion(Display* display, Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  long version = 0;
  // Asks for one 32-bit item; XdndAware holds the version as an atom-typed value.
  if (XGetWindowProperty(display, window, Intern(display, "XdndAware"), 0, 1, False, XA_ATOM, &type,
                         &format, &items, &after, &data) == Success &&
      data != nullptr) {
    // A missing property, another format or more items leaves the version at 0.
    if (format == 32 && items == 1) version = static_cast<long>(*reinterpret_cast<Atom*>(data));
    XFree(data);
  }
  return version;
}

}  // namespace

XdndSource::XdndSource(const std::string& display) {
  display_ = XOpenDisplay(display.c_str());
  // On failure source_ stays 0, and the destructor and Connected() treat the object as
  // unconnected.
  if (display_ == nullptr) return;
  // Never mapped: it owns the selection and receives the target's answers.
  source_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
}

XdndSource::~XdndSource() {
  if (display_ == nullptr) return;
  XDestroyWindow(display_, source_);
  XCloseDisplay(display_);
}

DropOutcome XdndSource::Drop(unsigned long window, int x, int y, const std::string& type,
                             const std::string& data) {
  DropOutcome outcome;
  // Worked case: a target advertising 4 gets version 4, one advertising 7 gets 5.
  const long version = std::min(AwareVersion(display_, window), kXdndVersion);
  // Unaware targets (0) and versions below 3 get no messages, and every field of the outcome stays
  // false.
  if (version < 3) return outcome;
  const Atom selection = Intern(display_, "XdndSelection");
  const Atom status = Intern(display_, "XdndStatus");
  const Atom finished = Intern(display_, "XdndFinished");
  const Atom targets = Intern(display_, "TARGETS");
  const Atom data_type = Intern(display_, type.c_str());
  // The target reads the data by converting this selection, so it must be owned before XdndEnter
  // names the source.
  XSetSelectionOwner(display_, selection, source_, CurrentTime);

  int root_x = 0;
  int root_y = 0;
  Window child = 0;
  // XdndPosition carries root coordinates, so the point inside `window` is translated first.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &root_x, &root_y,
                        &child);
  // The version sits in the top byte of data.l[1]. Bit 0 stays clear, so the types are the ones
  // listed in l[2..4]; here there is one.
  SendClientMessage(display_, window, Intern(display_, "XdndEnter"), static_cast<long>(source_),
                    version << 24, static_cast<long>(data_type));
  // Root x goes in the high 16 bits and y in the low: (300, 200) becomes 0x012C00C8.
  SendClientMessage(display_, window, Intern(display_, "XdndPosition"), static_cast<long>(source_),
                    0, (long{root_x} << 16) | root_y, CurrentTime,
                    static_cast<long>(Intern(display_, "XdndActionCopy")));
  // Every other event that arrives during this wait is discarded.
  outcome.answered = TakeEventsUntil(display_, [&](const XEvent& event) {
    if (event.type != ClientMessage || event.xclient.message_type != status) return false;
    // Bit 0 of data.l[1] is the target's accept flag.
    outcome.accepted = (event.xclient.data.l[1] & 1) != 0;
    return true;
  });
  // Both a refusal and a timeout end the drag with XdndLeave; `answered` tells them apart.
  if (!outcome.accepted) {
    SendClientMessage(display_, window, Intern(display_, "XdndLeave"), static_cast<long>(source_));
    return outcome;
  }

  SendClientMessage(display_, window, Intern(display_, "XdndDrop"), static_cast<long>(source_), 0,
                    CurrentTime);
  // A timeout here leaves `finished` false; the result is not needed otherwise.
  TakeEventsUntil(display_, [&](const XEvent& event) {
    // Returns false after answering, so the loop keeps serving requests until XdndFinished.
    if (event.type == SelectionRequest && event.xselectionrequest.selection == selection) {
      const XSelectionRequestEvent& request = event.xselectionrequest;
      XSelectionEvent answer{};
      answer.type = SelectionNotify;
      answer.requestor = request.requestor;
      answer.selection = request.selection;
      answer.target = request.target;
      answer.time = request.time;
      answer.property = request.property;
      // The data goes as 8-bit items of the requested type, so embedded zero bytes survive.
      if (request.target == data_type) {
        outcome.requested = true;
        XChangeProperty(display_, request.requestor, request.property, data_type, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(data.data()),
                        static_cast<int>(data.size()));
      } else if (request.target == targets) {
        const Atom offered[] = {targets, data_type};
        XChangeProperty(display_, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), 2);
      } else {
        answer.property = None;
      }
      XSendEvent(display_, request.requestor, False, NoEventMask,
                 reinterpret_cast<XEvent*>(&answer));
      XFlush(display_);
      return false;
    }
    if (event.type != ClientMessage || event.xclient.message_type != finished) return false;
    outcome.finished = true;
    return true;
  });
  return outcome;
}

}  // namespace qarvel::testing
