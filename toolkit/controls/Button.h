// Button (status images, "click") and Option (a button that stays selected, in groups).
#pragma once

#include "toolkit/controls/Label.h"

namespace tavrin::ui {

// The keyboard focus's frame, three pixels inside a focused button (opaque RGB), unless the
// control's focusbordercolor names another (a button on a dark ground).
constexpr Argb BUTTON_FOCUS_MARK_COLOR = 0xFF164976u;

// The colour of a control's focus mark: focusbordercolor's RGB, else the default.
inline Argb FocusMarkColor(Argb focusBorderColor) {
    return focusBorderColor == 0 ? BUTTON_FOCUS_MARK_COLOR : OpaqueRgb(focusBorderColor);
}

class CButton : public CLabel {
public:
    CButton();
    std::string_view ClassName() const override { return "ButtonUI"; }
    void DoEvent(const ControlEvent& event) override;
    bool IsTabStop() const override { return true; }
    CursorShape Cursor() const override { return CursorShape::Hand; }
    bool SetAttribute(std::string_view attrName, std::string_view value,
                      std::vector<std::string>* problems) override;
    // Sends "click" when visible and enabled; false when it did not.
    virtual bool Activate();

    const ImageRef& NormalImage() const { return normalImage; }
    Argb FocusBorderColor() const { return focusBorderColor; }

protected:
    int FontHeightExtra() const override { return 8; }
    void PaintStatusImage(IPainter& painter) override;
    // The border, then the focus mark while the focus came by the keyboard.
    void PaintBorder(IPainter& painter) override;

    Argb focusBorderColor = 0;  // focusbordercolor; 0: BUTTON_FOCUS_MARK_COLOR
    ImageRef normalImage;
    ImageRef hotImage;
    ImageRef pushedImage;
    ImageRef focusedImage;
    ImageRef disabledImage;
};

class COption : public CButton {
public:
    std::string_view ClassName() const override { return "OptionUI"; }
    bool SetAttribute(std::string_view attrName, std::string_view value,
                      std::vector<std::string>* problems) override;
    // "click", then select (in a group) or toggle (without one).
    bool Activate() override;

    const std::string& Group() const { return group; }
    bool IsSelected() const { return selected; }
    // selectedtextcolor while selected and enabled, when set; else the label's.
    Argb EffectiveTextColor() const override;
    // In a group, the other options of the group are cleared quietly and "selectchanged"
    // goes only to the option that becomes selected; without a group every change notifies.
    // Selecting a selected option does nothing.
    void Selected(bool value);

protected:
    void PaintStatusImage(IPainter& painter) override;

private:
    Argb selectedTextColor = 0;  // selectedtextcolor; 0: none
    void ClearGroupOthers();

    std::string group;
    bool selected = false;
    ImageRef selectedImage;
    ImageRef selectedHotImage;
};

}  // namespace tavrin::ui
