// RichEdit: a native multi-line editor inside the control, with a transparent background, scrolled
// by the toolkit's own scroll bars.
#pragma once

#include <memory>

#include "toolkit/controls/Container.h"
#include "toolkit/controls/TextEditorPart.h"

namespace tavrin::ui {

class CRichEdit : public CContainer, private ITextEditorOwner {
public:
    ~CRichEdit() override;
    std::string_view ClassName() const override { return "RichEditUI"; }
    bool IsTabStop() const override { return true; }
    CursorShape Cursor() const override { return CursorShape::IBeam; }
    void DoEvent(const ControlEvent& event) override;
    bool SetAttribute(std::string_view attrName, std::string_view value,
                      std::vector<std::string>* problems) override;
    // Replaces the text, all of it in the text colour.
    void SetText(const std::u16string& value) override;
    // Colours runs of the text as it is now, until the next SetText. The control's own
    // drawing (without a native editor) keeps the text colour.
    void SetTextColors(std::vector<TextColorRun> runs);
    const std::vector<TextColorRun>& TextColors() const { return colors; }
    // Of a box that scrolls sideways (autohscroll): the text from `line` on (0 the first) wraps
    // at the box's width, the lines before keep their length (a table's columns); until the
    // next SetText, which wraps nothing. TEXT_WRAP_NONE: nothing wraps.
    void SetWrapFromLine(size_t line);
    size_t WrapFromLine() const { return wrapFrom; }
    // The first layout creates the native editor; later ones place it.
    void SetPos(const Rect& rect) override;
    void ReleaseNative() override;
    void OnVisibleInTreeChanged(bool visibleInTree) override;

    bool IsMultiLine() const { return multiLine; }
    bool IsRich() const { return rich; }
    bool IsReadOnly() const { return readOnly; }
    bool AutoHScroll() const { return autoHScroll; }
    int FontIndex() const { return fontIndex; }
    // The skin's font at another pixel size (0: the skin's own), the native editor's too.
    void SetFontSize(int pixels);
    // The font the text is shown in.
    FontStyle TextFont() const;
    // The editor is live while the control has the focus.
    bool IsEditing() const { return IsFocused(); }
    // A native editor exists and shows the text (the control then paints none).
    bool HasNativeEditor() const { return nativeShowsText; }
    // The native editor (null before the first layout or where the platform has none), for tests.
    ITextEditorPart* Editor() const { return editor.get(); }

    // ITextEditorOwner, public for tests that play the editor: the user edited the text; the
    // extent of the laid-out text; the editor scrolled itself to `offset` (pixels); a press
    // inside the editor.
    void OnEditorTextChanged(const std::u16string& value) override;
    void SetContentSize(Size size) override;
    void OnEditorScrolled(Point offset) override;
    void OnEditorFocused() override;

protected:
    Size ContentExtent(Size arranged) const override;
    void PaintText(IPainter& painter) override;
    // The border, then a one-pixel focus mark on the control's edge while the focus came by
    // the keyboard (it shows through a transparent native editor).
    void PaintBorder(IPainter& painter) override;

private:
    bool OwnerHasFocus() const override { return IsFocused(); }
    Point ScrollOffset() const;
    TextEditorSettings EditorSettings() const;

    bool multiLine = true;
    bool rich = true;
    bool readOnly = false;
    bool autoHScroll = false;
    int fontIndex = -1;
    int fontSize = 0;  // pixels; 0: the font's own
    Argb textColor = 0;
    Argb focusBorderColor = 0;
    std::vector<TextColorRun> colors;
    size_t wrapFrom = TEXT_WRAP_NONE;
    Size contentSize;
    bool editorAsked = false;  // at the first layout, once
    std::unique_ptr<ITextEditorPart> editor;
    bool nativeShowsText = false;
    Point editorOffset;  // the offset the editor was last told or reported
};

}  // namespace tavrin::ui
