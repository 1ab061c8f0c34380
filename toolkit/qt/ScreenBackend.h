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
    SCREEN_UNREACHABLE,  // the display named is empty, or refuses a connection (Qt would abort)
    SCREEN_VISIBLE,      // a display a person sees
    SCREEN_HIDDEN,       // a platform without one (QT_QPA_PLATFORM offscreen or minimal)
};

// CanReachScreen, then the display Qt would open: a Wayland display named is tried on its
// socket; when the X display is to be used (no Wayland display listening, no other platform
// named), a trial connection to it, made and closed through libxcb loaded for the purpose. An
// empty DISPLAY or WAYLAND_DISPLAY is unreachable. Sets unreachable's text to the display and
// its failure, `":93" (the connection failed)` or `(DISPLAY is empty)` (one line, no line end).
ScreenReach ProbeScreen(std::string& unreachable);

// The Qt backend on the running application, or on one made from the arguments, which must
// outlive it. Precondition: CanReachScreen().
std::unique_ptr<IWindowBackend> MakeScreenBackend(int& argc, char** argv);

// Called after each frame the backend's window painted (measurements). `backend` comes from
// MakeScreenBackend.
void SetFrameListener(IWindowBackend& backend, std::function<void()> listener);

}  // namespace tavrin::ui
