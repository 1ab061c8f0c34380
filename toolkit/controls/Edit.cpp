#include "toolkit/controls/Edit.h"

#include "toolkit/controls/ControlHost.h"

namespace tavrin::ui {

CEdit::CEdit() {
    textPadding = Rect{4, 3, 4, 3};
    bkColor = EDIT_BKCOLOR_DEFAULT;
}

CEdit::~CEdit() = default;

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
    if (editor) editor->SetText(Text());
}

void CEdit::SetPos(const Rect& rect) {
    CLabel::SetPos(rect);
    if (editor) editor->Place(EditorRect());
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
    if ((BkColor() & COLOR_ALPHA_MASK) != 0) settings.background = OpaqueRgb(BkColor());
    settings.readOnly = readOnly;
    settings.maxChars = maxChars;
    settings.completions = completions;
    settings.completionMode = completionMode;
    editor = Host()->Hooks().OpenLineEditor(*this, settings);
    Invalidate();
}

void CEdit::StopEditing() {
    if (!editing) return;
    editing = false;
    editor.reset();
    Invalidate();
}

void CEdit::OnEditorTextChanged(const std::u16string& value) {
    // The native editor keeps to maxchar itself; cut here too so the model never exceeds it.
    CLabel::SetText(value.substr(0, static_cast<std::size_t>(maxChars)));
    SendNotify(NOTIFY_TEXT_CHANGED);
}

void CEdit::SetCompletions(std::vector<std::u16string> entries, CompletionMode mode) {
    completions = std::move(entries);
    completionMode = mode;
    if (editor) editor->SetCompletions(completions, completionMode);
}

void CEdit::OnEditorClosed() {
    if (!editing) return;
    editing = false;
    // The editor closed itself: the part goes without closing anything.
    editor.reset();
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
    // While editing, the native editor shows the text (once it is there).
    if ((editing && editor && editor->ShowsText()) || Text().empty()) return;
    painter.DrawText(EditorRect(), Text(), FontAt(FontIndex()), EffectiveTextColor(),
                     TextFormat{TextHAlign::Left, TextVAlign::Center, true});
}

}  // namespace tavrin::ui
