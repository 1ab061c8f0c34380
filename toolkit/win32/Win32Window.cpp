// The window procedure of CWin32Backend: the system's messages as window messages for the
// target, painting through the off-screen buffer, the pointer's capture, moves and resizes,
// show states and the monitor's pixel density.
#include <windowsx.h>

#include "toolkit/win32/Win32Backend.h"
#include "toolkit/win32/Win32Text.h"

namespace tavrin::ui::win32 {
namespace {

// How far (device pixels, both axes together) the pointer goes from the press before a move
// starts.
constexpr int MOVE_START_DISTANCE = 2;

Key ToKey(WPARAM virtualKey) {
    switch (virtualKey) {
        case VK_TAB: return Key::Tab;
        case VK_RETURN: return Key::Return;
        case VK_SPACE: return Key::Space;
        case VK_ESCAPE: return Key::Escape;
        case VK_OEM_PLUS:  // the = and + key of the main keyboard
        case VK_ADD: return Key::Plus;
        case VK_OEM_MINUS:
        case VK_SUBTRACT: return Key::Minus;
        case VK_LEFT: return Key::Left;
        case VK_RIGHT: return Key::Right;
        case VK_UP: return Key::Up;
        case VK_DOWN: return Key::Down;
        default: return Key::Other;
    }
}

PointerButton ButtonOf(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK: return PointerButton::Left;
        case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK: return PointerButton::Right;
        case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MBUTTONDBLCLK: return PointerButton::Middle;
        default: return PointerButton::Other;
    }
}

bool AnyButtonHeld(WPARAM wParam) {
    return (wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2)) != 0;
}

}  // namespace

unsigned HeldModifiers() {
    unsigned out = MODIFIER_NONE;
    if (GetKeyState(VK_SHIFT) < 0) out |= MODIFIER_SHIFT;
    if (GetKeyState(VK_CONTROL) < 0) out |= MODIFIER_CONTROL;
    if (GetKeyState(VK_MENU) < 0) out |= MODIFIER_ALT;
    return out;
}

LRESULT CALLBACK CWin32Backend::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* backend = reinterpret_cast<CWin32Backend*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (backend == nullptr || (backend->window != nullptr && backend->window != hwnd)) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        backend->OnGone();
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    if (backend->window == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    return backend->Handle(message, wParam, lParam);
}

Point CWin32Backend::ClientPoint(LPARAM lParam) const {
    return Point{ToLogical(GET_X_LPARAM(lParam), scale), ToLogical(GET_Y_LPARAM(lParam), scale)};
}

SIZE CWin32Backend::ClientSize() const {
    RECT client{};
    GetClientRect(window, &client);
    return SIZE{client.right - client.left, client.bottom - client.top};
}

LRESULT CWin32Backend::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT answer = 0;
    if (HandlePointer(message, wParam, lParam) || HandleInput(message, wParam) ||
        HandleFrame(message, wParam, lParam, answer) || HandleOwn(message, wParam)) {
        return answer;
    }
    if (Reflect(message, wParam, lParam, answer)) return answer;
    return DefWindowProcW(window, message, wParam, lParam);
}

bool CWin32Backend::HandleInput(UINT message, WPARAM wParam) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP: {
            const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
            WindowMessage m = WindowMessage::Of(down ? MessageKind::KeyDown : MessageKind::KeyUp);
            m.key = ToKey(wParam);
            m.modifiers = HeldModifiers();
            Deliver(m);
            // The system keys are left to the system as well: Alt+F4 and Alt+Space are its own.
            return message == WM_KEYDOWN || message == WM_KEYUP;
        }
        case WM_CHAR: OnChar(static_cast<char16_t>(wParam)); return true;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) Deliver(WindowMessage::Of(MessageKind::Deactivate));
            return false;
        case WM_CLOSE:
            // The desktop's close (Alt+F4, the task bar) goes the window base's way.
            Deliver(WindowMessage::Of(MessageKind::Close));
            return true;
        default: return false;
    }
}

void CWin32Backend::OnChar(char16_t unit) {
    if (unit >= 0xD800 && unit < 0xDC00) {
        highSurrogate = unit;  // the pair's second half follows in the next WM_CHAR
        return;
    }
    WindowMessage m = WindowMessage::Of(MessageKind::TextInput);
    if (unit >= 0xDC00 && unit < 0xE000) {
        if (highSurrogate != 0) m.text = {highSurrogate, unit};
    } else if (unit >= 0x20 && unit != 0x7F) {
        m.text = {unit};  // not the control characters Tab, Enter, Escape and Backspace give
    }
    highSurrogate = 0;
    if (!m.text.empty()) Deliver(m);
}

bool CWin32Backend::HandleFrame(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer) {
    switch (message) {
        case WM_SIZE: OnSize(wParam, lParam); return true;
        case WM_MOVE: OnMove(); return true;
        case WM_GETMINMAXINFO: OnMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam)); return true;
        case WM_DPICHANGED: OnDpiChanged(wParam, *reinterpret_cast<const RECT*>(lParam)); return true;
        case WM_ERASEBKGND: answer = 1; return true;  // the frame paints every pixel
        case WM_PAINT: OnPaint(); return true;
        case WM_SETCURSOR:
            if (LOWORD(lParam) != HTCLIENT || reinterpret_cast<HWND>(wParam) != window) return false;
            ::SetCursor(LoadCursorW(nullptr, SystemCursor(cursor)));
            answer = TRUE;
            return true;
        default: return false;
    }
}

bool CWin32Backend::HandleOwn(UINT message, WPARAM wParam) {
    switch (message) {
        case WM_TIMER:
            for (const auto& [id, systemId] : timers) {
                if (systemId != wParam) continue;
                WindowMessage m = WindowMessage::Of(MessageKind::Timer);
                m.timerId = id;
                Deliver(m);  // may stop timers: the loop ends here
                return true;
            }
            return true;
        case WM_TAVRIN_LAYOUT: RunPendingLayout(); return true;
        case WM_TAVRIN_SHOW:
            if (!IsWindowVisible(window)) ApplyShowState(ShowState::Normal);
            return true;
        case WM_TAVRIN_POSTED:
            if (!posted.empty()) {
                const WindowMessage m = std::move(posted.front());
                posted.pop_front();
                Deliver(m);
            }
            return true;
        default: return false;
    }
}

bool CWin32Backend::Reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer) {
    // What a child control tells its parent goes back to the child; its zero leaves the
    // answer to the system.
    HWND child = nullptr;
    switch (message) {
        case WM_COMMAND:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC: child = reinterpret_cast<HWND>(lParam); break;
        case WM_NOTIFY:
            if (lParam != 0) child = reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
            break;
        default: return false;
    }
    if (child == nullptr) return false;
    answer = SendMessageW(child, REFLECTED_BASE + message, wParam, lParam);
    return answer != 0;
}

void CWin32Backend::ReleasePointer() {
    if (GetCapture() != window) return;
    releasingCapture = true;
    ReleaseCapture();
    releasingCapture = false;
}

bool CWin32Backend::HandlePointer(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
            OnButtonDown(message, lParam, false);
            return true;
        case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK:
            OnButtonDown(message, lParam, true);
            return true;
        case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP: OnButtonUp(message, wParam, lParam); return true;
        case WM_MOUSEMOVE: OnMouseMove(wParam, lParam); return true;
        case WM_MOUSELEAVE:
            trackingLeave = false;
            Deliver(WindowMessage::Of(MessageKind::PointerLeave));
            return true;
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL: OnWheel(message, wParam, lParam); return true;
        case WM_CAPTURECHANGED:
            if (!releasingCapture && reinterpret_cast<HWND>(lParam) != window) {
                following = moveArmed = false;
                Deliver(WindowMessage::Of(MessageKind::CaptureLost));
            }
            return true;
        default: return false;
    }
}

void CWin32Backend::OnButtonDown(UINT message, LPARAM lParam, bool twice) {
    // A click gives the window the keyboard back from a native editor.
    if (GetFocus() != window) SetFocus(window);
    SetCapture(window);
    following = moveArmed = false;
    WindowMessage m = WindowMessage::Pointer(twice ? MessageKind::PointerDoubleClick : MessageKind::PointerDown,
                                             ClientPoint(lParam), HeldModifiers());
    m.button = ButtonOf(message);
    Deliver(m);
}

void CWin32Backend::OnButtonUp(UINT message, WPARAM wParam, LPARAM lParam) {
    const PointerButton button = ButtonOf(message);
    if ((following || moveArmed) && button == PointerButton::Left) {
        // The end of a resize, or a press on the caption that never moved.
        following = moveArmed = false;
        ReleasePointer();
        return;
    }
    WindowMessage m = WindowMessage::Pointer(MessageKind::PointerUp, ClientPoint(lParam), HeldModifiers());
    m.button = button;
    Deliver(m);
    if (window != nullptr && !AnyButtonHeld(wParam)) ReleasePointer();
}

void CWin32Backend::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (!trackingLeave) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, 0};
        trackingLeave = TrackMouseEvent(&track) != FALSE;
    }
    POINT global{};
    GetCursorPos(&global);
    if (moveArmed) {
        if (!(wParam & MK_LBUTTON)) {
            moveArmed = false;  // the release went elsewhere
        } else if (std::abs(global.x - pressGlobal.x) + std::abs(global.y - pressGlobal.y) >= MOVE_START_DISTANCE) {
            // The system's move loop takes the pointer from here, the button still down.
            moveArmed = false;
            ReleasePointer();
            SendMessageW(window, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
        }
        return;
    }
    if (following) {
        if (wParam & MK_LBUTTON) return Follow(global);
        following = false;  // the release went elsewhere
        ReleasePointer();
    }
    Deliver(WindowMessage::Pointer(MessageKind::PointerMove, ClientPoint(lParam), HeldModifiers()));
}

void CWin32Backend::OnWheel(UINT message, WPARAM wParam, LPARAM lParam) {
    // Screen coordinates; WHEEL_DELTA (120) per notch, as WHEEL_NOTCH. A tilt to the right is
    // positive here, where the toolkit counts away from the user (to the left).
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(window, &at);
    WindowMessage m = WindowMessage::Pointer(MessageKind::Wheel, Point{ToLogical(at.x, scale), ToLogical(at.y, scale)},
                                             HeldModifiers());
    const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    m.wheelDelta = message == WM_MOUSEWHEEL ? delta : -delta;
    Deliver(m);
}

void CWin32Backend::OnMove() {
    if (IsIconic(window)) return;
    RECT r{};
    GetWindowRect(window, &r);
    WindowMessage m = WindowMessage::Of(MessageKind::Move);
    m.point = Point{ToLogical(r.left, scale), ToLogical(r.top, scale)};
    Deliver(m);
}

void CWin32Backend::OnMinMaxInfo(MINMAXINFO& info) const {
    info.ptMinTrackSize = POINT{ToDevice(minimumSize.cx, scale), ToDevice(minimumSize.cy, scale)};
    // Maximised, a window without a caption would cover the task bar: the work area instead.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    info.ptMaxPosition = POINT{monitor.rcWork.left - monitor.rcMonitor.left, monitor.rcWork.top - monitor.rcMonitor.top};
    info.ptMaxSize = POINT{monitor.rcWork.right - monitor.rcWork.left, monitor.rcWork.bottom - monitor.rcWork.top};
}

void CWin32Backend::OnSize(WPARAM kind, LPARAM lParam) {
    const ShowState now = kind == SIZE_MINIMIZED   ? ShowState::Minimized
                          : kind == SIZE_MAXIMIZED ? ShowState::Maximized
                          : IsWindowVisible(window) ? ShowState::Normal
                                                    : lastState;
    if (!applyingState && now != lastState && (kind == SIZE_MINIMIZED || kind == SIZE_MAXIMIZED || kind == SIZE_RESTORED)) {
        lastState = now;
        WindowMessage m = WindowMessage::Of(MessageKind::StateChange);
        m.state = now;
        Deliver(m);
    }
    if (kind == SIZE_MINIMIZED || window == nullptr) return;
    WindowMessage m = WindowMessage::Of(MessageKind::Resize);
    m.size = Size{ToLogical(LOWORD(lParam), scale), ToLogical(HIWORD(lParam), scale)};
    Deliver(m);
    // The size comes before the frame it causes; the layout is not left to the paint.
    RunPendingLayout();
}

void CWin32Backend::OnDpiChanged(WPARAM wParam, const RECT& suggested) {
    scale = LOWORD(wParam) / static_cast<double>(USER_DEFAULT_SCREEN_DPI);
    if (scale <= 0) scale = 1.0;
    regionScale = 0;
    // The system's rectangle keeps the window's logical size on the new monitor; the sizes
    // follow as WM_SIZE, which lays out and applies the region again.
    SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    ::InvalidateRect(window, nullptr, FALSE);
}

void CWin32Backend::EnsureBuffer(HDC screen, SIZE client) {
    if (bufferDc != nullptr && client.cx == bufferSize.cx && client.cy == bufferSize.cy) return;
    if (bufferDc != nullptr) {
        SelectObject(bufferDc, bufferOld);
        DeleteDC(bufferDc);
        DeleteObject(buffer);
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = client.cx;
    info.bmiHeader.biHeight = -client.cy;  // top-down rows, as GDI+ writes them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    bufferDc = CreateCompatibleDC(screen);
    buffer = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bufferBits, nullptr, 0);
    bufferOld = SelectObject(bufferDc, buffer);
    bufferSize = client;
}

void CWin32Backend::OnPaint() {
    // A frame starts here: what was laid out since the last one is laid out first, which may
    // add to the area to paint.
    RunPendingLayout();
    PAINTSTRUCT paint{};
    HDC screen = BeginPaint(window, &paint);
    const SIZE client = ClientSize();
    if (screen == nullptr || target == nullptr || client.cx <= 0 || client.cy <= 0) {
        if (screen != nullptr) EndPaint(window, &paint);
        return;
    }
    EnsureBuffer(screen, client);
    if (bufferBits == nullptr) {  // no memory for the buffer: nothing to draw into
        EndPaint(window, &paint);
        return;
    }
    if (warming.valid()) fonts.Adopt(warming.get());
    const RECT& dirty = paint.rcPaint;
    {
        Gdiplus::Bitmap canvas(client.cx, client.cy, client.cx * 4, PixelFormat32bppPARGB,
                               static_cast<BYTE*>(bufferBits));
        Gdiplus::Graphics graphics(&canvas);
        PrepareGraphics(graphics, scale);
        const Rect area = ToLogicalRect(dirty, scale);
        graphics.SetClip(Gdiplus::RectF(static_cast<Gdiplus::REAL>(area.left), static_cast<Gdiplus::REAL>(area.top),
                                        static_cast<Gdiplus::REAL>(area.Width()),
                                        static_cast<Gdiplus::REAL>(area.Height())));
        CWin32Painter painter(graphics, fonts, scale);
        target->Paint(painter, area);
        graphics.Flush(Gdiplus::FlushIntentionSync);
    }
    GdiFlush();
    BitBlt(screen, dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top, bufferDc, dirty.left,
           dirty.top, SRCCOPY);
    EndPaint(window, &paint);
    if (frameListener) frameListener();
}

}  // namespace tavrin::ui::win32
