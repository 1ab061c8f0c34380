#include "toolkit/headless/HeadlessBackend.h"

#include "toolkit/controls/Edit.h"

namespace tavrin::ui {

void CHeadlessBackend::PostPointerClick(Point point) {
    queue.push_back(WindowMessage::Pointer(MessageKind::PointerMove, point));
    queue.push_back(WindowMessage::Pointer(MessageKind::PointerDown, point));
    queue.push_back(WindowMessage::Pointer(MessageKind::PointerUp, point));
}

void CHeadlessBackend::PostKey(Key key) {
    queue.push_back(WindowMessage::KeyPress(key));
}

bool CHeadlessBackend::InitializeApartment() {
    if (failApartment) return false;
    ++apartmentInits;
    return true;
}

void CHeadlessBackend::ShutdownApartment() { ++apartmentShutdowns; }

bool CHeadlessBackend::CreateNativeWindow(const NativeWindowParams& params,
                                          IMessageTarget* target) {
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

void CHeadlessBackend::SetIcons(const IconImage& large, const IconImage& small) {
    icons.push_back(large);
    icons.push_back(small);
}

std::optional<WindowMessage> CHeadlessBackend::NextMessage() {
    if (queue.empty()) return std::nullopt;
    WindowMessage message = queue.front();
    queue.pop_front();
    return message;
}

void CHeadlessBackend::ShowMessageBox(const std::u16string& text, const std::u16string& caption,
                                      MessageIcon icon) {
    messageBoxes.push_back(MessageBoxCall{text, caption, icon});
}

void CHeadlessBackend::OpenLineEditor(CEdit& owner, const Rect& area, const std::u16string& text,
                                      bool /*readOnly*/, int /*maxChars*/) {
    editorCalls.push_back(EditorCall{"open", &owner, area, text});
}

void CHeadlessBackend::CloseLineEditor(CEdit& owner) {
    editorCalls.push_back(EditorCall{"close", &owner, Rect{}, {}});
}

void CHeadlessBackend::PlaceTextEditor(CRichEdit& owner, const Rect& area) {
    editorCalls.push_back(EditorCall{"place", &owner, area, {}});
}

void CHeadlessBackend::SetEditorText(CControl& owner, const std::u16string& text) {
    editorCalls.push_back(EditorCall{"text", &owner, Rect{}, text});
}

void CHeadlessBackend::CreateBrowser(CWebBrowser& owner, const Rect& area) {
    browserCalls.push_back(BrowserCall{"create", &owner, area, {}});
}

void CHeadlessBackend::PlaceBrowser(CWebBrowser& owner, const Rect& area) {
    browserCalls.push_back(BrowserCall{"place", &owner, area, {}});
}

void CHeadlessBackend::NavigateBrowser(CWebBrowser& owner, const std::u16string& url) {
    browserCalls.push_back(BrowserCall{"navigate", &owner, Rect{}, url});
}

}  // namespace tavrin::ui
