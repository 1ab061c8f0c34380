#include "toolkit/controls/Label.h"

#include "toolkit/controls/ControlHost.h"

namespace tavrin::ui {

TextFormat ParseAlign(std::string_view value, TextFormat format) {
    std::size_t pos = 0;
    while (pos < value.size()) {
        while (pos < value.size() && !(value[pos] >= 'a' && value[pos] <= 'z')) ++pos;
        std::size_t end = pos;
        while (end < value.size() && value[end] >= 'a' && value[end] <= 'z') ++end;
        std::string_view word = value.substr(pos, end - pos);
        if (word == "left") format.horizontal = TextHAlign::Left;
        if (word == "center") format.horizontal = TextHAlign::Center;
        if (word == "right") format.horizontal = TextHAlign::Right;
        if (word == "top") format.vertical = TextVAlign::Top;
        if (word == "vcenter") format.vertical = TextVAlign::Center;
        if (word == "bottom") format.vertical = TextVAlign::Bottom;
        if (word == "wrap") format.singleLine = false;  // lines break at the control's width
        pos = end;
    }
    return format;
}

Size CLabel::WantedSize(Size /*available*/) const {
    int height = FixedHeight();
    if (height == SIZE_TAKE_REST) height = FontAt(fontIndex).size + FontHeightExtra();
    return Size{FixedWidth(), height};
}

bool CLabel::SetAttribute(std::string_view attrName, std::string_view value,
                          std::vector<std::string>* problems) {
    if (attrName == "align") {
        format = ParseAlign(value, format);
    } else if (attrName == "font") {
        fontIndex = ParseInt(value);
    } else if (attrName == "textcolor") {
        textColor = ParseColor(value);
    } else if (attrName == "disabledtextcolor") {
        disabledTextColor = ParseColor(value);
    } else if (attrName == "textpadding") {
        textPadding = ParseRect(value);
    } else {
        return CControl::SetAttribute(attrName, value, problems);
    }
    NeedUpdate();
    return true;
}

Argb CLabel::EffectiveTextColor() const {
    if (IsEnabled()) return textColor == 0 ? TEXT_COLOR_DEFAULT : OpaqueRgb(textColor);
    return disabledTextColor == 0 ? TEXT_COLOR_DISABLED_DEFAULT : OpaqueRgb(disabledTextColor);
}

void CLabel::PaintText(IPainter& painter) {
    if (Text().empty()) return;
    painter.DrawText(Pos().Deflate(textPadding), Text(), FontAt(fontIndex), EffectiveTextColor(),
                     format);
}

}  // namespace tavrin::ui
