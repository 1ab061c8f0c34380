#include "toolkit/qt/ScreenBackend.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string_view>

#include "toolkit/qt/QtBackend.h"

namespace tavrin::ui {
namespace {

// libxcb's connect, error test and disconnect, as xcb/xcb.h declares them (the connection is
// opaque here).
using XcbConnect = void* (*)(const char* displayName, int* screen);
using XcbHasError = int (*)(void* connection);
using XcbDisconnect = void (*)(void* connection);

// What xcb_connection_has_error answers, by its XCB_CONN_* code.
const char* XcbErrorText(int code) {
    switch (code) {
        case 1: return "the connection failed";
        case 4: return "out of memory";
        case 5: return "the request was too long";
        case 6: return "no such display";
        case 7: return "no such screen";
        default: return "the connection was refused";
    }
}

bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

}  // namespace

ScreenReach ProbeScreen(std::string& unreachable) {
    if (!CanReachScreen()) return ScreenReach::SCREEN_NONE;
    if (Named("QT_QPA_PLATFORM")) {
        const std::string_view platform = std::getenv("QT_QPA_PLATFORM");
        if (platform.starts_with("offscreen") || platform.starts_with("minimal")) return ScreenReach::SCREEN_HIDDEN;
        if (!platform.starts_with("xcb")) return ScreenReach::SCREEN_VISIBLE;
    } else if (Named("WAYLAND_DISPLAY") || !Named("DISPLAY")) {
        return ScreenReach::SCREEN_VISIBLE;
    }
    // The library Qt's X platform loads anyway; without it Qt's own message will follow.
    void* xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (xcb == nullptr) return ScreenReach::SCREEN_VISIBLE;
    const auto connect = reinterpret_cast<XcbConnect>(dlsym(xcb, "xcb_connect"));
    const auto hasError = reinterpret_cast<XcbHasError>(dlsym(xcb, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<XcbDisconnect>(dlsym(xcb, "xcb_disconnect"));
    ScreenReach reach = ScreenReach::SCREEN_VISIBLE;
    if (connect != nullptr && hasError != nullptr && disconnect != nullptr) {
        void* connection = connect(nullptr, nullptr);
        if (const int code = hasError(connection); code != 0) {
            reach = ScreenReach::SCREEN_UNREACHABLE;
            unreachable = XcbErrorText(code);
        }
        disconnect(connection);  // also for a failed connection, which xcb allocated
    }
    dlclose(xcb);
    return reach;
}

bool CanReachScreen() { return CQtBackend::CanReachScreen(); }

std::unique_ptr<IWindowBackend> MakeScreenBackend(int& argc, char** argv) {
    return std::make_unique<CQtBackend>(argc, argv);
}

void SetFrameListener(IWindowBackend& backend, std::function<void()> listener) {
    static_cast<CQtBackend&>(backend).SetFrameListener(std::move(listener));
}

}  // namespace tavrin::ui
