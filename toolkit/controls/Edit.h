// Edit (one line; a native editor is placed over it while it is edited) and RichEdit (a
// native multi-line editor inside the control, scrolled by the toolkit's own scroll bars).
#pragma once

#include "toolkit/controls/Container.h"
#include "toolkit/controls/ControlHooks.h"
#include "toolkit/controls/Label.h"

namespace tavrin::ui {

constexpr int EDIT_MAX_CHARS_DEFAULT = 255;  // UTF-16 code units
constexpr Argb EDIT_BKCOLOR_DEFAULT = 0xFFFFFFFFu;

class CEdit : public CLabel {
public:
    CEdit();
    std::string_view ClassName() const override { return "EditUI"; }
    void DoEvent(const ControlEvent& event) override;
    bool IsTabStop() const override { return true; }
    CursorShape Cursor() const override { return CursorShape::IBeam; }
    bool SetAttribute(std::string_view attrName, std::string_view value,
                      std::vector<std::string>* problems) override;
    // While editing, the native editor gets the new text too.
    void SetText(const std::u16string& value) override;
    void SetEnabled(bool value) override;
    // While editing, the native editor moves with the control.
    void SetPos(const Rect& rect) override;

    bool IsEditing() const { return editing; }
    bool IsReadOnly() const { return readOnly; }
    int MaxChars() const { return maxChars; }
    // Where the native editor sits: the rect minus textpadding.
    Rect EditorRect() const { return Pos().Deflate(textPadding); }
    Rect NativeEditorRect() const override { return editing ? EditorRect() : Rect{}; }
    void ReleaseNative() override { StopEditing(); }
    void OnVisibleInTreeChanged(bool visibleInTree) override;

    // Opens the native editor (press, Tab focus); nothing when disabled or already editing.
    void StartEditing();
    // Closes it (focus moved elsewhere).
    void StopEditing();
    // From the backend: the editor's text changed / the editor lost the focus and closed.
    void OnEditorTextChanged(const std::u16string& value);
    void OnEditorClosed();

protected:
    int FontHeightExtra() const override { return 6; }
    void PaintStatusImage(IPainter& painter) override;
    void PaintText(IPainter& painter) override;

private:
    bool editing = false;
    bool readOnly = false;
    int maxChars = EDIT_MAX_CHARS_DEFAULT;
    ImageRef normalImage;
    ImageRef hotImage;
    ImageRef focusedImage;
    ImageRef disabledImage;
};

class CRichEdit : public CContainer {
public:
    std::string_view ClassName() const override { return "RichEditUI"; }
    bool IsTabStop() const override { return true; }
    CursorShape Cursor() const override { return CursorShape::IBeam; }
    void DoEvent(const ControlEvent& event) override;
    bool SetAttribute(std::string_view attrName, std::string_view value,
                      std::vector<std::string>* problems) override;
    void SetText(const std::u16string& value) override;
    // The first layout creates the native editor; later ones place it.
    void SetPos(const Rect& rect) override;
    void ReleaseNative() override;
    void OnVisibleInTreeChanged(bool visibleInTree) override;

    bool IsMultiLine() const { return multiLine; }
    bool IsRich() const { return rich; }
    bool IsReadOnly() const { return readOnly; }
    bool AutoHScroll() const { return autoHScroll; }
    int FontIndex() const { return fontIndex; }
    // The editor is live while the control has the focus.
    bool IsEditing() const { return IsFocused(); }
    // A native editor exists and shows the text (the control then paints none).
    bool HasNativeEditor() const { return nativeShowsText; }

    // From the backend: the user edited the text; the extent of the laid-out text; the editor
    // scrolled itself to `offset` (pixels); a press inside the editor.
    void OnEditorTextChanged(const std::u16string& value);
    void SetContentSize(Size size);
    void OnEditorScrolled(Point offset);
    void OnEditorFocused();

protected:
    Size ContentExtent(Size arranged) const override;
    void PaintText(IPainter& painter) override;

private:
    Point ScrollOffset() const;
    TextEditorSettings EditorSettings() const;

    bool multiLine = true;
    bool rich = true;
    bool readOnly = false;
    bool autoHScroll = false;
    int fontIndex = -1;
    Argb textColor = 0;
    Size contentSize;
    bool editorCreated = false;
    bool nativeShowsText = false;
    Point editorOffset;  // the offset the editor was last told or reported
};

}  // namespace tavrin::ui
