// Label: one line of text in a font and colour. Base of Button, Option and Edit.
#pragma once

#include "toolkit/controls/Control.h"

namespace tavrin::ui {

// Text colours used when the markup leaves them at 0.
constexpr Argb TEXT_COLOR_DEFAULT = 0xFF000000u;
constexpr Argb TEXT_COLOR_DISABLED_DEFAULT = 0xFFA7A6AAu;

class CLabel : public CControl {
public:
    std::string_view ClassName() const override { return "LabelUI"; }
    // Without a height, the font's pixel height plus FontHeightExtra().
    Size WantedSize(Size available) const override;
    bool SetAttribute(std::string_view attrName, std::string_view value,
                      std::vector<std::string>* problems) override;

    int FontIndex() const { return fontIndex; }
    const TextFormat& Format() const { return format; }
    const Rect& TextPadding() const { return textPadding; }
    // The opaque colour the text is drawn in now (enabled or disabled; an option's selected).
    virtual Argb EffectiveTextColor() const;

protected:
    // Label 4, Button and Option 8, Edit 6 (pixels over the font height).
    virtual int FontHeightExtra() const { return 4; }
    void PaintText(IPainter& painter) override;

    TextFormat format;  // Label: left, vertically centred, one line
    Rect textPadding;

private:
    int fontIndex = -1;
    Argb textColor = 0;
    Argb disabledTextColor = 0;
};

// Text: a label of its own class; a press on it in the caption band stays with the control.
class CText : public CLabel {
public:
    std::string_view ClassName() const override { return "TextUI"; }
};

// Reads the align attribute: the words left, center, right, top, vcenter and bottom.
TextFormat ParseAlign(std::string_view value, TextFormat format);

}  // namespace tavrin::ui
