#include "toolkit/controls/Button.h"

#include "toolkit/controls/ControlHost.h"

namespace tavrin::ui {

CButton::CButton() { format = TextFormat{TextHAlign::Center, TextVAlign::Center, true}; }

// A click, as the manager and this control produce it:
//   press inside    -> the control gets the focus, the mouse is captured, the button is pushed
//                      (the second press of a double click is a press like the first)
//   pointer moves   -> pushed follows whether the pointer is inside; hot follows the pointer
//   release         -> capture ends; inside, still visible and enabled -> Activate -> "click"
//   (Option)        -> after "click": Selected -> quiet clearing of its group -> "selectchanged"
//   capture lost    -> (window deactivated, capture taken) no longer pushed, no click
void CButton::DoEvent(const ControlEvent& event) {
    switch (event.kind) {
        case EventKind::PointerDown:
        case EventKind::DoubleClick:
            if (IsEnabled()) {
                captured = pushed = true;
                Invalidate();
            }
            return;
        case EventKind::PointerMove:
            if (captured) {
                bool inside = Pos().Contains(event.point);
                if (inside != pushed) {
                    pushed = inside;
                    Invalidate();
                }
            }
            return;
        case EventKind::PointerUp:
            if (captured) {
                captured = pushed = false;
                Invalidate();
                if (Pos().Contains(event.point)) Activate();
            }
            return;
        case EventKind::CaptureLost:
            if (captured || pushed) {
                captured = pushed = false;
                Invalidate();
            }
            return;
        case EventKind::KeyDown:
            if (event.key == Key::Space || event.key == Key::Return) Activate();
            return;
        default:
            CLabel::DoEvent(event);
    }
}

void CButton::PaintBorder(IPainter& painter) {
    CLabel::PaintBorder(painter);
    if (IsFocused() && Host() != nullptr && Host()->FocusByKeyboard()) {
        painter.DrawBorder(Pos().Deflate(Rect{3, 3, 3, 3}), 1, FocusMarkColor(focusBorderColor));
    }
}

bool CButton::Activate() {
    if (!IsVisibleInTree() || !IsEnabled()) return false;
    SendNotify("click");
    return true;
}

bool CButton::SetAttribute(std::string_view attrName, std::string_view value,
                           std::vector<std::string>* problems) {
    if (attrName == "focusbordercolor") {
        focusBorderColor = ParseColor(value);
        Invalidate();
        return true;
    }
    ImageRef* target = nullptr;
    if (attrName == "normalimage") target = &normalImage;
    else if (attrName == "hotimage") target = &hotImage;
    else if (attrName == "pushedimage") target = &pushedImage;
    else if (attrName == "focusedimage") target = &focusedImage;
    else if (attrName == "disabledimage") target = &disabledImage;
    if (target == nullptr) return CLabel::SetAttribute(attrName, value, problems);
    *target = ParseImage(value, problems);
    Invalidate();
    return true;
}

void CButton::PaintStatusImage(IPainter& painter) {
    // Disabled, else pushed, else hot, else focused, each only when set; else normal.
    if (!IsEnabled() && DrawImage(painter, disabledImage)) return;
    if (IsEnabled() && pushed && DrawImage(painter, pushedImage)) return;
    if (IsEnabled() && hot && DrawImage(painter, hotImage)) return;
    if (IsEnabled() && IsFocused() && DrawImage(painter, focusedImage)) return;
    DrawImage(painter, normalImage);
}

bool COption::SetAttribute(std::string_view attrName, std::string_view value,
                           std::vector<std::string>* problems) {
    if (attrName == "group") {
        group = std::string(value);
    } else if (attrName == "selected") {
        Selected(ParseBool(value));
    } else if (attrName == "selectedimage") {
        selectedImage = ParseImage(value, problems);
    } else if (attrName == "selectedtextcolor") {
        selectedTextColor = ParseColor(value);
    } else if (attrName == "selectedhotimage") {
        selectedHotImage = ParseImage(value, problems);
    } else {
        return CButton::SetAttribute(attrName, value, problems);
    }
    Invalidate();
    return true;
}

Argb COption::EffectiveTextColor() const {
    if (selected && IsEnabled() && selectedTextColor != 0) return OpaqueRgb(selectedTextColor);
    return CButton::EffectiveTextColor();
}

bool COption::Activate() {
    if (!CButton::Activate()) return false;
    Selected(group.empty() ? !selected : true);
    return true;
}

void COption::Selected(bool value) {
    if (selected == value) return;
    selected = value;
    Invalidate();
    if (!group.empty()) {
        if (!selected) return;
        ClearGroupOthers();
    }
    SendNotify("selectchanged");
}

void COption::ClearGroupOthers() {
    // The tree this option belongs to so far (the whole window once attached).
    CControl* top = this;
    while (top->Parent() != nullptr) top = top->Parent();
    top->ForEach([this](CControl& control) {
        auto* other = dynamic_cast<COption*>(&control);
        if (other != nullptr && other != this && other->group == group && other->selected) {
            other->selected = false;
            other->Invalidate();
        }
    });
}

void COption::PaintStatusImage(IPainter& painter) {
    // An option never shows a pushed image; selected shows the selected image (hot variant
    // while hot), otherwise as a button.
    if (!IsEnabled() && DrawImage(painter, disabledImage)) return;
    if (IsEnabled() && selected) {
        if (hot && DrawImage(painter, selectedHotImage)) return;
        if (DrawImage(painter, selectedImage)) return;
    }
    if (IsEnabled() && hot && DrawImage(painter, hotImage)) return;
    if (IsEnabled() && IsFocused() && DrawImage(painter, focusedImage)) return;
    DrawImage(painter, normalImage);
}

}  // namespace tavrin::ui
