#include "toolkit/qt/ScreenBackend.h"

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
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

bool Set(const char* variable) { return std::getenv(variable) != nullptr; }

// Whether a Wayland compositor listens on the socket WAYLAND_DISPLAY names: an absolute path,
// or a name in XDG_RUNTIME_DIR, as libwayland-client reads it.
bool WaylandListens(const char* display) {
    std::string path = display;
    if (path.front() != '/') {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime == nullptr || runtime[0] == '\0') return false;
        path = std::string(runtime) + "/" + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socketFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketFd < 0) return false;
    const bool listens = connect(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(socketFd);
    return listens;
}

// A trial connection to the X display DISPLAY names, through libxcb loaded for the purpose.
ScreenReach ProbeX(std::string& unreachable) {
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
            unreachable = std::string("\"") + std::getenv("DISPLAY") + "\" (" + XcbErrorText(code) + ")";
        }
        disconnect(connection);  // also for a failed connection, which xcb allocated
    }
    dlclose(xcb);
    return reach;
}

}  // namespace

ScreenReach ProbeScreen(std::string& unreachable) {
    if (!CanReachScreen()) return ScreenReach::SCREEN_NONE;
    if (Named("QT_QPA_PLATFORM")) {
        const std::string_view platform = std::getenv("QT_QPA_PLATFORM");
        if (platform.starts_with("offscreen") || platform.starts_with("minimal")) return ScreenReach::SCREEN_HIDDEN;
        if (platform.starts_with("wayland")) {
            const char* wayland = Named("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "wayland-0";
            if (WaylandListens(wayland)) return ScreenReach::SCREEN_VISIBLE;
            unreachable = std::string("\"") + wayland + "\" (no Wayland display listens there)";
            return ScreenReach::SCREEN_UNREACHABLE;
        }
        if (!platform.starts_with("xcb")) return ScreenReach::SCREEN_VISIBLE;
        if (!Named("DISPLAY")) {
            unreachable = Set("DISPLAY") ? "(DISPLAY is empty)" : "(DISPLAY is not set)";
            return ScreenReach::SCREEN_UNREACHABLE;
        }
        return ProbeX(unreachable);
    }
    // Qt takes the Wayland display when one listens, else the X display; named but empty or
    // dead, either would end in Qt's abort.
    if (Named("WAYLAND_DISPLAY")) {
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if (WaylandListens(wayland)) return ScreenReach::SCREEN_VISIBLE;
        if (!Named("DISPLAY")) {
            unreachable = std::string("\"") + wayland + "\" (no Wayland display listens there)";
            return ScreenReach::SCREEN_UNREACHABLE;
        }
    } else if (!Named("DISPLAY")) {
        unreachable = Set("DISPLAY") ? "(DISPLAY is empty)" : "(WAYLAND_DISPLAY is empty)";
        return ScreenReach::SCREEN_UNREACHABLE;
    }
    return ProbeX(unreachable);
}

bool CanReachScreen() { return CQtBackend::CanReachScreen(); }

std::unique_ptr<IWindowBackend> MakeScreenBackend(int& argc, char** argv) {
    return std::make_unique<CQtBackend>(argc, argv);
}

void SetFrameListener(IWindowBackend& backend, std::function<void()> listener) {
    static_cast<CQtBackend&>(backend).SetFrameListener(std::move(listener));
}

}  // namespace tavrin::ui
