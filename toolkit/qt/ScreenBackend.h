// The Qt backend as a program's entry sees it, without a Qt header: whether there is a screen,
// the backend made from the program's arguments, and a call after every painted frame.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "toolkit/window/WindowBackend.h"

namespace tavrin::ui {

// Whether a screen can be opened (a Wayland or X display, or a platform named in
// QT_QPA_PLATFORM); without one Qt would abort.
bool CanReachScreen();

enum class ScreenReach {
    SCREEN_NONE,         // no display named: CanReachScreen() is false
    SCREEN_UNREACHABLE,  // the X display DISPLAY names refuses a connection (Qt would abort)
    SCREEN_VISIBLE,      // a display a person sees
    SCREEN_HIDDEN,       // a platform without one (QT_QPA_PLATFORM offscreen or minimal)
};

// CanReachScreen, and when the X display is to be used (no Wayland display, no other
// platform named), a trial connection to it, made and closed through libxcb loaded for the
// purpose. Sets unreachable's text to the connection's failure (one line, no line end).
ScreenReach ProbeScreen(std::string& unreachable);

// The Qt backend on the running application, or on one made from the arguments, which must
// outlive it. Precondition: CanReachScreen().
std::unique_ptr<IWindowBackend> MakeScreenBackend(int& argc, char** argv);

// Called after each frame the backend's window painted (measurements). `backend` comes from
// MakeScreenBackend.
void SetFrameListener(IWindowBackend& backend, std::function<void()> listener);

}  // namespace tavrin::ui
