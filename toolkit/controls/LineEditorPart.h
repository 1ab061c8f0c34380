// The native single-line editor over an Edit, open only while the Edit is edited. The backend
// hands it out (IControlHooks::OpenLineEditor); the Edit owns it, and letting it go closes it.
#pragma once

#include <string>
#include <vector>

#include "toolkit/core/Geometry.h"
#include "toolkit/core/Painter.h"

namespace tavrin::ui {

// How an editor offers its completions in a drop list under it.
enum class CompletionMode {
    COMPLETE_ALL,       // every entry, in order (a history): Down opens the list
    COMPLETE_CONTAINS,  // the entries that contain what is typed, as it is typed
};

struct LineEditorSettings {
    Rect area;             // client pixels: the Edit's rect minus its textpadding
    std::u16string text;
    FontStyle font;
    Argb textColor = 0;    // opaque
    // The Edit's own colour, opaque (0: none), for an editor that cannot let the control show
    // through it.
    Argb background = 0;
    bool readOnly = false;
    int maxChars = 0;      // UTF-16 code units the editor accepts
    std::vector<std::u16string> completions;  // none: no drop list
    CompletionMode completionMode = CompletionMode::COMPLETE_ALL;
};

// What the editor tells the control it edits for. Keys it does not edit with go back to the
// window as KeyDown messages with their modifiers: Escape (closes the window), Tab and
// Shift+Tab (move the focus), Enter (does nothing).
class ILineEditorOwner {
public:
    // Each change of the text.
    virtual void OnEditorTextChanged(const std::u16string& value) = 0;
    // The editor lost the keyboard focus and closed itself; the owner lets the part go.
    virtual void OnEditorClosed() = 0;
    // Whether the toolkit's focus is on the owner (after a key the editor handed back).
    virtual bool OwnerHasFocus() const = 0;

protected:
    ~ILineEditorOwner() = default;
};

class ILineEditorPart {
public:
    // Closes the editor; nothing is reported.
    virtual ~ILineEditorPart() = default;
    // The Edit was laid out again while it is edited.
    virtual void Place(const Rect& area) = 0;
    // Replaces the text without reporting it back as a change.
    virtual void SetText(const std::u16string& text) = 0;
    virtual void SetCompletions(const std::vector<std::u16string>& completions, CompletionMode mode) = 0;
    // Whether the native editor shows the text yet (one opened before the window's first frame
    // appears after it); until then the Edit draws its text itself.
    virtual bool ShowsText() const = 0;
};

}  // namespace tavrin::ui
