// What controls ask of the platform: repaint scheduling, the native line editor of an Edit,
// the text editor of a RichEdit, the hosted web browser. The window backend implements it;
// every operation defaults to doing nothing so a test can override only what it watches.
#pragma once

#include <string>

#include "toolkit/core/Geometry.h"

namespace tavrin::ui {

class CControl;
class CEdit;
class CRichEdit;
class CWebBrowser;

class IControlHooks {
public:
    virtual ~IControlHooks() = default;

    // Something changed; a paint (with a layout before it when needed) should follow.
    virtual void SchedulePaint() {}

    // A single-line editor over `area` with `text`, focused, all text selected. The backend
    // reports each change with CEdit::OnEditorTextChanged and the loss of focus with
    // CEdit::OnEditorClosed.
    virtual void OpenLineEditor(CEdit& /*owner*/, const Rect& /*area*/,
                                const std::u16string& /*text*/, bool /*readOnly*/,
                                int /*maxChars*/) {}
    virtual void CloseLineEditor(CEdit& /*owner*/) {}

    // The multi-line editor of a RichEdit occupies `area` (called at every layout). The
    // backend reports edits with CRichEdit::OnEditorTextChanged and the content extent with
    // CRichEdit::SetContentSize.
    virtual void PlaceTextEditor(CRichEdit& /*owner*/, const Rect& /*area*/) {}

    // The program replaced the text of an editing Edit or of a RichEdit.
    virtual void SetEditorText(CControl& /*owner*/, const std::u16string& /*text*/) {}

    // The browser is created once, at the first layout of its control.
    virtual void CreateBrowser(CWebBrowser& /*owner*/, const Rect& /*area*/) {}
    virtual void PlaceBrowser(CWebBrowser& /*owner*/, const Rect& /*area*/) {}
    virtual void NavigateBrowser(CWebBrowser& /*owner*/, const std::u16string& /*url*/) {}
};

}  // namespace tavrin::ui
