// What the window base needs of the screen: the native window, show states, icons, the
// message queue, message boxes, process exit and the COM apartment. The Qt backend implements
// it; CHeadlessBackend records it for tests.
#pragma once

#include <optional>
#include <string>

#include "toolkit/controls/ControlHooks.h"
#include "toolkit/controls/Control.h"
#include "toolkit/core/Geometry.h"
#include "toolkit/resources/ImageHeader.h"
#include "toolkit/window/UiManager.h"

namespace tavrin::ui {

// Window style bits as the Win32 headers number them (the values are part of the program's
// window description).
constexpr unsigned WINDOW_STYLE_CAPTION = 0x00C00000u;
constexpr unsigned WINDOW_STYLE_OVERLAPPEDWINDOW = 0x00CF0000u;
constexpr unsigned WINDOW_STYLE_VISIBLE = 0x10000000u;
constexpr unsigned WINDOW_STYLE_CLIPSIBLINGS = 0x04000000u;
constexpr unsigned WINDOW_STYLE_CLIPCHILDREN = 0x02000000u;
constexpr unsigned CLASS_STYLE_DBLCLKS = 0x0008u;

// System commands (the WM_SYSCOMMAND values).
constexpr int SYSCOMMAND_MINIMIZE = 0xF020;
constexpr int SYSCOMMAND_MAXIMIZE = 0xF030;
constexpr int SYSCOMMAND_CLOSE = 0xF060;
constexpr int SYSCOMMAND_RESTORE = 0xF120;

enum class ShowState { Hidden, Normal, Maximized, Minimized };

inline void PrintTo(ShowState state, std::ostream* os) {
    constexpr const char* NAMES[] = {"Hidden", "Normal", "Maximized", "Minimized"};
    *os << NAMES[static_cast<int>(state)];
}
enum class ShowCommand { Show, Restore, Maximize, Minimize };
enum class MessageIcon { Information, Warning, Error };

enum class MessageKind { Quit, Close, PointerDown, PointerUp, PointerMove, PointerLeave, KeyDown,
                         Resize, SysCommand };

struct WindowMessage {
    MessageKind kind = MessageKind::Quit;
    Point point;         // pointer messages, client coordinates
    Key key = Key::Other;
    Size size;           // Resize: the new client size
    int exitCode = 0;    // Quit
    int command = 0;     // SysCommand

    static WindowMessage Of(MessageKind kind) {
        WindowMessage m;
        m.kind = kind;
        return m;
    }
    static WindowMessage Pointer(MessageKind kind, Point at) {
        WindowMessage m = Of(kind);
        m.point = at;
        return m;
    }
    static WindowMessage KeyPress(Key pressed) {
        WindowMessage m = Of(MessageKind::KeyDown);
        m.key = pressed;
        return m;
    }
};

struct NativeWindowParams {
    std::string className;
    unsigned classStyle = 0;
    std::u16string title;
    unsigned style = 0;
    unsigned exStyle = 0;
    Rect rect;  // screen pixels
};

// A window receiving the messages of the loop.
class IMessageTarget {
public:
    virtual ~IMessageTarget() = default;
    // Sees every message first; true when it consumed it.
    virtual bool PreTranslate(const WindowMessage& message) = 0;
    virtual void HandleMessage(const WindowMessage& message) = 0;
};

class IWindowBackend : public IControlHooks {
public:
    // COM in the apartment model on this thread (the web browser needs it).
    virtual bool InitializeApartment() = 0;
    virtual void ShutdownApartment() = 0;

    // The target receives the window's messages until DestroyNativeWindow.
    virtual bool CreateNativeWindow(const NativeWindowParams& params, IMessageTarget* target) = 0;
    virtual void DestroyNativeWindow() = 0;
    virtual IMessageTarget* Target() const = 0;
    virtual void MoveWindow(const Rect& rect) = 0;
    // The work area of the monitor the window is on.
    virtual Rect WorkArea() const = 0;
    virtual void SetShowState(ShowState state) = 0;
    virtual void SetMinimumSize(Size size) = 0;
    // A rectangle of `size` with corner ellipses of `corner`.
    virtual void SetWindowRegion(Size size, Size corner) = 0;
    virtual void SetIcons(const IconImage& large, const IconImage& small) = 0;
    // The platform takes over the pointer to move or resize the window.
    virtual void BeginMove() = 0;
    virtual void BeginResize(HitZone zone) = 0;

    virtual void PostWindowMessage(const WindowMessage& message) = 0;
    // The next message, waiting for one; nullopt when no more can come.
    virtual std::optional<WindowMessage> NextMessage() = 0;

    virtual void ShowMessageBox(const std::u16string& text, const std::u16string& caption,
                                MessageIcon icon) = 0;
    // Ends the process (a headless backend records the request and returns).
    virtual void ExitProcess(int exitCode) = 0;
};

// Code RunMessageLoop answers when the backend runs out of messages without a quit.
constexpr int MESSAGE_LOOP_DRAINED = -1;

// Runs until the quit message and answers its exit code; each message is offered to the
// target's PreTranslate before HandleMessage.
int RunMessageLoop(IWindowBackend& backend);

}  // namespace tavrin::ui
