// The toolkit on a real screen through Qt 6 Widgets: a frameless top-level window per backend,
// painting through QPainter, Qt's events delivered to the window as they arrive, native
// editors and the browser module, Qt's event loop, message boxes.
#pragma once

#include <QPointer>

#include <functional>
#include <map>
#include <memory>

#include "toolkit/qt/QtImageDecoder.h"
#include "toolkit/qt/QtNativeParts.h"
#include "toolkit/qt/QtWindow.h"
#include "toolkit/window/WindowBackend.h"

class QApplication;
class QTimer;

namespace tavrin::ui {

class CQtBackend : public IWindowBackend {
public:
    // Uses the running QApplication, or makes one from the arguments (argc and argv must
    // outlive the backend). Precondition: CanReachScreen().
    CQtBackend(int& argc, char** argv);
    ~CQtBackend() override;
    CQtBackend(const CQtBackend&) = delete;
    CQtBackend& operator=(const CQtBackend&) = delete;

    // Whether Qt has a screen to open: a platform named in QT_QPA_PLATFORM, or a Wayland or X
    // display. Without one Qt would abort, so a program checks first and ends quietly.
    static bool CanReachScreen();

    // The native window (null before CreateNativeWindow and after DestroyNativeWindow).
    CQtWindow* Window() const { return window.data(); }
    // Called after each painted frame (measurements, tests).
    void SetFrameListener(std::function<void()> listener);
    // With false, browsers are the plain rich-text view even where the WebEngine module is
    // there (before the first browser is created).
    void UseWebEngine(bool use) { useWebEngine = use; }
    // Qt's Chinese words for its menus and dialogs, once per process.
    static void InstallChineseTranslation();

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
    void ShowMessageBox(const std::u16string& text, const std::u16string& caption,
                        MessageIcon icon) override;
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
    void OnFrame();
    void ApplyIcons();

    std::unique_ptr<QApplication> ownApplication;
    QPointer<CQtWindow> window;
    std::unique_ptr<CQtNativeParts> parts;
    CQtImageDecoder decoder;
    std::map<int, std::unique_ptr<QTimer>> timers;
    std::function<void()> frameListener;
    // The icon's images, applied after the first frame: decoding them loads Qt's ICO reader,
    // and nothing shows the icon before the window is on screen.
    std::vector<IconImage> pendingIcons;
    bool firstFrameDone = false;
    CursorShape cursor = CursorShape::Arrow;
    bool useWebEngine = true;
};

}  // namespace tavrin::ui
