// Qt's keys, buttons and modifiers in the toolkit's terms.
#pragma once

#include <QKeyEvent>
#include <QMouseEvent>

#include "toolkit/window/WindowBackend.h"

namespace tavrin::ui {

inline unsigned ToModifiers(Qt::KeyboardModifiers modifiers) {
    unsigned out = MODIFIER_NONE;
    if (modifiers & Qt::ShiftModifier) out |= MODIFIER_SHIFT;
    if (modifiers & Qt::ControlModifier) out |= MODIFIER_CONTROL;
    if (modifiers & Qt::AltModifier) out |= MODIFIER_ALT;
    return out;
}

inline Key ToKey(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return Key::Tab;
        case Qt::Key_Return:
        case Qt::Key_Enter: return Key::Return;
        case Qt::Key_Space: return Key::Space;
        case Qt::Key_Escape: return Key::Escape;
        case Qt::Key_Plus:
        case Qt::Key_Equal: return Key::Plus;
        case Qt::Key_Minus: return Key::Minus;
        case Qt::Key_Left: return Key::Left;
        case Qt::Key_Right: return Key::Right;
        case Qt::Key_Up: return Key::Up;
        case Qt::Key_Down: return Key::Down;
        default: return Key::Other;
    }
}

// A key press as the window's KeyDown message. Qt reports Shift+Tab as Backtab, which
// already carries Shift.
inline WindowMessage KeyMessage(MessageKind kind, const QKeyEvent& event) {
    WindowMessage m = WindowMessage::Of(kind);
    m.key = ToKey(event.key());
    m.modifiers = ToModifiers(event.modifiers());
    if (event.key() == Qt::Key_Backtab) m.modifiers |= MODIFIER_SHIFT;
    return m;
}

// The keys a native editor does not edit with and gives back to the window.
inline bool IsHandedBack(const QKeyEvent& event, bool multiLine) {
    switch (event.key()) {
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return !multiLine;  // a multi-line editor starts a new line
        case Qt::Key_Plus:
        case Qt::Key_Equal:
        case Qt::Key_Minus:
            return (event.modifiers() & Qt::ControlModifier) != 0;  // the window's zoom
        default:
            return false;
    }
}

inline PointerButton ToButton(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton: return PointerButton::Left;
        case Qt::RightButton: return PointerButton::Right;
        case Qt::MiddleButton: return PointerButton::Middle;
        default: return PointerButton::Other;
    }
}

}  // namespace tavrin::ui
