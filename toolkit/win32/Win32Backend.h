// The toolkit on Windows: one top-level window per backend with no caption of the system's
// (the skin draws it), painted through GDI+ into an off-screen buffer and blitted, the
// window's messages turned into window messages for its target, the Win32 message loop,
// message boxes and the desktop's services. The native editors and the help view are child
// controls made through Win32Parts.h.
#pragma once

#include <windows.h>

#include <deque>
#include <future>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "toolkit/win32/Win32ImageDecoder.h"
#include "toolkit/win32/Win32Painter.h"
#include "toolkit/win32/Win32Parts.h"
#include "toolkit/window/WindowBackend.h"

namespace tavrin::ui::win32 {

class CWin32Backend final : public IWindowBackend {
public:
    // Starts GDI+ for the backend's life. `instance` holds the program's icon resource
    // (WIN32_ICON_RESOURCE), used until SetIcons gives the skin's images.
    explicit CWin32Backend(HINSTANCE instance);
    ~CWin32Backend() override;
    CWin32Backend(const CWin32Backend&) = delete;
    CWin32Backend& operator=(const CWin32Backend&) = delete;

    // The native window (null before CreateNativeWindow and after DestroyNativeWindow).
    HWND Window() const { return window; }
    // Called after each painted frame has been blitted to the window (measurements, tests).
    void SetFrameListener(std::function<void()> listener) { frameListener = std::move(listener); }
    // Device pixels per logical pixel of the window's monitor now.
    double Scale() const { return scale; }

    // IWindowBackend
    bool CreateNativeWindow(const NativeWindowParams& params, IWindowTarget* target) override;
    void DestroyNativeWindow() override;
    void MoveWindow(const Rect& rect) override;
    Rect WorkArea() const override;
    void SetShowState(ShowState state) override;
    void SetMinimumSize(Size size) override;
    void SetWindowRegion(Size size, Size corner) override;
    void SetIcons(std::span<const IconImage> images) override;
    void SetCursor(CursorShape shape) override;
    void BeginMove() override;
    void BeginResize(HitZone zone) override;
    const IImageDecoder& ImageDecoder() const override { return decoder; }
    void PostWindowMessage(const WindowMessage& message) override;
    int Run() override;
    void Quit(int exitCode) override;
    void ShowMessageBox(const std::u16string& text, const std::u16string& caption, MessageIcon icon) override;
    void ExitProcess(int exitCode) override;
    void CopyToClipboard(const std::u16string& text) override;
    std::optional<std::string> AskSavePath(const std::u16string& caption, const std::u16string& suggested,
                                           const std::u16string& filter) override;
    bool SaveTextPicture(const std::u16string& text, const FontStyle& font, const std::string& path) override;
    bool PrintText(const std::u16string& text, const FontStyle& font, const std::u16string& title) override;
    bool PrintPicture(Size size, const std::function<void(IPainter&)>& paint, const std::u16string& title) override;

    // IControlHooks
    void InvalidateRect(const Rect& area) override;
    void ScheduleLayout() override;
    void StartTimer(int timerId, int milliseconds) override;
    void StopTimer(int timerId) override;
    std::unique_ptr<ILineEditorPart> OpenLineEditor(ILineEditorOwner& owner,
                                                    const LineEditorSettings& settings) override;
    std::unique_ptr<ITextEditorPart> CreateTextEditor(ITextEditorOwner& owner,
                                                      const TextEditorSettings& settings) override;
    std::unique_ptr<IBrowserPart> CreateBrowser(IBrowserOwner& owner, const Rect& area, bool visible,
                                                BrowserKind kind) override;

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Each Handle step answers whether it took the message; the rest goes to the system.
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool HandlePointer(UINT message, WPARAM wParam, LPARAM lParam);
    bool HandleInput(UINT message, WPARAM wParam);
    bool HandleFrame(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer);
    bool HandleOwn(UINT message, WPARAM wParam);
    bool Reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer);
    void OnButtonDown(UINT message, LPARAM lParam, bool twice);
    void OnButtonUp(UINT message, WPARAM wParam, LPARAM lParam);
    void OnMouseMove(WPARAM wParam, LPARAM lParam);
    void OnWheel(UINT message, WPARAM wParam, LPARAM lParam);
    void OnChar(char16_t unit);
    void OnSize(WPARAM kind, LPARAM lParam);
    void OnMove();
    void OnMinMaxInfo(MINMAXINFO& info) const;
    void OnPaint();
    void EnsureBuffer(HDC screen, SIZE client);
    void OnDpiChanged(WPARAM wParam, const RECT& suggested);
    void OnGone();
    void Deliver(const WindowMessage& message);
    void RunPendingLayout();
    void ApplyShowState(ShowState state);
    void Follow(POINT global);
    void ReleasePointer();
    Point ClientPoint(LPARAM lParam) const;
    ShowState CurrentState() const;
    // The client area in device pixels.
    SIZE ClientSize() const;

    HINSTANCE instance;
    ULONG_PTR gdiplusToken = 0;
    HWND window = nullptr;
    IWindowTarget* target = nullptr;
    std::shared_ptr<PartContext> context;
    CWin32ImageDecoder decoder;
    CGdiplusFonts fonts;
    // What the first frame needs of the system and can learn while the window is being made:
    // the PNG codec loaded, the fallback faces looked up. Taken at the first paint.
    std::future<std::map<std::wstring, bool>> warming;
    std::function<void()> frameListener;
    double scale = 1.0;
    // The off-screen buffer: a top-down 32-bit DIB section of the client size.
    HDC bufferDc = nullptr;
    HBITMAP buffer = nullptr;
    HGDIOBJ bufferOld = nullptr;
    void* bufferBits = nullptr;
    SIZE bufferSize{0, 0};
    std::deque<WindowMessage> posted;
    std::map<int, UINT_PTR> timers;  // the toolkit's id to the system's
    UINT_PTR nextTimer = 1;
    std::vector<HICON> icons;
    Size minimumSize;
    Size regionSize, regionCorner;
    double regionScale = 0;
    CursorShape cursor = CursorShape::Arrow;
    ShowState lastState = ShowState::Hidden;
    bool layoutPending = false;
    bool applyingState = false;
    bool trackingLeave = false;
    bool releasingCapture = false;
    char16_t highSurrogate = 0;
    // Moving and resizing: a move waits for the pointer to leave the press (so a double click
    // on the caption band reaches the window); a resize follows the pointer until the release.
    bool moveArmed = false;
    bool following = false;
    HitZone followZone = HitZone::Caption;
    POINT pressGlobal{0, 0};
    RECT pressRect{0, 0, 0, 0};
};

// Posted to the window: a layout before the next frame, a show from the loop, the next
// message of the posted queue.
constexpr UINT WM_TAVRIN_LAYOUT = WM_APP + 1;
constexpr UINT WM_TAVRIN_SHOW = WM_APP + 2;
constexpr UINT WM_TAVRIN_POSTED = WM_APP + 3;

// The system's cursor for a shape (an IDC_ name).
LPCWSTR SystemCursor(CursorShape shape);

// The program icon's resource id in the executable (the .rc file's ICON).
constexpr int WIN32_ICON_RESOURCE = 1;

}  // namespace tavrin::ui::win32
