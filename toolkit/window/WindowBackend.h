// What the window base needs of the screen: a native window described in plain terms, show
// states, icons, cursors, the event loop, message boxes and process exit. The backend runs the
// loop and calls the window (IWindowTarget) as events arrive. The Qt backend implements it;
// CHeadlessBackend keeps a queue that tests pump and records everything else.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "toolkit/controls/Control.h"
#include "toolkit/controls/ControlHooks.h"
#include "toolkit/core/Geometry.h"
#include "toolkit/core/Painter.h"
#include "toolkit/resources/ImageDecoder.h"
#include "toolkit/resources/ImageHeader.h"
#include "toolkit/window/UiManager.h"

namespace tavrin::ui {

enum class ShowState { Hidden, Normal, Maximized, Minimized };

inline void PrintTo(ShowState state, std::ostream* os) {
    constexpr const char* NAMES[] = {"Hidden", "Normal", "Maximized", "Minimized"};
    *os << NAMES[static_cast<int>(state)];
}
enum class ShowCommand { Show, Restore, Maximize, Minimize };
enum class MessageIcon { Information, Warning, Error };

enum class PointerButton { Left, Right, Middle, Other };

enum class MessageKind {
    Quit,                // ends the loop (headless queue only; see IWindowBackend::Quit)
    Close,               // destroy the window
    PointerDown,         // a button pressed
    PointerDoubleClick,  // the second press of a double click (instead of a PointerDown)
    PointerUp,
    PointerMove,
    PointerLeave,        // the pointer left the window
    Wheel,
    KeyDown,
    KeyUp,
    TextInput,           // typed characters, outside any native editor
    Deactivate,          // another window became active
    CaptureLost,         // the pointer grab ended without a release
    Resize,              // the client area has a new size
    Move,                // the window has a new position on the screen
    StateChange,         // the desktop changed the show state (task bar, window manager)
    Timer,               // a tick of IControlHooks::StartTimer
};

struct WindowMessage {
    MessageKind kind = MessageKind::Quit;
    Point point;           // pointer messages and Wheel: client pixels; Move: the window's
                           // top-left on the screen
    PointerButton button = PointerButton::Left;  // PointerDown, PointerDoubleClick, PointerUp
    unsigned modifiers = MODIFIER_NONE;          // pointer and key messages
    int wheelDelta = 0;    // Wheel: WHEEL_NOTCH per notch, positive away from the user
    Key key = Key::Other;  // KeyDown, KeyUp
    std::u16string text;   // TextInput
    Size size;             // Resize: the new client size
    ShowState state = ShowState::Normal;  // StateChange
    int timerId = 0;       // Timer
    int exitCode = 0;      // Quit

    static WindowMessage Of(MessageKind kind) {
        WindowMessage m;
        m.kind = kind;
        return m;
    }
    static WindowMessage Pointer(MessageKind kind, Point at, unsigned modifiers = MODIFIER_NONE) {
        WindowMessage m = Of(kind);
        m.point = at;
        m.modifiers = modifiers;
        return m;
    }
    static WindowMessage KeyPress(Key pressed, unsigned modifiers = MODIFIER_NONE) {
        WindowMessage m = Of(MessageKind::KeyDown);
        m.key = pressed;
        m.modifiers = modifiers;
        return m;
    }
};

// The native window in plain terms. Sizes and positions are logical pixels: on a screen with a
// device pixel ratio of 2 a 500 x 400 window covers 1000 x 800 device pixels.
struct NativeWindowParams {
    std::string className;     // the program's name for the desktop (window class, app id)
    std::u16string title;
    bool frameless = true;     // no title bar or border of the desktop's: the skin draws them
    bool resizable = true;     // the edges resize (the window base asks through BeginResize)
    bool visible = false;      // shown at once
    Rect rect;                 // on the screen
};

// The window, as the backend calls it while it runs the loop.
class IWindowTarget {
public:
    virtual ~IWindowTarget() = default;
    // Sees every message first; true when it consumed it.
    virtual bool PreTranslate(const WindowMessage& message) = 0;
    virtual void HandleMessage(const WindowMessage& message) = 0;
    // Runs a pending layout. The backend calls it after IControlHooks::ScheduleLayout and
    // before painting, never from inside a paint.
    virtual void UpdateLayout() = 0;
    // Draws `area` (client pixels); never lays out.
    virtual void Paint(IPainter& painter, const Rect& area) = 0;
};

// What a backend does with each message of the window: PreTranslate, then HandleMessage
// unless consumed.
inline void DeliverMessage(IWindowTarget& target, const WindowMessage& message) {
    if (!target.PreTranslate(message)) target.HandleMessage(message);
}

class IWindowBackend : public IControlHooks {
public:
    // The target receives the window's messages until DestroyNativeWindow. False when no
    // window could be made.
    virtual bool CreateNativeWindow(const NativeWindowParams& params, IWindowTarget* target) = 0;
    virtual void DestroyNativeWindow() = 0;
    virtual void MoveWindow(const Rect& rect) = 0;
    // The work area (screen less panels and task bars) of the screen the window is on.
    virtual Rect WorkArea() const = 0;
    virtual void SetShowState(ShowState state) = 0;
    virtual void SetMinimumSize(Size size) = 0;
    // A rectangle of `size` with corner ellipses of `corner`; applied again at every size.
    virtual void SetWindowRegion(Size size, Size corner) = 0;
    // Every image of the program's icon; the desktop picks the sizes it shows. The images'
    // bytes belong to the program's resources, which outlive the window.
    virtual void SetIcons(std::span<const IconImage> images) = 0;
    virtual void SetCursor(CursorShape shape) = 0;
    // The platform takes over the pointer to move or resize the window. Called while the
    // press is being handled, so the platform can start from the live press; where it refuses
    // (no window manager) the backend follows the pointer itself until the release.
    virtual void BeginMove() = 0;
    virtual void BeginResize(HitZone zone) = 0;
    // Reads the skin's image files for the window's image cache.
    virtual const IImageDecoder& ImageDecoder() const = 0;

    // Delivered from the loop after what is already waiting.
    virtual void PostWindowMessage(const WindowMessage& message) = 0;
    // Runs the loop until Quit and answers its exit code.
    virtual int Run() = 0;
    // Ends Run with `exitCode` once the events already waiting are handled.
    virtual void Quit(int exitCode) = 0;

    virtual void ShowMessageBox(const std::u16string& text, const std::u16string& caption,
                                MessageIcon icon) = 0;
    // Ends the process (a headless backend records the request and returns).
    virtual void ExitProcess(int exitCode) = 0;

    // --- The desktop's services ---
    virtual void CopyToClipboard(const std::u16string& text) = 0;
    // The desktop's dialog for saving a file: the path chosen (UTF-8), nothing when cancelled.
    // suggested: the file name offered; filter: "文本文件 (*.txt)" and the like.
    virtual std::optional<std::string> AskSavePath(const std::u16string& caption, const std::u16string& suggested,
                                                   const std::u16string& filter) = 0;
    // text drawn in font, black on white inside a margin, at the screen's pixel ratio, written
    // as a PNG file at path; false when it could not be written.
    virtual bool SaveTextPicture(const std::u16string& text, const FontStyle& font, const std::string& path) = 0;
    // text in font through the desktop's print dialog (its printers, a PDF file); false when
    // cancelled or failed.
    virtual bool PrintText(const std::u16string& text, const FontStyle& font, const std::u16string& title) = 0;
    // A picture of size window pixels, drawn by paint, through the print dialog: as large as
    // the page's printable area holds it, in its proportions, at the top left. False when
    // cancelled or failed, or for an empty size.
    virtual bool PrintPicture(Size size, const std::function<void(IPainter&)>& paint, const std::u16string& title) = 0;
};

// Code the headless backend's Run answers when its queue runs out without a quit.
constexpr int MESSAGE_LOOP_DRAINED = -1;

// Runs the backend's loop until the quit and answers its exit code.
inline int RunMessageLoop(IWindowBackend& backend) { return backend.Run(); }

}  // namespace tavrin::ui
