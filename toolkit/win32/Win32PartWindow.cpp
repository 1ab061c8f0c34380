/*
 * Ties a native child control to a part through a window subclass, and takes the two apart again
 * without destroying the control in the middle of one of its own messages. Create attaches Proc,
 * which passes the control's messages to OnMessage. Release detaches it, hides the control and
 * hands the font and brush to a second subclass, which destroys the window when a posted message
 * arrives. The key helpers sort out which keystrokes go back to the window and which the editor
 * keeps.
 */
#include "toolkit/win32/Win32PartWindow.h"

#include <commctrl.h>

#include <vector>

namespace tavrin::ui::win32::parts {
namespace {

constexpr UINT_PTR PART_SUBCLASS = 1;
constexpr UINT_PTR DISPOSE_SUBCLASS = 2;

// What is left of a part that went: its control, until the loop destroys it, and the GDI
// objects the control still draws with until then.
struct Leftovers {
    HFONT font;
    HBRUSH brush;
};

// DestroyWindow sends WM_NCDESTROY back into this procedure before it returns, and that nested
// call frees the Leftovers, so the PART_DISPOSE branch must not touch data afterwards. A control
// destroyed along with its parent frees them by the same route.
LRESULT CALLBACK DisposeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    if (message == PART_DISPOSE) {
        DestroyWindow(window);
        return 0;
    }
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, DisposeProc, DISPOSE_SUBCLASS);
        auto* leftovers = reinterpret_cast<Leftovers*>(data);
        // The control finishes its own teardown first, while its font and brush still exist.
        const LRESULT answer = DefSubclassProc(window, message, wParam, lParam);
        if (leftovers->font != nullptr) DeleteObject(leftovers->font);
        if (leftovers->brush != nullptr) DeleteObject(leftovers->brush);
        delete leftovers;
        return answer;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

std::u16string WindowText(HWND control) {
    const int length = GetWindowTextLengthW(control);
    if (length <= 0) return {};
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    // The reported length can exceed the real one, so only the characters actually copied are
    // kept. A length of 3 gives a buffer of 4, the last place being for the terminator.
    const int copied = GetWindowTextW(control, buffer.data(), length + 1);
    return std::u16string(buffer.begin(), buffer.begin() + std::max(0, copied));
}

std::optional<WindowMessage> HandedBackKey(WPARAM virtualKey, bool multiLine) {
    const unsigned held = HeldModifiers();
    const bool control = (held & MODIFIER_CONTROL) != 0;
    switch (virtualKey) {
        case VK_ESCAPE: return WindowMessage::KeyPress(Key::Escape, held);
        case VK_TAB: return WindowMessage::KeyPress(Key::Tab, held);
        case VK_RETURN:
            if (multiLine) return std::nullopt;  // a new line
            return WindowMessage::KeyPress(Key::Return, held);
        case VK_OEM_PLUS:
        case VK_ADD:
            // Without Ctrl, plus and minus are ordinary text and stay with the editor.
            if (!control) return std::nullopt;
            return WindowMessage::KeyPress(Key::Plus, held);
        case VK_OEM_MINUS:
        case VK_SUBTRACT:
            if (!control) return std::nullopt;
            return WindowMessage::KeyPress(Key::Minus, held);
        default: return std::nullopt;
    }
}

bool IsHandedBackChar(WPARAM character, bool multiLine) {
    // 0x1F is what Ctrl+minus types.
    if (character == 0x1B || character == u'\t' || character == 0x1F) return true;
    return !multiLine && (character == u'\r' || character == u'\n');
}

CPartControl::~CPartControl() { Release(); }

bool CPartControl::Create(const wchar_t* className, DWORD style, DWORD extendedStyle, const RECT& rect) {
    if (!context || context->window == nullptr) return false;
    control = CreateWindowExW(extendedStyle, className, L"", style | WS_CHILD | WS_CLIPSIBLINGS, rect.left, rect.top,
                              std::max(0L, rect.right - rect.left), std::max(0L, rect.bottom - rect.top),
                              context->window, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (control == nullptr) return false;
    // The subclass goes on after creation, so OnMessage doesn't see messages sent while the window
    // is being made, such as WM_CREATE.
    SetWindowSubclass(control, Proc, PART_SUBCLASS, reinterpret_cast<DWORD_PTR>(this));
    return true;
}

LRESULT CPartControl::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return control != nullptr ? DefSubclassProc(control, message, wParam, lParam) : 0;
}

void CPartControl::TakeFont(HFONT made) {
    // The control switches to the new font before the old one is deleted, so it isn't left holding
    // a dead handle.
    if (control != nullptr && made != nullptr) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(made), TRUE);
    if (font != nullptr) DeleteObject(font);
    font = made;
}

void CPartControl::HandBack(const WindowMessage& message) {
    if (!context || !context->post || control == nullptr) return;
    context->post(message);
    // Posted after the key, so it arrives after the window has handled it.
    PostMessageW(control, PART_AFTER_KEY, 0, 0);
}

// Calling this again is harmless: with control already null, it only deletes a font or brush the
// part still owns, as after a failed Create or once the window took the control with it.
void CPartControl::Release() {
    if (control == nullptr) {
        if (font != nullptr) DeleteObject(font);
        if (brush != nullptr) DeleteObject(brush);
        font = nullptr;
        brush = nullptr;
        return;
    }
    HWND going = control;
    control = nullptr;
    // Detached before the focus moves and the control hides, since both send it messages at once
    // and the part may be in its destructor.
    RemoveWindowSubclass(going, Proc, PART_SUBCLASS);
    // The keyboard must not stay with a control that is going.
    const HWND focus = GetFocus();
    if ((focus == going || IsChild(going, focus)) && context && context->window != nullptr) SetFocus(context->window);
    ShowWindow(going, SW_HIDE);
    SetWindowSubclass(going, DisposeProc, DISPOSE_SUBCLASS, reinterpret_cast<DWORD_PTR>(new Leftovers{font, brush}));
    font = nullptr;
    brush = nullptr;
    PostMessageW(going, PART_DISPOSE, 0, 0);
}

LRESULT CALLBACK CPartControl::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                    DWORD_PTR data) {
    auto* part = reinterpret_cast<CPartControl*>(data);
    if (message == WM_NCDESTROY) {
        // The window went first, taking its children.
        RemoveWindowSubclass(window, Proc, PART_SUBCLASS);
        // Cleared first, so that Default called from OnControlGone returns 0; the font and brush
        // wait for Release.
        part->control = nullptr;
        part->OnControlGone();
        return DefSubclassProc(window, message, wParam, lParam);
    }
    // The part may go inside OnMessage; nothing here touches it afterwards.
    return part->OnMessage(message, wParam, lParam);
}

}  // namespace tavrin::ui::win32::parts
