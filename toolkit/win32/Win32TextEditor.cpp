// The text editor inside a RichEdit control: a RichEdit (msftedit) with no scroll bars of its
// own; the toolkit's bars scroll it, and it tells them the extent of its text and where it
// scrolled itself (caret keys, a drag). A windowed RichEdit cannot let its parent show through
// it, so it is filled with the control's own colour.
#include <windows.h>
#include <richedit.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/win32/Win32Fonts.h"
#include "toolkit/win32/Win32PartWindow.h"
#include "toolkit/win32/Win32RichText.h"

namespace tavrin::ui::win32 {

using namespace parts;

namespace {

class CWin32TextEditor final : public CPartControl, public ITextEditorPart {
public:
    CWin32TextEditor(std::shared_ptr<PartContext> context, ITextEditorOwner& owner, const TextEditorSettings& settings);
    ~CWin32TextEditor() override { Release(); }

    bool Made() const { return control != nullptr; }
    void Place(const Rect& area) override;
    void Show(bool visible) override;
    void Scroll(Point offset) override;
    void SetText(const std::u16string& text) override;
    void SetColors(const std::vector<TextColorRun>& runs) override;
    void Focus() override;
    void SetFont(const FontStyle& font) override;
    // The RichEdit control wraps its text whole or not at all: from line 0 only.
    void SetWrapFromLine(size_t line) override;

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnNotify(const NMHDR& header);
    void HandBackWheel(WPARAM wParam, LPARAM lParam);
    // Reports a scroll the editor made itself since the last one known.
    void CheckScrolled();
    // Asks for the extent again; it is reported from the loop (the editor may be laying out).
    void RequestSize();
    Size ContentSize() const;

    ITextEditorOwner& owner;
    TextEditorSettings settings;
    bool quiet = false;         // a change the toolkit made: not reported back
    bool sizeWaiting = false;   // a PART_REPORT is on its way
    LONG requestedHeight = 0;   // device pixels, from EN_REQUESTRESIZE
    POINT scrolled{};           // the scroll position last known, device pixels
    double fontScale = 0;       // the scale the font was set for
    bool wrapped = settings.wordWrap;  // the text wraps at the editor's width
};

CWin32TextEditor::CWin32TextEditor(std::shared_ptr<PartContext> shared, ITextEditorOwner& owner,
                                   const TextEditorSettings& settings)
    : CPartControl(std::move(shared)), owner(owner), settings(settings) {
    if (!LoadRichEdit()) return;
    DWORD style = ES_NOHIDESEL | ES_SAVESEL;
    if (settings.multiLine) style |= ES_MULTILINE | ES_AUTOVSCROLL;
    if (!settings.wordWrap) style |= ES_AUTOHSCROLL;
    if (settings.readOnly) style |= ES_READONLY;
    if (settings.visible) style |= WS_VISIBLE;
    if (!Create(MSFTEDIT_CLASS, style, 0, ToDeviceRect(settings.area, Scale()))) return;
    PrepareRichEdit(control, settings.background != 0 ? settings.background : 0xFFFFFFFFu);
    SendMessageW(control, EM_SETTARGETDEVICE, 0, settings.wordWrap ? 0 : 1);
    SendMessageW(control, EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_REQUESTRESIZE);
    SetFont(settings.font);
    SetText(settings.text);
    SetColors(settings.colors);
    if (settings.wrapFrom != TEXT_WRAP_NONE) SetWrapFromLine(settings.wrapFrom);
    this->settings.text.clear();  // the control holds it now
}

void CWin32TextEditor::SetWrapFromLine(size_t line) {
    wrapped = settings.wordWrap || line == 0;
    if (control == nullptr) return;
    SendMessageW(control, EM_SETTARGETDEVICE, 0, wrapped ? 0 : 1);
    RequestSize();
}

void CWin32TextEditor::Place(const Rect& area) {
    settings.area = area;
    if (control == nullptr) return;
    const RECT rect = ToDeviceRect(area, Scale());
    MoveWindow(control, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    // Moved to a screen of another density: the font follows (and asks for the extent).
    if (Scale() != fontScale) return SetFont(settings.font);
    RequestSize();
}

void CWin32TextEditor::Show(bool visible) {
    if (control == nullptr) return;
    if (!visible && GetFocus() == control && context->window != nullptr) SetFocus(context->window);
    ShowWindow(control, visible ? SW_SHOWNA : SW_HIDE);
}

void CWin32TextEditor::Scroll(Point offset) {
    if (control == nullptr) return;
    POINT at{};
    SendMessageW(control, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&at));
    const double scale = Scale();
    if (settings.horizontalBar) at.x = std::lround(offset.x * scale);
    if (settings.verticalBar) at.y = std::lround(offset.y * scale);
    quiet = true;
    SendMessageW(control, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&at));
    quiet = false;
    SendMessageW(control, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scrolled));
}

void CWin32TextEditor::SetText(const std::u16string& text) {
    if (control == nullptr) return;
    quiet = true;
    SetRichEditPlainText(control, text, settings.textColor);
    quiet = false;
    SendMessageW(control, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scrolled));
    RequestSize();
}

void CWin32TextEditor::SetColors(const std::vector<TextColorRun>& runs) {
    if (control == nullptr || runs.empty()) return;
    quiet = true;
    ColorRichEditRuns(control, runs);
    quiet = false;
}

void CWin32TextEditor::Focus() {
    // Shown itself (its window may not be yet).
    const bool shown = control != nullptr && (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0;
    if (shown && GetFocus() != control) SetFocus(control);
}

void CWin32TextEditor::SetFont(const FontStyle& font) {
    settings.font = font;
    if (control == nullptr) return;
    quiet = true;
    fontScale = Scale();
    SetRichEditFont(control, font, fontScale, settings.textColor);
    quiet = false;
    RequestSize();
}

LRESULT CWin32TextEditor::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN:
            if (const std::optional<WindowMessage> handed = HandedBackKey(wParam, settings.multiLine)) {
                HandBack(*handed);
                return 0;
            }
            break;
        case WM_CHAR:
            if (IsHandedBackChar(wParam, settings.multiLine)) return 0;
            break;
        case WM_MOUSEWHEEL:
            // The toolkit's bars scroll the text, and Ctrl with the wheel is the window's zoom.
            HandBackWheel(wParam, lParam);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: {
            const LRESULT answer = Default(message, wParam, lParam);
            CheckScrolled();
            owner.OnEditorFocused();
            return answer;
        }
        case REFLECTED_BASE + WM_COMMAND:
            if (HIWORD(wParam) == EN_CHANGE && !quiet) {
                RequestSize();
                owner.OnEditorTextChanged(RichEditText(control));
            }
            return 0;
        case REFLECTED_BASE + WM_NOTIFY: return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
        case PART_REPORT:
            sizeWaiting = false;
            owner.SetContentSize(ContentSize());
            return 0;
        case PART_AFTER_KEY:
            if (GetFocus() == control && !owner.OwnerHasFocus() && context->window != nullptr) {
                SetFocus(context->window);
            }
            return 0;
        default: break;
    }
    const LRESULT answer = Default(message, wParam, lParam);
    // Keys, typing, a drag that selects past the edge, the input method: each may scroll.
    if ((message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
        message == WM_TIMER || message == WM_IME_COMPOSITION) {
        CheckScrolled();
    }
    return answer;
}

LRESULT CWin32TextEditor::OnNotify(const NMHDR& header) {
    if (header.code == EN_REQUESTRESIZE) {
        const auto& request = reinterpret_cast<const REQRESIZE&>(header);
        requestedHeight = request.rc.bottom - request.rc.top;
        if (!sizeWaiting) {
            sizeWaiting = true;
            PostMessageW(control, PART_REPORT, 0, 0);
        }
    }
    return 0;
}

void CWin32TextEditor::HandBackWheel(WPARAM wParam, LPARAM lParam) {
    if (!context->post || context->window == nullptr) return;
    POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};  // screen
    ScreenToClient(context->window, &at);
    const double scale = Scale();
    const Point where{ToLogicalRounded(at.x, scale), ToLogicalRounded(at.y, scale)};
    WindowMessage wheel = WindowMessage::Pointer(MessageKind::Wheel, where, HeldModifiers());
    wheel.wheelDelta = static_cast<short>(HIWORD(wParam));
    context->post(wheel);
}

void CWin32TextEditor::CheckScrolled() {
    if (control == nullptr || quiet) return;
    POINT at{};
    SendMessageW(control, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&at));
    if (at.x == scrolled.x && at.y == scrolled.y) return;
    scrolled = at;
    const double scale = Scale();
    owner.OnEditorScrolled(Point{settings.horizontalBar ? ToLogicalRounded(at.x, scale) : 0,
                                 settings.verticalBar ? ToLogicalRounded(at.y, scale) : 0});
}

void CWin32TextEditor::RequestSize() {
    if (control != nullptr) SendMessageW(control, EM_REQUESTRESIZE, 0, 0);
}

Size CWin32TextEditor::ContentSize() const {
    if (control == nullptr) return Size{};
    const double scale = Scale();
    RECT client{};
    GetClientRect(control, &client);
    // Wrapped text is as wide as the editor; otherwise as its widest line.
    const LONG width = wrapped ? client.right : RichEditTextWidth(control);
    const LONG height = std::max(requestedHeight, RichEditTextHeight(control));
    return Size{static_cast<int>(std::ceil(width / scale)), static_cast<int>(std::ceil(height / scale))};
}

}  // namespace

std::unique_ptr<ITextEditorPart> CreateTextEditor(const std::shared_ptr<PartContext>& context, ITextEditorOwner& owner,
                                                  const TextEditorSettings& settings) {
    if (!context || context->window == nullptr) return nullptr;
    auto editor = std::make_unique<CWin32TextEditor>(context, owner, settings);
    if (!editor->Made()) return nullptr;
    return editor;
}

}  // namespace tavrin::ui::win32
