// What the native parts share: the child control each one lives in, subclassed to the part,
// with the conversions and the keys the parts hand back. Parts report to their owners from
// inside the control's messages, and an owner may let its part go in its answer; so a part
// never destroys its control at once: it hides it, gives the keyboard back to the window and
// destroys it from the loop.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/win32/Win32Parts.h"
#include "toolkit/win32/Win32Text.h"

// The parts' own helpers, apart from the window backend's.
namespace tavrin::ui::win32::parts {

// Messages a part's control sends itself through the loop, above the reflected ones.
constexpr UINT PART_DISPOSE = WM_APP + 0x2000;    // destroy the control of a part that went
constexpr UINT PART_AFTER_KEY = WM_APP + 0x2001;  // a key handed back has reached the window
constexpr UINT PART_REPORT = WM_APP + 0x2002;     // tell the owner what waited for the loop
static_assert(PART_DISPOSE > REFLECTED_BASE + 0x3FF, "a reflected message would read as a part's own");

// The control's whole text.
std::u16string WindowText(HWND control);

inline COLORREF ToColorRef(Argb color) { return RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF); }
// The KeyDown a native editor gives back to the window for WM_KEYDOWN of `virtualKey`:
// Escape, Tab and Shift+Tab, Enter of a single-line editor, and Ctrl with plus or minus (the
// window's zoom); nothing for the keys it edits with.
std::optional<WindowMessage> HandedBackKey(WPARAM virtualKey, bool multiLine);
// Whether WM_CHAR `character` is the character of a key handed back (the control must not
// see it: a single-line EDIT beeps at a tab, a RichEdit inserts one).
bool IsHandedBackChar(WPARAM character, bool multiLine);

// The child control of one part. A derived part answers OnMessage and calls Default for what
// it leaves to the control.
class CPartControl {
public:
    CPartControl(const CPartControl&) = delete;
    CPartControl& operator=(const CPartControl&) = delete;

protected:
    explicit CPartControl(std::shared_ptr<PartContext> context) : context(std::move(context)) {}
    // Releases the control; a derived destructor that needs the control calls Release first.
    virtual ~CPartControl();

    // Makes the control as a child of the part's window; false when there is no window or no
    // control could be made.
    bool Create(const wchar_t* className, DWORD style, DWORD extendedStyle, const RECT& rect);
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        return Default(message, wParam, lParam);
    }
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);
    // The control went with its window; the part does nothing more.
    virtual void OnControlGone() {}
    // Gives the control its font (owned from here on, deleted after the control).
    void TakeFont(HFONT font);
    // Hands `message` back to the window, then checks from the loop whether the keyboard
    // should follow the toolkit's focus (PART_AFTER_KEY to the control).
    void HandBack(const WindowMessage& message);
    double Scale() const { return context && context->scale ? context->scale() : 1.0; }
    void Release();

    std::shared_ptr<PartContext> context;
    HWND control = nullptr;
    HFONT font = nullptr;
    HBRUSH brush = nullptr;  // owned, deleted after the control

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                 DWORD_PTR self);
};

}  // namespace tavrin::ui::win32::parts
