#include "toolkit/controls/Edit.h"

#include "toolkit/controls/ControlHost.h"

namespace tavrin::ui {

CEdit::CEdit() {
    textPadding = Rect{4, 3, 4, 3};
    bkColor = EDIT_BKCOLOR_DEFAULT;
}

void CEdit::DoEvent(const ControlEvent& event) {
    switch (event.kind) {
        case EventKind::SetFocus:
            StartEditing();
            break;
        case EventKind::KillFocus:
            StopEditing();
            break;
        case EventKind::PointerDown:
            StartEditing();
            break;
        default:
            break;
    }
    CLabel::DoEvent(event);
}

bool CEdit::SetAttribute(std::string_view attrName, std::string_view value,
                         std::vector<std::string>* problems) {
    ImageRef* target = nullptr;
    if (attrName == "normalimage") target = &normalImage;
    else if (attrName == "hotimage") target = &hotImage;
    else if (attrName == "focusedimage") target = &focusedImage;
    else if (attrName == "disabledimage") target = &disabledImage;
    if (target != nullptr) {
        *target = ParseImage(value, problems);
    } else if (attrName == "readonly") {
        readOnly = ParseBool(value);
    } else if (attrName == "maxchar") {
        maxChars = std::max(0, ParseInt(value));
    } else {
        return CLabel::SetAttribute(attrName, value, problems);
    }
    Invalidate();
    return true;
}

void CEdit::SetText(const std::u16string& value) {
    CLabel::SetText(value);
    if (editing && Host() != nullptr) Host()->Hooks().SetEditorText(*this, Text());
}

void CEdit::SetEnabled(bool value) {
    if (!value) StopEditing();
    CLabel::SetEnabled(value);
}

void CEdit::StartEditing() {
    if (editing || !IsEnabled() || Host() == nullptr) return;
    editing = true;
    Host()->Hooks().OpenLineEditor(*this, EditorRect(), Text(), readOnly, maxChars);
    Invalidate();
}

void CEdit::StopEditing() {
    if (!editing) return;
    editing = false;
    if (Host() != nullptr) Host()->Hooks().CloseLineEditor(*this);
    Invalidate();
}

void CEdit::OnEditorTextChanged(const std::u16string& value) {
    // The native editor keeps to maxchar itself; cut here too so the model never exceeds it.
    CLabel::SetText(value.substr(0, static_cast<std::size_t>(maxChars)));
}

void CEdit::OnEditorClosed() {
    if (!editing) return;
    editing = false;
    Invalidate();
}

void CEdit::PaintStatusImage(IPainter& painter) {
    // Disabled, focused, hot, normal.
    if (!IsEnabled() && DrawImage(painter, disabledImage)) return;
    if (IsEnabled() && IsFocused() && DrawImage(painter, focusedImage)) return;
    if (IsEnabled() && hot && DrawImage(painter, hotImage)) return;
    DrawImage(painter, normalImage);
}

void CEdit::PaintText(IPainter& painter) {
    // While editing, the native editor shows the text.
    if (editing || Text().empty()) return;
    painter.DrawText(EditorRect(), Text(), FontAt(FontIndex()), EffectiveTextColor(),
                     TextFormat{TextHAlign::Left, TextVAlign::Center, true});
}

bool CRichEdit::SetAttribute(std::string_view attrName, std::string_view value,
                             std::vector<std::string>* problems) {
    if (attrName == "multiline") {
        multiLine = value != "false";
    } else if (attrName == "rich") {
        rich = ParseBool(value);
    } else if (attrName == "readonly") {
        readOnly = ParseBool(value);
    } else if (attrName == "autohscroll") {
        autoHScroll = ParseBool(value);
    } else if (attrName == "font") {
        fontIndex = ParseInt(value);
    } else if (attrName == "textcolor") {
        textColor = ParseColor(value);
    } else {
        return CContainer::SetAttribute(attrName, value, problems);
    }
    Invalidate();
    return true;
}

void CRichEdit::SetText(const std::u16string& value) {
    CContainer::SetText(value);
    if (Host() != nullptr) Host()->Hooks().SetEditorText(*this, Text());
}

void CRichEdit::SetPos(const Rect& rect) {
    CContainer::SetPos(rect);
    if (Host() != nullptr) Host()->Hooks().PlaceTextEditor(*this, InnerRect());
}

void CRichEdit::OnEditorTextChanged(const std::u16string& value) { CContainer::SetText(value); }

void CRichEdit::SetContentSize(Size size) {
    if (size == contentSize) return;
    contentSize = size;
    NeedUpdate();
}

Size CRichEdit::ContentExtent(Size /*arranged*/) const { return contentSize; }

void CRichEdit::PaintText(IPainter& painter) {
    if (Text().empty()) return;
    Rect inner = InnerRect();
    Rect area = inner.Offset(HorizontalScrollBar() ? -HorizontalScrollBar()->ScrollPos() : 0,
                             VerticalScrollBar() ? -VerticalScrollBar()->ScrollPos() : 0);
    painter.PushClip(inner);
    painter.DrawText(area, Text(), FontAt(fontIndex),
                     textColor == 0 ? TEXT_COLOR_DEFAULT : OpaqueRgb(textColor),
                     TextFormat{TextHAlign::Left, TextVAlign::Top, !multiLine});
    painter.PopClip();
}

}  // namespace tavrin::ui
