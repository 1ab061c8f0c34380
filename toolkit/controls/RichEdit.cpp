#include "toolkit/controls/RichEdit.h"

#include "toolkit/controls/ControlHost.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Label.h"

namespace tavrin::ui {

CRichEdit::~CRichEdit() = default;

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
    } else if (attrName == "focusbordercolor") {
        focusBorderColor = ParseColor(value);
    } else {
        return CContainer::SetAttribute(attrName, value, problems);
    }
    Invalidate();
    return true;
}

void CRichEdit::DoEvent(const ControlEvent& event) {
    // The toolkit's focus reached the control (Tab): the editor takes the keyboard.
    if (event.kind == EventKind::SetFocus && editor) editor->Focus();
    CContainer::DoEvent(event);
}

void CRichEdit::SetText(const std::u16string& value) {
    CContainer::SetText(value);
    colors.clear();
    const bool wrapped = wrapFrom != TEXT_WRAP_NONE;
    wrapFrom = TEXT_WRAP_NONE;
    if (editor) {
        editor->SetText(Text());
        if (wrapped) editor->SetWrapFromLine(TEXT_WRAP_NONE);
    }
}

void CRichEdit::SetWrapFromLine(size_t line) {
    if (line == wrapFrom) return;
    wrapFrom = line;
    if (editor) editor->SetWrapFromLine(line);
    Invalidate();
}

void CRichEdit::SetTextColors(std::vector<TextColorRun> runs) {
    colors = std::move(runs);
    if (editor) editor->SetColors(colors);
}

TextEditorSettings CRichEdit::EditorSettings() const {
    TextEditorSettings settings;
    settings.area = InnerRect();
    settings.text = Text();
    settings.colors = colors;
    settings.font = TextFont();
    settings.textColor = textColor == 0 ? TEXT_COLOR_DEFAULT : OpaqueRgb(textColor);
    if ((BkColor() & COLOR_ALPHA_MASK) != 0) settings.background = OpaqueRgb(BkColor());
    settings.readOnly = readOnly;
    settings.multiLine = multiLine;
    settings.wordWrap = multiLine && !autoHScroll;
    settings.wrapFrom = multiLine ? wrapFrom : TEXT_WRAP_NONE;
    settings.horizontalBar = HorizontalScrollBar() != nullptr;
    settings.verticalBar = VerticalScrollBar() != nullptr;
    settings.visible = IsVisibleInTree();
    return settings;
}

FontStyle CRichEdit::TextFont() const {
    FontStyle font = FontAt(fontIndex);
    if (fontSize > 0) font.size = fontSize;
    return font;
}

void CRichEdit::SetFontSize(int pixels) {
    if (pixels == fontSize) return;
    fontSize = pixels;
    if (editor) editor->SetFont(TextFont());
    Invalidate();
}

Point CRichEdit::ScrollOffset() const {
    return Point{HorizontalScrollBar() ? HorizontalScrollBar()->ScrollPos() : 0,
                 VerticalScrollBar() ? VerticalScrollBar()->ScrollPos() : 0};
}

void CRichEdit::SetPos(const Rect& rect) {
    CContainer::SetPos(rect);
    if (Host() == nullptr) return;
    if (!editorAsked) {
        editorAsked = true;
        editorOffset = Point{};
        editor = Host()->Hooks().CreateTextEditor(*this, EditorSettings());
        nativeShowsText = editor != nullptr;
    } else if (editor) {
        editor->Place(InnerRect());
    }
    if (Point offset = ScrollOffset(); offset != editorOffset && editor) {
        editorOffset = offset;
        editor->Scroll(offset);
    }
}

void CRichEdit::ReleaseNative() {
    editorAsked = nativeShowsText = false;
    editor.reset();
}

void CRichEdit::OnVisibleInTreeChanged(bool visibleInTree) {
    if (editor) editor->Show(visibleInTree);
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

void CRichEdit::PaintBorder(IPainter& painter) {
    CContainer::PaintBorder(painter);
    if (IsFocused() && Host() != nullptr && Host()->FocusByKeyboard()) {
        painter.DrawBorder(Pos(), 1, FocusMarkColor(focusBorderColor));
    }
}

void CRichEdit::PaintText(IPainter& painter) {
    // A native editor shows the text itself; drawing it too would show it twice.
    if (nativeShowsText || Text().empty()) return;
    Rect inner = InnerRect();
    Rect area = inner.Offset(HorizontalScrollBar() ? -HorizontalScrollBar()->ScrollPos() : 0,
                             VerticalScrollBar() ? -VerticalScrollBar()->ScrollPos() : 0);
    painter.PushClip(inner);
    painter.DrawText(area, Text(), TextFont(),
                     textColor == 0 ? TEXT_COLOR_DEFAULT : OpaqueRgb(textColor),
                     TextFormat{TextHAlign::Left, TextVAlign::Top, !multiLine});
    painter.PopClip();
}

}  // namespace tavrin::ui
