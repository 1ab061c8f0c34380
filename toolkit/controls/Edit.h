// Edit: one line of text; while it is edited a native line editor is placed over it. Each
// change the user makes sends "textchanged".
#pragma once

#include <memory>

#include "toolkit/controls/Label.h"
#include "toolkit/controls/LineEditorPart.h"

namespace tavrin::ui {

inline constexpr char NOTIFY_TEXT_CHANGED[] = "textchanged";

constexpr int EDIT_MAX_CHARS_DEFAULT = 255;  // UTF-16 code units
constexpr Argb EDIT_BKCOLOR_DEFAULT = 0xFFFFFFFFu;

class CEdit : public CLabel, private ILineEditorOwner {
public:
    CEdit();
    ~CEdit() override;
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
    // The native editor while editing (null when the platform has none), for tests.
    ILineEditorPart* Editor() const { return editor.get(); }
    bool IsReadOnly() const { return readOnly; }
    // What the drop list under the editor offers (the open editor too).
    void SetCompletions(std::vector<std::u16string> entries, CompletionMode mode);
    const std::vector<std::u16string>& Completions() const { return completions; }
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
    // ILineEditorOwner, public for tests that play the editor: the text changed / the editor
    // lost the focus and closed.
    void OnEditorTextChanged(const std::u16string& value) override;
    void OnEditorClosed() override;

protected:
    int FontHeightExtra() const override { return 6; }
    void PaintStatusImage(IPainter& painter) override;
    void PaintText(IPainter& painter) override;

private:
    bool OwnerHasFocus() const override { return IsFocused(); }

    bool editing = false;
    std::unique_ptr<ILineEditorPart> editor;
    bool readOnly = false;
    int maxChars = EDIT_MAX_CHARS_DEFAULT;
    std::vector<std::u16string> completions;
    CompletionMode completionMode = CompletionMode::COMPLETE_ALL;
    ImageRef normalImage;
    ImageRef hotImage;
    ImageRef focusedImage;
    ImageRef disabledImage;
};

}  // namespace tavrin::ui
