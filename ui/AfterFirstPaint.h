// Runs work once the program's first window has painted, for what a window
// needs only once it is on the screen: the program's icon, which the X11
// platform renders at four sizes and hands to the display server when a window
// is made, need not delay the window's first picture.
#pragma once

#include <functional>

namespace kavos {

// Runs `work` from the event loop just after the first paint of any window of
// the application. Needs the application object.
void AfterFirstPaint(std::function<void()> work);

}  // namespace kavos
