// The toolkit's own scroll bar, owned by a container (or a RichEdit). Styled by the markup's
// <Default name="VScrollBar"/"HScrollBar"> lists.
#pragma once

#include <array>

#include "toolkit/controls/Control.h"

namespace tavrin::ui {

// Thickness of a scroll bar and side of its end buttons (pixels).
constexpr int SCROLLBAR_THICKNESS = 16;
// Distance one end-button press scrolls (pixels).
constexpr int SCROLLBAR_LINE_STEP = 8;
// Lines one wheel notch scrolls.
constexpr int SCROLLBAR_WHEEL_LINES = 3;
// A part held down repeats its step: every SCROLLBAR_REPEAT_MS milliseconds once it has been
// held for SCROLLBAR_REPEAT_DELAY_TICKS of them.
constexpr int SCROLLBAR_REPEAT_MS = 50;
constexpr int SCROLLBAR_REPEAT_DELAY_TICKS = 8;
constexpr int SCROLLBAR_REPEAT_TIMER = 1;

enum ScrollPart { SCROLL_PART_BUTTON1, SCROLL_PART_BUTTON2, SCROLL_PART_THUMB, SCROLL_PART_RAIL,
                  SCROLL_PART_BK, SCROLL_PART_COUNT, SCROLL_PART_NONE = SCROLL_PART_COUNT };
enum ScrollState { SCROLL_STATE_NORMAL, SCROLL_STATE_HOT, SCROLL_STATE_PUSHED,
                   SCROLL_STATE_DISABLED, SCROLL_STATE_COUNT };

class CScrollBar : public CControl {
public:
    explicit CScrollBar(bool isHorizontal);
    std::string_view ClassName() const override { return "ScrollBarUI"; }

    bool IsHorizontal() const { return horizontal; }
    // Pixels the content exceeds the view by; 0 = nothing to scroll. The position is
    // clamped to 0..range.
    void SetScrollRange(int value);
    int ScrollRange() const { return range; }
    void SetScrollPos(int value);
    int ScrollPos() const { return scrollPos; }

    void SetPos(const Rect& rect) override;
    Rect PartRect(ScrollPart part) const;
    void DoEvent(const ControlEvent& event) override;
    bool SetAttribute(std::string_view attrName, std::string_view value,
                      std::vector<std::string>* problems) override;
    const ImageRef& PartImage(ScrollPart part, ScrollState state) const {
        return images[part][state];
    }

protected:
    void PaintStatusImage(IPainter& painter) override;

private:
    ScrollPart PartAt(Point point) const;
    void Press(Point point);
    // One step of the pressed part: a line for the end buttons, a page towards the pointer
    // for the background.
    void Step();
    void Release();
    void DragThumb(Point point);
    void PaintPart(IPainter& painter, ScrollPart part);

    bool horizontal;
    int range = 0;
    int scrollPos = 0;
    ScrollPart hotPart = SCROLL_PART_NONE;
    ScrollPart pushedPart = SCROLL_PART_NONE;
    Point dragStart;
    int dragStartPos = 0;
    Point pointer;          // where the pointer last was while a part is pressed
    int repeatTicks = 0;    // timer ticks since the press
    std::array<Rect, SCROLL_PART_COUNT> parts{};
    std::array<std::array<ImageRef, SCROLL_STATE_COUNT>, SCROLL_PART_COUNT> images{};
};

}  // namespace tavrin::ui
