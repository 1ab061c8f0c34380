#include "toolkit/win32/Win32Backend.h"

#include <cstdio>
#include <cstdlib>

#include "toolkit/core/RoundCorners.h"
#include "toolkit/win32/Win32Text.h"

namespace tavrin::ui::win32 {
namespace {

constexpr wchar_t WINDOW_CLASS[] = L"TavrinWindow";

double ScaleOf(HWND hwnd) {
    const UINT dpi = hwnd != nullptr ? GetDpiForWindow(hwnd) : GetDpiForSystem();
    return dpi > 0 ? dpi / static_cast<double>(USER_DEFAULT_SCREEN_DPI) : 1.0;
}

}  // namespace

LPCWSTR SystemCursor(CursorShape shape) {
    switch (shape) {
        case CursorShape::Arrow: return IDC_ARROW;
        case CursorShape::Hand: return IDC_HAND;
        case CursorShape::IBeam: return IDC_IBEAM;
        case CursorShape::SizeHorizontal: return IDC_SIZEWE;
        case CursorShape::SizeVertical: return IDC_SIZENS;
        case CursorShape::SizeDiagonalDown: return IDC_SIZENWSE;
        case CursorShape::SizeDiagonalUp: return IDC_SIZENESW;
    }
    return IDC_ARROW;
}

std::wstring Utf8ToWide(const std::string& text) {
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(0, length)), L'\0');
    if (length > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string WideToUtf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(std::max(0, length)), '\0');
    if (length > 0) {
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length, nullptr,
                            nullptr);
    }
    return bytes;
}

CWin32Backend::CWin32Backend(HINSTANCE instance) : instance(instance) {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&gdiplusToken, &input, nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // Double clicks arrive as such; no background brush: every pixel comes from the buffer.
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = &CWin32Backend::WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(WIN32_ICON_RESOURCE));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = WINDOW_CLASS;
    RegisterClassExW(&windowClass);  // fails harmlessly when a backend before registered it
    scale = ScaleOf(nullptr);
    warming = std::async(std::launch::async, [this] {
        decoder.WarmUp();
        return CGdiplusFonts::ProbeFallbacks();
    });
}

CWin32Backend::~CWin32Backend() {
    if (warming.valid()) warming.wait();
    // The target may be gone already: the messages of the window's end reach nobody.
    target = nullptr;
    if (window != nullptr) DestroyWindow(window);
    OnGone();
    for (HICON icon : icons) DestroyIcon(icon);
    // Fonts are GDI+ objects: they go before GDI+ does.
    fonts = CGdiplusFonts();
    if (gdiplusToken != 0) Gdiplus::GdiplusShutdown(gdiplusToken);
}

bool CWin32Backend::CreateNativeWindow(const NativeWindowParams& params, IWindowTarget* newTarget) {
    if (newTarget == nullptr || window != nullptr) return false;
    // No caption or border of the system's when frameless; the system menu and the minimise
    // and maximise boxes still give the task bar its commands. The task bar shows the window
    // (WS_EX_APPWINDOW), which also makes it a window the X window manager manages under Wine.
    const DWORD style = params.frameless ? WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN
                                         : WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    const std::wstring title = ToWide(params.title);
    HWND made = CreateWindowExW(WS_EX_APPWINDOW, WINDOW_CLASS, title.c_str(), style, params.rect.left,
                                params.rect.top, std::max(1, params.rect.Width()), std::max(1, params.rect.Height()),
                                nullptr, nullptr, instance, this);
    if (made == nullptr) return false;
    window = made;
    target = newTarget;
    scale = ScaleOf(window);
    context = std::make_shared<PartContext>();
    context->window = window;
    context->scale = [this] { return scale; };
    context->post = [this](const WindowMessage& message) { PostWindowMessage(message); };
    lastState = ShowState::Hidden;
    MoveWindow(params.rect);
    // Shown from the loop unless the window base shows it first, so the window never appears
    // before its skin.
    if (params.visible) PostMessageW(window, WM_TAVRIN_SHOW, 0, 0);
    return true;
}

void CWin32Backend::DestroyNativeWindow() {
    if (window == nullptr) return;
    target = nullptr;
    DestroyWindow(window);  // WM_NCDESTROY runs OnGone
}

void CWin32Backend::OnGone() {
    for (const auto& [id, systemId] : timers) {
        if (window != nullptr) KillTimer(window, systemId);
    }
    timers.clear();
    posted.clear();
    if (context) {
        // A part may outlive the backend: what it holds of the context must not reach back.
        context->window = nullptr;
        context->scale = [last = scale] { return last; };
        context->post = [](const WindowMessage&) {};
    }
    context.reset();
    window = nullptr;
    target = nullptr;
    layoutPending = false;
    if (bufferDc != nullptr) {
        SelectObject(bufferDc, bufferOld);
        DeleteDC(bufferDc);
        bufferDc = nullptr;
    }
    if (buffer != nullptr) {
        DeleteObject(buffer);
        buffer = nullptr;
    }
    bufferSize = SIZE{0, 0};
    regionScale = 0;
}

void CWin32Backend::MoveWindow(const Rect& rect) {
    if (window == nullptr) return;
    SetWindowPos(window, nullptr, ToDevice(rect.left, scale), ToDevice(rect.top, scale),
                 std::max(1, ToDevice(rect.Width(), scale)), std::max(1, ToDevice(rect.Height(), scale)),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

Rect CWin32Backend::WorkArea() const {
    HMONITOR monitor = window != nullptr ? MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST)
                                         : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) return Rect{};
    const RECT& work = info.rcWork;
    // Whole logical pixels inside the work area.
    return Rect{static_cast<int>(std::ceil(work.left / scale)), static_cast<int>(std::ceil(work.top / scale)),
                ToLogical(work.right, scale), ToLogical(work.bottom, scale)};
}

void CWin32Backend::SetShowState(ShowState state) {
    if (window != nullptr) ApplyShowState(state);
}

void CWin32Backend::ApplyShowState(ShowState state) {
    // The window is laid out before it is first shown, so the first frame is the skin.
    RunPendingLayout();
    applyingState = true;
    switch (state) {
        case ShowState::Hidden: ShowWindow(window, SW_HIDE); break;
        case ShowState::Normal:
            ShowWindow(window, IsWindowVisible(window) && (IsZoomed(window) || IsIconic(window)) ? SW_RESTORE
                                                                                              : SW_SHOWNORMAL);
            break;
        case ShowState::Maximized: ShowWindow(window, SW_SHOWMAXIMIZED); break;
        case ShowState::Minimized: ShowWindow(window, SW_MINIMIZE); break;
    }
    applyingState = false;
    // The first frame at once, ahead of whatever waits in the queue (the native parts' own
    // messages): the skin shows as soon as the window does.
    if (lastState == ShowState::Hidden && state != ShowState::Hidden) UpdateWindow(window);
    lastState = CurrentState();
}

ShowState CWin32Backend::CurrentState() const {
    if (window == nullptr || !IsWindowVisible(window)) return ShowState::Hidden;
    if (IsIconic(window)) return ShowState::Minimized;
    if (IsZoomed(window)) return ShowState::Maximized;
    return ShowState::Normal;
}

void CWin32Backend::SetMinimumSize(Size size) { minimumSize = Size{std::max(0, size.cx), std::max(0, size.cy)}; }

void CWin32Backend::SetWindowRegion(Size size, Size corner) {
    if (window == nullptr || size.cx <= 0 || size.cy <= 0) return;
    if (size == regionSize && corner == regionCorner && scale == regionScale) return;
    regionSize = size;
    regionCorner = corner;
    regionScale = scale;
    // The same rows as on every platform, counted in device pixels.
    const int width = ToDevice(size.cx, scale);
    const int height = ToDevice(size.cy, scale);
    const std::vector<int> insets = RoundCornerInsets(Size{ToDevice(corner.cx, scale), ToDevice(corner.cy, scale)});
    HRGN region = CreateRectRgn(0, 0, width, height);
    for (std::size_t i = 0; i < insets.size() && static_cast<int>(i) < height; ++i) {
        const int y = static_cast<int>(i);
        const int cut = std::min(insets[i], width);
        if (cut <= 0) continue;
        for (int row : {y, height - 1 - y}) {
            for (int left : {0, width - cut}) {
                HRGN piece = CreateRectRgn(left, row, left + cut, row + 1);
                CombineRgn(region, region, piece, RGN_DIFF);
                DeleteObject(piece);
            }
        }
    }
    // The system owns the region from here on.
    if (SetWindowRgn(window, region, TRUE) == 0) DeleteObject(region);
}

void CWin32Backend::SetIcons(std::span<const IconImage> images) {
    if (window == nullptr || images.empty()) return;
    const std::vector<IconImage> all(images.begin(), images.end());
    const UINT dpi = GetDpiForWindow(window);
    for (auto [which, metric] : {std::pair{ICON_BIG, SM_CXICON}, std::pair{ICON_SMALL, SM_CXSMICON}}) {
        const int side = GetSystemMetricsForDpi(metric, dpi);
        const std::optional<IconImage> image = SelectIconImage(all, side);
        if (!image) continue;
        // The image's bytes are what an icon resource holds: a PNG or a DIB with its mask.
        HICON icon = CreateIconFromResourceEx(const_cast<PBYTE>(image->bytes.data()),
                                              static_cast<DWORD>(image->bytes.size()), TRUE, 0x00030000, side, side,
                                              LR_DEFAULTCOLOR);
        if (icon == nullptr) continue;
        icons.push_back(icon);
        SendMessageW(window, WM_SETICON, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(icon));
    }
}

void CWin32Backend::SetCursor(CursorShape shape) {
    cursor = shape;
    if (window == nullptr) return;
    POINT at{};
    if (GetCursorPos(&at) && WindowFromPoint(at) == window) ::SetCursor(LoadCursorW(nullptr, SystemCursor(shape)));
}

void CWin32Backend::BeginMove() {
    if (window == nullptr) return;
    moveArmed = true;
    following = false;
    GetCursorPos(&pressGlobal);
}

void CWin32Backend::BeginResize(HitZone zone) {
    if (window == nullptr || zone == HitZone::Client || zone == HitZone::Caption) return;
    // The system's own sizing loop needs a sizing border (WS_THICKFRAME), which would give the
    // window a frame of the system's; the window follows the pointer itself instead.
    following = true;
    moveArmed = false;
    followZone = zone;
    GetCursorPos(&pressGlobal);
    GetWindowRect(window, &pressRect);
    SetCapture(window);
}

void CWin32Backend::Follow(POINT global) {
    const LONG dx = global.x - pressGlobal.x;
    const LONG dy = global.y - pressGlobal.y;
    RECT r = pressRect;
    const LONG leastWidth = ToDevice(minimumSize.cx, scale);
    const LONG leastHeight = ToDevice(minimumSize.cy, scale);
    const bool left = followZone == HitZone::Left || followZone == HitZone::TopLeft || followZone == HitZone::BottomLeft;
    const bool right =
        followZone == HitZone::Right || followZone == HitZone::TopRight || followZone == HitZone::BottomRight;
    const bool top = followZone == HitZone::Top || followZone == HitZone::TopLeft || followZone == HitZone::TopRight;
    const bool bottom =
        followZone == HitZone::Bottom || followZone == HitZone::BottomLeft || followZone == HitZone::BottomRight;
    // The dragged edges move with the pointer, never past the least size.
    if (left) r.left = std::min(r.left + dx, r.right - leastWidth);
    if (right) r.right = std::max(r.right + dx, r.left + leastWidth);
    if (top) r.top = std::min(r.top + dy, r.bottom - leastHeight);
    if (bottom) r.bottom = std::max(r.bottom + dy, r.top + leastHeight);
    SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWin32Backend::PostWindowMessage(const WindowMessage& message) {
    if (window == nullptr) return;
    posted.push_back(message);
    PostMessageW(window, WM_TAVRIN_POSTED, 0, 0);
}

int CWin32Backend::Run() {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

// WM_QUIT comes only once the queue holds nothing else: what is already waiting is handled.
void CWin32Backend::Quit(int exitCode) { PostQuitMessage(exitCode); }

void CWin32Backend::ShowMessageBox(const std::u16string& text, const std::u16string& caption, MessageIcon icon) {
    const UINT kind = icon == MessageIcon::Error     ? MB_ICONERROR
                      : icon == MessageIcon::Warning ? MB_ICONWARNING
                                                     : MB_ICONINFORMATION;
    MessageBoxW(window, ToWide(text).c_str(), ToWide(caption).c_str(), MB_OK | kind);
}

void CWin32Backend::ExitProcess(int exitCode) {
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

void CWin32Backend::InvalidateRect(const Rect& area) {
    if (window == nullptr || area.IsEmpty()) return;
    const RECT device = ToDeviceRect(area, scale);
    ::InvalidateRect(window, &device, FALSE);
}

void CWin32Backend::ScheduleLayout() {
    if (window == nullptr || layoutPending) return;
    layoutPending = true;
    PostMessageW(window, WM_TAVRIN_LAYOUT, 0, 0);
}

void CWin32Backend::RunPendingLayout() {
    if (!layoutPending) return;
    layoutPending = false;
    if (target != nullptr) target->UpdateLayout();
}

void CWin32Backend::StartTimer(int timerId, int milliseconds) {
    if (window == nullptr) return;
    auto it = timers.find(timerId);
    const UINT_PTR systemId = it != timers.end() ? it->second : nextTimer++;
    timers[timerId] = systemId;
    // Setting a running timer again restarts it.
    SetTimer(window, systemId, std::max<UINT>(USER_TIMER_MINIMUM, static_cast<UINT>(std::max(1, milliseconds))), nullptr);
}

void CWin32Backend::StopTimer(int timerId) {
    auto it = timers.find(timerId);
    if (it == timers.end()) return;
    if (window != nullptr) KillTimer(window, it->second);
    timers.erase(it);
}

std::unique_ptr<ILineEditorPart> CWin32Backend::OpenLineEditor(ILineEditorOwner& owner,
                                                               const LineEditorSettings& settings) {
    return context ? win32::OpenLineEditor(context, owner, settings) : nullptr;
}

std::unique_ptr<ITextEditorPart> CWin32Backend::CreateTextEditor(ITextEditorOwner& owner,
                                                                 const TextEditorSettings& settings) {
    return context ? win32::CreateTextEditor(context, owner, settings) : nullptr;
}

std::unique_ptr<IBrowserPart> CWin32Backend::CreateBrowser(IBrowserOwner& owner, const Rect& area, bool visible,
                                                           BrowserKind kind) {
    return context ? win32::CreateBrowser(context, owner, area, visible, kind) : nullptr;
}

void CWin32Backend::Deliver(const WindowMessage& message) {
    if (target != nullptr) DeliverMessage(*target, message);
}

}  // namespace tavrin::ui::win32
