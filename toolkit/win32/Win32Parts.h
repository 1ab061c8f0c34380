// The native parts of a Win32 window: the EDIT control over an Edit being edited, the RichEdit
// inside a RichEdit control and the rich-text view of a WebBrowser. Each is a child window of
// the top-level window the backend made; the backend hands the parts out through these calls
// and routes the child controls' notifications back to them.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "toolkit/controls/ControlHooks.h"
#include "toolkit/window/WindowBackend.h"

namespace tavrin::ui::win32 {

// The window reflects what a child control tells its parent back to that child: WM_COMMAND
// (to the control in lParam), WM_NOTIFY (to NMHDR::hwndFrom), WM_CTLCOLOREDIT and
// WM_CTLCOLORSTATIC (to the control in lParam) arrive at the child as REFLECTED_BASE + the
// message with the same parameters. A non-zero answer is the window's answer; zero lets the
// window answer as the system would.
constexpr UINT REFLECTED_BASE = WM_APP + 0x1000;

// What the parts need of their window. The backend owns it and clears `window` when the
// native window goes; a part that outlives the window then does nothing.
struct PartContext {
    HWND window = nullptr;                  // the top-level window, every part's parent
    std::function<double()> scale;          // device pixels per logical pixel, now
    std::function<void(const WindowMessage&)> post;  // a key an editor hands back to the window
};

// As IControlHooks describes them; areas are logical client pixels, scaled by context.scale().
std::unique_ptr<ILineEditorPart> OpenLineEditor(const std::shared_ptr<PartContext>& context, ILineEditorOwner& owner,
                                                const LineEditorSettings& settings);
std::unique_ptr<ITextEditorPart> CreateTextEditor(const std::shared_ptr<PartContext>& context,
                                                  ITextEditorOwner& owner, const TextEditorSettings& settings);
// Both kinds are the rich-text view of the program's own pages: there is no browser engine;
// a link to the web opens in the user's browser.
std::unique_ptr<IBrowserPart> CreateBrowser(const std::shared_ptr<PartContext>& context, IBrowserOwner& owner,
                                            const Rect& area, bool visible, BrowserKind kind);

}  // namespace tavrin::ui::win32
