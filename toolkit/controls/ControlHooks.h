// What controls ask of the platform: repaints of a rectangle, a layout before the next paint,
// timers, and the native parts: the line editor of an Edit, the text editor of a RichEdit and
// the hosted web browser. The window backend implements every operation (none has a default,
// so a backend cannot miss one); CHeadlessBackend records them for tests.
//
// Native parts are created, placed and shown only from a layout pass or an event handler,
// never while painting. Each belongs to the control that asked for it; a part may outlive the
// native window (it then does nothing).
#pragma once

#include <memory>

#include "toolkit/controls/BrowserPart.h"
#include "toolkit/controls/LineEditorPart.h"
#include "toolkit/controls/TextEditorPart.h"
#include "toolkit/core/Geometry.h"

namespace tavrin::ui {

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

    // --- Native parts; each answers null where there is none (no window) ---
    // Opens over settings.area, focused, all text selected.
    virtual std::unique_ptr<ILineEditorPart> OpenLineEditor(ILineEditorOwner& owner,
                                                            const LineEditorSettings& settings) = 0;
    // With a transparent background, so the control's colour shows. Null: no native editor,
    // the control draws its text itself.
    virtual std::unique_ptr<ITextEditorPart> CreateTextEditor(ITextEditorOwner& owner,
                                                              const TextEditorSettings& settings) = 0;
    // kind: a rich-text browser never loads a browser engine.
    virtual std::unique_ptr<IBrowserPart> CreateBrowser(IBrowserOwner& owner, const Rect& area, bool visible,
                                                        BrowserKind kind) = 0;
};

}  // namespace tavrin::ui
