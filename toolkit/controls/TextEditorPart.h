// The native multi-line editor inside a RichEdit, from its first layout until the tree goes.
// The backend hands it out (IControlHooks::CreateTextEditor); the RichEdit owns it, and
// letting it go destroys it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "toolkit/core/Geometry.h"
#include "toolkit/core/Painter.h"

namespace tavrin::ui {

// Units start .. start + length - 1 of an editor's text drawn in color (opaque) instead of the
// editor's text colour. UTF-16 units, a line break counting one.
struct TextColorRun {
    size_t start = 0;
    size_t length = 0;
    Argb color = 0;
    friend bool operator==(const TextColorRun&, const TextColorRun&) = default;
};

inline constexpr size_t TEXT_WRAP_NONE = static_cast<size_t>(-1);

struct TextEditorSettings {
    Rect area;             // client pixels: the RichEdit's inner rect
    std::u16string text;
    std::vector<TextColorRun> colors;  // over text; none: all in textColor
    FontStyle font;
    Argb textColor = 0;    // opaque
    // The RichEdit's own colour, opaque (0: none), for an editor that cannot let the control
    // show through it.
    Argb background = 0;
    bool readOnly = false;
    bool multiLine = true;
    bool wordWrap = false;     // off when the control scrolls sideways (autohscroll)
    // Without wordWrap, the text from this line on (0 the first) wraps at the area's width
    // while the lines before it keep their length; TEXT_WRAP_NONE: nothing wraps.
    size_t wrapFrom = TEXT_WRAP_NONE;
    bool horizontalBar = false;  // the toolkit's own bars scroll these axes; the editor shows none
    bool verticalBar = false;
    bool visible = true;
};

// What the editor tells its RichEdit. Keys it does not edit with go back to the window as
// KeyDown messages (Escape, Tab and Shift+Tab).
class ITextEditorOwner {
public:
    // The user edited the text.
    virtual void OnEditorTextChanged(const std::u16string& value) = 0;
    // The extent of the laid-out text (pixels), what the toolkit's bars scroll over.
    virtual void SetContentSize(Size size) = 0;
    // The editor scrolled itself (caret, keys) to `offset` (pixels).
    virtual void OnEditorScrolled(Point offset) = 0;
    // A press inside the editor.
    virtual void OnEditorFocused() = 0;
    // Whether the toolkit's focus is on the owner (after a key the editor handed back).
    virtual bool OwnerHasFocus() const = 0;

protected:
    ~ITextEditorOwner() = default;
};

class ITextEditorPart {
public:
    // Destroys the editor; nothing is reported.
    virtual ~ITextEditorPart() = default;
    virtual void Place(const Rect& area) = 0;
    virtual void Show(bool visible) = 0;
    // The toolkit's scroll bars moved: the content's offset (pixels) on the axes they scroll.
    virtual void Scroll(Point offset) = 0;
    // Replaces the text without reporting it back as an edit; it is all in the text colour.
    virtual void SetText(const std::u16string& text) = 0;
    // Colours runs of the text as it is now (runs past its end are cut off).
    virtual void SetColors(const std::vector<TextColorRun>& runs) = 0;
    // The RichEdit got the toolkit's focus (Tab): the editor takes the keyboard.
    virtual void Focus() = 0;
    // The text's face or size changed (zoom).
    virtual void SetFont(const FontStyle& font) = 0;
    // The line of the text as it is now where wrapping starts (TextEditorSettings::wrapFrom);
    // an editor that can wrap its text only whole wraps it when line is 0.
    virtual void SetWrapFromLine(size_t line) = 0;
};

}  // namespace tavrin::ui
