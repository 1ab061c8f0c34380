#include "toolkit/headless/HeadlessBackend.h"

namespace tavrin::ui {
namespace {

using Calls = std::vector<CHeadlessBackend::NativeCall>;

void Record(Calls& calls, std::string what, Rect area = {}, std::u16string text = {}, Point offset = {}) {
    calls.push_back(CHeadlessBackend::NativeCall{std::move(what), area, std::move(text), offset});
}

// Each part writes what it is asked into its list of the backend's, which outlives it.
class CRecordedLineEditor final : public ILineEditorPart {
public:
    explicit CRecordedLineEditor(Calls& calls) : calls(calls) {}
    ~CRecordedLineEditor() override { Record(calls, "close"); }
    void Place(const Rect& area) override { Record(calls, "place", area); }
    void SetText(const std::u16string& text) override { Record(calls, "text", {}, text); }
    bool ShowsText() const override { return true; }
    void SetCompletions(const std::vector<std::u16string>& entries, CompletionMode) override {
        Record(calls, "completions", {}, entries.empty() ? std::u16string() : entries.front());
    }

private:
    Calls& calls;
};

class CRecordedTextEditor final : public ITextEditorPart {
public:
    explicit CRecordedTextEditor(Calls& calls) : calls(calls) {}
    ~CRecordedTextEditor() override { Record(calls, "destroy"); }
    void Place(const Rect& area) override { Record(calls, "place", area); }
    void Show(bool visible) override { Record(calls, visible ? "show" : "hide"); }
    void Scroll(Point offset) override { Record(calls, "scroll", {}, {}, offset); }
    void SetText(const std::u16string& text) override { Record(calls, "text", {}, text); }
    void SetColors(const std::vector<TextColorRun>& runs) override {
        Record(calls, "colors " + std::to_string(runs.size()));
    }
    void Focus() override { Record(calls, "focus"); }
    void SetFont(const FontStyle& font) override {
        Record(calls, "font", {}, std::u16string(font.name.begin(), font.name.end()), Point{font.size, 0});
    }
    void SetWrapFromLine(size_t line) override {
        Record(calls, "wrap", {}, {}, Point{line == TEXT_WRAP_NONE ? -1 : static_cast<int>(line), 0});
    }

private:
    Calls& calls;
};

class CRecordedBrowser final : public IBrowserPart {
public:
    explicit CRecordedBrowser(Calls& calls) : calls(calls) {}
    ~CRecordedBrowser() override { Record(calls, "destroy"); }
    void Place(const Rect& area) override { Record(calls, "place", area); }
    void Show(bool visible) override { Record(calls, visible ? "show" : "hide"); }
    void Navigate(const std::u16string& url) override { Record(calls, "navigate", {}, url); }
    void SetHtml(const std::u16string& html) override { Record(calls, "html", {}, html); }

private:
    Calls& calls;
};

}  // namespace

std::optional<Bitmap> CBlankImageDecoder::Decode(std::span<const unsigned char> bytes) const {
    std::optional<Size> size = ReadImageSize(bytes);
    // A hostile header must not make the test allocate gigabytes.
    constexpr long long PIXELS_MAX = 1LL << 24;
    if (!size || size->cx <= 0 || size->cy <= 0 ||
        static_cast<long long>(size->cx) * size->cy > PIXELS_MAX) {
        return std::nullopt;
    }
    Bitmap bitmap;
    bitmap.width = size->cx;
    bitmap.height = size->cy;
    bitmap.pixels.assign(static_cast<std::size_t>(size->cx) * static_cast<std::size_t>(size->cy),
                         BLANK_PIXEL);
    return bitmap;
}

void CHeadlessBackend::PostPointerClick(Point point) {
    queue.push_back(WindowMessage::Pointer(MessageKind::PointerMove, point));
    queue.push_back(WindowMessage::Pointer(MessageKind::PointerDown, point));
    queue.push_back(WindowMessage::Pointer(MessageKind::PointerUp, point));
}

void CHeadlessBackend::PostKey(Key key, unsigned modifiers) {
    queue.push_back(WindowMessage::KeyPress(key, modifiers));
}

void CHeadlessBackend::RenderFrame(IPainter& painter) {
    if (messageTarget == nullptr) return;
    if (layoutPending) {
        layoutPending = false;
        messageTarget->UpdateLayout();
    }
    messageTarget->Paint(painter, Rect{0, 0, windowRect.Width(), windowRect.Height()});
}

bool CHeadlessBackend::CreateNativeWindow(const NativeWindowParams& params,
                                          IWindowTarget* target) {
    if (failCreate) return false;
    created = true;
    createParams = params;
    windowRect = params.rect;
    messageTarget = target;
    return true;
}

void CHeadlessBackend::DestroyNativeWindow() {
    destroyed = true;
    messageTarget = nullptr;
}

void CHeadlessBackend::SetIcons(std::span<const IconImage> images) {
    icons.assign(images.begin(), images.end());
}

int CHeadlessBackend::Run() {
    for (;;) {
        // A pending layout runs between messages, as a real backend runs it before its next
        // frame.
        if (layoutPending && messageTarget != nullptr) {
            layoutPending = false;
            messageTarget->UpdateLayout();
        }
        if (queue.empty()) return MESSAGE_LOOP_DRAINED;
        WindowMessage message = queue.front();
        queue.pop_front();
        if (message.kind == MessageKind::Quit) return message.exitCode;
        if (messageTarget != nullptr) DeliverMessage(*messageTarget, message);
    }
}

void CHeadlessBackend::Quit(int exitCode) {
    WindowMessage message = WindowMessage::Of(MessageKind::Quit);
    message.exitCode = exitCode;
    queue.push_back(message);
}

void CHeadlessBackend::ScheduleLayout() {
    ++layoutRequests;
    layoutPending = true;
}

void CHeadlessBackend::ShowMessageBox(const std::u16string& text, const std::u16string& caption,
                                      MessageIcon icon) {
    messageBoxes.push_back(MessageBoxCall{text, caption, icon});
}

std::optional<std::string> CHeadlessBackend::AskSavePath(const std::u16string& /*caption*/,
                                                         const std::u16string& suggested,
                                                         const std::u16string& /*filter*/) {
    saveDialogs.push_back(suggested);
    return savePath;
}

bool CHeadlessBackend::SaveTextPicture(const std::u16string& text, const FontStyle& font, const std::string& path) {
    pictures.push_back(PictureCall{text, font, path});
    return true;
}

bool CHeadlessBackend::PrintText(const std::u16string& text, const FontStyle& font, const std::u16string& /*title*/) {
    prints.push_back(PictureCall{text, font, {}});
    return printAccepted;
}

namespace {

// Counts what a picture draws, for PrintPicture's record.
class CCountingPainter final : public IPainter {
public:
    size_t calls = 0;
    void FillRect(const Rect&, Argb) override { ++calls; }
    void FillVerticalGradient(const Rect&, Argb, Argb) override { ++calls; }
    void DrawBorder(const Rect&, int, Argb) override { ++calls; }
    void DrawBitmap(const Bitmap&, const Rect&, const Rect&, int) override { ++calls; }
    void DrawText(const Rect&, const std::u16string&, const FontStyle&, Argb, const TextFormat&) override { ++calls; }
    void PushClip(const Rect&) override {}
    void PopClip() override {}
    double PixelRatio() const override { return 1.0; }
};

}  // namespace

bool CHeadlessBackend::PrintPicture(Size size, const std::function<void(IPainter&)>& paint,
                                    const std::u16string& title) {
    if (size.cx <= 0 || size.cy <= 0) return false;
    CCountingPainter counter;
    paint(counter);
    picturePrints.push_back(PicturePrint{size, title, counter.calls});
    return printAccepted;
}

std::unique_ptr<ILineEditorPart> CHeadlessBackend::OpenLineEditor(ILineEditorOwner& /*owner*/,
                                                                  const LineEditorSettings& settings) {
    lineEditor = settings;
    Record(lineEditorCalls, "open", settings.area, settings.text);
    return std::make_unique<CRecordedLineEditor>(lineEditorCalls);
}

std::unique_ptr<ITextEditorPart> CHeadlessBackend::CreateTextEditor(ITextEditorOwner& /*owner*/,
                                                                    const TextEditorSettings& settings) {
    textEditor = settings;
    Record(textEditorCalls, "create", settings.area, settings.text);
    if (!textEditorShowsText) return nullptr;
    return std::make_unique<CRecordedTextEditor>(textEditorCalls);
}

std::unique_ptr<IBrowserPart> CHeadlessBackend::CreateBrowser(IBrowserOwner& /*owner*/, const Rect& area,
                                                              bool visible, BrowserKind kind) {
    const std::string light = kind == BrowserKind::BROWSER_RICH_TEXT ? " rich-text" : "";
    Record(browserCalls, (visible ? "create" : "create hidden") + light, area);
    return std::make_unique<CRecordedBrowser>(browserCalls);
}

}  // namespace tavrin::ui
