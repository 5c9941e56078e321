#include "ScreenWatch.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <chrono>

namespace kavos::bench {
namespace {

long long Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A window and its damage object go with the program that made them, between one of this
// watcher's events and its answer to it: such an error is no reason to stop.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

ScreenWatch::ScreenWatch(const QString& display) {
  XSetErrorHandler(IgnoreError);
  display_ = XOpenDisplay(display.toLocal8Bit().constData());
  if (!display_) return;
  int damageError = 0;
  if (!XDamageQueryExtension(display_, &damageEvent_, &damageError)) {
    XCloseDisplay(display_);
    display_ = nullptr;
    return;
  }
  // A top-level window of a program without a window manager is a child of the root: its
  // mapping is reported to whoever selects the root's substructure.
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
  XSync(display_, False);
}

ScreenWatch::~ScreenWatch() {
  if (display_) XCloseDisplay(display_);
}

void ScreenWatch::Reset() {
  // The windows are gone with their program, and their damage objects with them.
  XSync(display_, False);
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
  }
  damages_.clear();
  window_ = 0;
  mapped_ = drawn_ = 0;
}

void ScreenWatch::Poll(int milliseconds) {
  pollfd connection{ConnectionNumber(display_), POLLIN, 0};
  if (XPending(display_) == 0) poll(&connection, 1, milliseconds);
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    const long long now = Now();
    if (event.type == CreateNotify && !event.xcreatewindow.override_redirect) {
      // Watched from its creation, well before the program can draw into it.
      damages_[event.xcreatewindow.window] =
          XDamageCreate(display_, event.xcreatewindow.window, XDamageReportNonEmpty);
      XFlush(display_);
    } else if (event.type == MapNotify && window_ == 0 && damages_.count(event.xmap.window)) {
      window_ = event.xmap.window;
      mapped_ = now;
    } else if (event.type == damageEvent_ + XDamageNotify) {
      const auto& damage = reinterpret_cast<XDamageNotifyEvent&>(event);
      // Only what is drawn into the mapped window counts: a window mapped without a background
      // of its own shows nothing until the program draws.
      if (window_ != 0 && damage.drawable == window_ && drawn_ == 0) drawn_ = now;
      XDamageSubtract(display_, damage.damage, None, None);
    }
  }
}

std::optional<long long> ScreenWatch::Viewable() const {
  if (mapped_ == 0 || drawn_ == 0) return std::nullopt;
  return std::max(mapped_, drawn_);
}

}  // namespace kavos::bench
