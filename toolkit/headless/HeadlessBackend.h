// A window backend without a screen: it queues posted messages for tests to pump, lays out
// when asked before the next message, answers blank bitmaps for images, and records everything
// the window and its controls ask of the platform.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "toolkit/window/WindowBackend.h"

namespace tavrin::ui {

// Decodes nothing: a PNG or BMP becomes an opaque grey bitmap of the size its header gives,
// so layout and image selection can be checked without a platform decoder.
class CBlankImageDecoder final : public IImageDecoder {
public:
    static constexpr Argb BLANK_PIXEL = 0xFF808080u;
    std::optional<Bitmap> Decode(std::span<const unsigned char> bytes) const override;
};

class CHeadlessBackend : public IWindowBackend {
public:
    struct MessageBoxCall {
        std::u16string text;
        std::u16string caption;
        MessageIcon icon;
    };
    // One call of a native part, in order.
    struct NativeCall {
        std::string what;   // "open", "place", "text", "close" (line editor); "create", "place",
                            // "show", "hide", "scroll", "text", "focus", "font", "wrap" (offset.x
                            // its first line, -1 none), "destroy" (text editor);
                            // "create", "create hidden", "place", "show", "hide", "navigate",
                            // "html", "destroy" (browser)
        Rect area;
        std::u16string text;  // text, url or html
        Point offset;         // "scroll"
    };

    // --- What tests set ---
    bool failCreate = false;
    Rect workArea{0, 0, 1920, 1040};
    // Whether CreateTextEditor hands out an editor (else the RichEdit draws its own text).
    bool textEditorShowsText = false;

    // The answer of every save dialog; nothing: cancelled.
    std::optional<std::string> savePath;
    bool printAccepted = true;

    // --- What tests read ---
    std::u16string clipboard;
    std::vector<std::u16string> saveDialogs;  // the suggested names, in order
    struct PictureCall {
        std::u16string text;
        FontStyle font;
        std::string path;
    };
    std::vector<PictureCall> pictures;  // SaveTextPicture, which writes nothing here
    std::vector<PictureCall> prints;    // PrintText (path empty)
    struct PicturePrint {
        Size size;
        std::u16string title;
        size_t paintCalls = 0;  // what paint drew on a recording painter
    };
    std::vector<PicturePrint> picturePrints;  // PrintPicture
    bool created = false;
    bool destroyed = false;
    NativeWindowParams createParams;
    Rect windowRect;
    std::vector<ShowState> showStates;
    Size minimumSize;
    std::vector<std::pair<Size, Size>> regions;
    std::vector<IconImage> icons;  // the images of the last SetIcons
    std::vector<CursorShape> cursors;
    int moves = 0;
    std::vector<HitZone> resizes;
    std::vector<MessageBoxCall> messageBoxes;
    std::vector<int> exitRequests;
    LineEditorSettings lineEditor;      // of the last OpenLineEditor
    TextEditorSettings textEditor;      // of the last CreateTextEditor
    std::vector<NativeCall> lineEditorCalls;
    std::vector<NativeCall> textEditorCalls;
    std::vector<NativeCall> browserCalls;
    std::vector<Rect> invalidated;
    int layoutRequests = 0;
    std::map<int, int> timers;  // running: id -> milliseconds
    std::deque<WindowMessage> queue;

    // Queue helpers.
    void PostPointerClick(Point point);
    void PostKey(Key key, unsigned modifiers = MODIFIER_NONE);
    // Lays out when asked to, then paints the whole client area, as a frame of a real backend.
    void RenderFrame(IPainter& painter);
    IWindowTarget* Target() const { return messageTarget; }

    // IWindowBackend
    bool CreateNativeWindow(const NativeWindowParams& params, IWindowTarget* target) override;
    void DestroyNativeWindow() override;
    void MoveWindow(const Rect& rect) override { windowRect = rect; }
    Rect WorkArea() const override { return workArea; }
    void SetShowState(ShowState state) override { showStates.push_back(state); }
    void SetMinimumSize(Size size) override { minimumSize = size; }
    void SetWindowRegion(Size size, Size corner) override { regions.emplace_back(size, corner); }
    void SetIcons(std::span<const IconImage> images) override;
    void SetCursor(CursorShape shape) override { cursors.push_back(shape); }
    void BeginMove() override { ++moves; }
    void BeginResize(HitZone zone) override { resizes.push_back(zone); }
    const IImageDecoder& ImageDecoder() const override { return decoder; }
    void PostWindowMessage(const WindowMessage& message) override { queue.push_back(message); }
    // Delivers the queue in order (laying out between messages when asked) until a Quit,
    // which it answers; MESSAGE_LOOP_DRAINED when the queue runs out first.
    int Run() override;
    void Quit(int exitCode) override;
    void ShowMessageBox(const std::u16string& text, const std::u16string& caption,
                        MessageIcon icon) override;
    void ExitProcess(int exitCode) override { exitRequests.push_back(exitCode); }
    void CopyToClipboard(const std::u16string& text) override { clipboard = text; }
    std::optional<std::string> AskSavePath(const std::u16string& caption, const std::u16string& suggested,
                                           const std::u16string& filter) override;
    bool SaveTextPicture(const std::u16string& text, const FontStyle& font, const std::string& path) override;
    bool PrintText(const std::u16string& text, const FontStyle& font, const std::u16string& title) override;
    bool PrintPicture(Size size, const std::function<void(IPainter&)>& paint, const std::u16string& title) override;

    // IControlHooks
    void InvalidateRect(const Rect& area) override { invalidated.push_back(area); }
    void ScheduleLayout() override;
    void StartTimer(int timerId, int milliseconds) override { timers[timerId] = milliseconds; }
    void StopTimer(int timerId) override { timers.erase(timerId); }
    std::unique_ptr<ILineEditorPart> OpenLineEditor(ILineEditorOwner& owner,
                                                    const LineEditorSettings& settings) override;
    std::unique_ptr<ITextEditorPart> CreateTextEditor(ITextEditorOwner& owner,
                                                      const TextEditorSettings& settings) override;
    std::unique_ptr<IBrowserPart> CreateBrowser(IBrowserOwner& owner, const Rect& area, bool visible,
                                                BrowserKind kind) override;

private:
    IWindowTarget* messageTarget = nullptr;
    CBlankImageDecoder decoder;
    bool layoutPending = false;
};

}  // namespace tavrin::ui
