// What controls ask of the platform: repaints of a rectangle, a layout before the next paint,
// timers, the native line editor of an Edit, the text editor of a RichEdit and the hosted web
// browser. The window backend implements every operation (none has a default, so a backend
// cannot miss one); CHeadlessBackend records them for tests.
//
// Native parts are created, placed and shown only from a layout pass or an event handler,
// never while painting. Every call names its owner control; a backend keeps one native part
// per owner and ignores a call for an owner it holds none for.
#pragma once

#include <string>

#include "toolkit/core/Geometry.h"
#include "toolkit/core/Painter.h"

namespace tavrin::ui {

class CControl;
class CEdit;
class CRichEdit;
class CWebBrowser;

// The native single-line editor over an Edit.
struct LineEditorSettings {
    Rect area;             // client pixels: the Edit's rect minus its textpadding
    std::u16string text;
    FontStyle font;
    Argb textColor = 0;    // opaque
    bool readOnly = false;
    int maxChars = 0;      // UTF-16 code units the editor accepts
};

// The native multi-line editor inside a RichEdit.
struct TextEditorSettings {
    Rect area;             // client pixels: the RichEdit's inner rect
    std::u16string text;
    FontStyle font;
    Argb textColor = 0;    // opaque
    bool readOnly = false;
    bool multiLine = true;
    bool wordWrap = false;     // off when the control scrolls sideways (autohscroll)
    bool horizontalBar = false;  // the toolkit's own bars scroll these axes; the editor shows none
    bool verticalBar = false;
    bool visible = true;
};

class IControlHooks {
public:
    virtual ~IControlHooks() = default;

    // --- Painting and layout ---
    // `area` (client pixels) changed; a paint covering it should follow.
    virtual void InvalidateRect(const Rect& area) = 0;
    // The tree needs a layout: the backend calls the window's UpdateLayout before the next
    // paint, outside any paint.
    virtual void ScheduleLayout() = 0;

    // --- Timers ---
    // Repeats every `milliseconds` until StopTimer; each tick is a MessageKind::Timer message
    // carrying `timerId`. Starting a running id restarts it.
    virtual void StartTimer(int timerId, int milliseconds) = 0;
    virtual void StopTimer(int timerId) = 0;

    // --- The line editor of an Edit (open only while the Edit is edited) ---
    // Opens it over settings.area, focused, all text selected. The backend reports each change
    // with CEdit::OnEditorTextChanged and the loss of focus with CEdit::OnEditorClosed (after
    // which it closes the editor itself). Keys the editor does not edit with go back to the
    // window as KeyDown messages with their modifiers: Escape (closes the window), Tab and
    // Shift+Tab (move the focus), Enter (does nothing).
    virtual void OpenLineEditor(CEdit& owner, const LineEditorSettings& settings) = 0;
    // The Edit was laid out again while it is edited.
    virtual void PlaceLineEditor(CEdit& owner, const Rect& area) = 0;
    virtual void SetLineEditorText(CEdit& owner, const std::u16string& text) = 0;
    virtual void CloseLineEditor(CEdit& owner) = 0;

    // --- The text editor of a RichEdit (from its first layout until the tree goes) ---
    // Creates it with a transparent background, so the control's colour shows. True when a
    // native editor now shows the text (the control then draws none itself). The backend
    // reports edits with CRichEdit::OnEditorTextChanged, the extent of the laid-out text with
    // CRichEdit::SetContentSize, its own scrolling (caret, keys) with
    // CRichEdit::OnEditorScrolled and a press inside it with CRichEdit::OnEditorFocused.
    virtual bool CreateTextEditor(CRichEdit& owner, const TextEditorSettings& settings) = 0;
    virtual void PlaceTextEditor(CRichEdit& owner, const Rect& area) = 0;
    virtual void ShowTextEditor(CRichEdit& owner, bool visible) = 0;
    // The toolkit's scroll bars moved: the content's offset (pixels) on the axes they scroll.
    virtual void ScrollTextEditor(CRichEdit& owner, Point offset) = 0;
    virtual void SetTextEditorText(CRichEdit& owner, const std::u16string& text) = 0;
    // The RichEdit got the toolkit's focus (Tab): the editor takes the keyboard.
    virtual void FocusTextEditor(CRichEdit& owner) = 0;
    virtual void DestroyTextEditor(CRichEdit& owner) = 0;

    // --- The hosted web browser of a WebBrowser (from its first layout until the tree goes) ---
    // A page that cannot be loaded is reported with CWebBrowser::OnLoadFailed, always from
    // the event loop (never inside the call that navigated).
    virtual void CreateBrowser(CWebBrowser& owner, const Rect& area, bool visible) = 0;
    virtual void PlaceBrowser(CWebBrowser& owner, const Rect& area) = 0;
    virtual void ShowBrowser(CWebBrowser& owner, bool visible) = 0;
    virtual void NavigateBrowser(CWebBrowser& owner, const std::u16string& url) = 0;
    // Shows a page of our own instead of a web address.
    virtual void SetBrowserHtml(CWebBrowser& owner, const std::u16string& html) = 0;
    virtual void DestroyBrowser(CWebBrowser& owner) = 0;
};

}  // namespace tavrin::ui
