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
        case EventKind::DoubleClick:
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
    if (editing && Host() != nullptr) Host()->Hooks().SetLineEditorText(*this, Text());
}

void CEdit::SetPos(const Rect& rect) {
    CLabel::SetPos(rect);
    if (editing && Host() != nullptr) Host()->Hooks().PlaceLineEditor(*this, EditorRect());
}

void CEdit::OnVisibleInTreeChanged(bool visibleInTree) {
    if (!visibleInTree) StopEditing();
}

void CEdit::SetEnabled(bool value) {
    if (!value) StopEditing();
    CLabel::SetEnabled(value);
}

void CEdit::StartEditing() {
    if (editing || !IsEnabled() || Host() == nullptr) return;
    editing = true;
    LineEditorSettings settings;
    settings.area = EditorRect();
    settings.text = Text();
    settings.font = FontAt(FontIndex());
    settings.textColor = EffectiveTextColor();
    settings.readOnly = readOnly;
    settings.maxChars = maxChars;
    Host()->Hooks().OpenLineEditor(*this, settings);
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

void CRichEdit::DoEvent(const ControlEvent& event) {
    // The toolkit's focus reached the control (Tab): the editor takes the keyboard.
    if (event.kind == EventKind::SetFocus && editorCreated && Host() != nullptr) {
        Host()->Hooks().FocusTextEditor(*this);
    }
    CContainer::DoEvent(event);
}

void CRichEdit::SetText(const std::u16string& value) {
    CContainer::SetText(value);
    if (editorCreated && Host() != nullptr) Host()->Hooks().SetTextEditorText(*this, Text());
}

TextEditorSettings CRichEdit::EditorSettings() const {
    TextEditorSettings settings;
    settings.area = InnerRect();
    settings.text = Text();
    settings.font = FontAt(fontIndex);
    settings.textColor = textColor == 0 ? TEXT_COLOR_DEFAULT : OpaqueRgb(textColor);
    settings.readOnly = readOnly;
    settings.multiLine = multiLine;
    settings.wordWrap = multiLine && !autoHScroll;
    settings.horizontalBar = HorizontalScrollBar() != nullptr;
    settings.verticalBar = VerticalScrollBar() != nullptr;
    settings.visible = IsVisibleInTree();
    return settings;
}

Point CRichEdit::ScrollOffset() const {
    return Point{HorizontalScrollBar() ? HorizontalScrollBar()->ScrollPos() : 0,
                 VerticalScrollBar() ? VerticalScrollBar()->ScrollPos() : 0};
}

void CRichEdit::SetPos(const Rect& rect) {
    CContainer::SetPos(rect);
    if (Host() == nullptr) return;
    IControlHooks& hooks = Host()->Hooks();
    if (!editorCreated) {
        editorCreated = true;
        editorOffset = Point{};
        nativeShowsText = hooks.CreateTextEditor(*this, EditorSettings());
    } else {
        hooks.PlaceTextEditor(*this, InnerRect());
    }
    if (Point offset = ScrollOffset(); offset != editorOffset) {
        editorOffset = offset;
        hooks.ScrollTextEditor(*this, offset);
    }
}

void CRichEdit::ReleaseNative() {
    if (!editorCreated) return;
    editorCreated = nativeShowsText = false;
    if (Host() != nullptr) Host()->Hooks().DestroyTextEditor(*this);
}

void CRichEdit::OnVisibleInTreeChanged(bool visibleInTree) {
    if (editorCreated && Host() != nullptr) Host()->Hooks().ShowTextEditor(*this, visibleInTree);
}

void CRichEdit::OnEditorTextChanged(const std::u16string& value) { CContainer::SetText(value); }

void CRichEdit::SetContentSize(Size size) {
    if (size == contentSize) return;
    contentSize = size;
    NeedUpdate();
}

void CRichEdit::OnEditorScrolled(Point offset) {
    // The editor is there already: remember the offset so the layout that follows does not
    // send it back.
    editorOffset = offset;
    if (CScrollBar* bar = HorizontalScrollBar()) bar->SetScrollPos(offset.x);
    if (CScrollBar* bar = VerticalScrollBar()) bar->SetScrollPos(offset.y);
}

void CRichEdit::OnEditorFocused() {
    if (Host() != nullptr) Host()->SetFocus(this);
}

Size CRichEdit::ContentExtent(Size /*arranged*/) const { return contentSize; }

void CRichEdit::PaintText(IPainter& painter) {
    // A native editor shows the text itself; drawing it too would show it twice.
    if (nativeShowsText || Text().empty()) return;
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
