#include "toolkit/headless/HeadlessBackend.h"

#include "toolkit/controls/Edit.h"
#include "toolkit/controls/WebBrowser.h"

namespace tavrin::ui {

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

void CHeadlessBackend::Record(std::vector<NativeCall>& calls, std::string what, CControl& owner,
                              Rect area, std::u16string text, Point offset) {
    calls.push_back(NativeCall{std::move(what), &owner, area, std::move(text), offset});
}

void CHeadlessBackend::OpenLineEditor(CEdit& owner, const LineEditorSettings& settings) {
    lineEditor = settings;
    Record(editorCalls, "open", owner, settings.area, settings.text);
}

void CHeadlessBackend::PlaceLineEditor(CEdit& owner, const Rect& area) {
    Record(editorCalls, "place", owner, area);
}

void CHeadlessBackend::SetLineEditorText(CEdit& owner, const std::u16string& text) {
    Record(editorCalls, "text", owner, {}, text);
}

void CHeadlessBackend::CloseLineEditor(CEdit& owner) { Record(editorCalls, "close", owner); }

bool CHeadlessBackend::CreateTextEditor(CRichEdit& owner, const TextEditorSettings& settings) {
    textEditor = settings;
    Record(editorCalls, "create", owner, settings.area, settings.text);
    return textEditorShowsText;
}

void CHeadlessBackend::PlaceTextEditor(CRichEdit& owner, const Rect& area) {
    Record(editorCalls, "place", owner, area);
}

void CHeadlessBackend::ShowTextEditor(CRichEdit& owner, bool visible) {
    Record(editorCalls, visible ? "show" : "hide", owner);
}

void CHeadlessBackend::ScrollTextEditor(CRichEdit& owner, Point offset) {
    Record(editorCalls, "scroll", owner, {}, {}, offset);
}

void CHeadlessBackend::SetTextEditorText(CRichEdit& owner, const std::u16string& text) {
    Record(editorCalls, "text", owner, {}, text);
}

void CHeadlessBackend::FocusTextEditor(CRichEdit& owner) { Record(editorCalls, "focus", owner); }

void CHeadlessBackend::DestroyTextEditor(CRichEdit& owner) { Record(editorCalls, "destroy", owner); }

void CHeadlessBackend::CreateBrowser(CWebBrowser& owner, const Rect& area, bool visible) {
    Record(browserCalls, visible ? "create" : "create hidden", owner, area);
}

void CHeadlessBackend::PlaceBrowser(CWebBrowser& owner, const Rect& area) {
    Record(browserCalls, "place", owner, area);
}

void CHeadlessBackend::ShowBrowser(CWebBrowser& owner, bool visible) {
    Record(browserCalls, visible ? "show" : "hide", owner);
}

void CHeadlessBackend::NavigateBrowser(CWebBrowser& owner, const std::u16string& url) {
    Record(browserCalls, "navigate", owner, {}, url);
}

void CHeadlessBackend::SetBrowserHtml(CWebBrowser& owner, const std::u16string& html) {
    Record(browserCalls, "html", owner, {}, html);
}

void CHeadlessBackend::DestroyBrowser(CWebBrowser& owner) { Record(browserCalls, "destroy", owner); }

}  // namespace tavrin::ui
