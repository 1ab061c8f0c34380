// The sheet page's picture of the chart: the picture scaled to fit the control, larger with
// the text size, with its luck step and year chosen by a click or by the arrow keys (Left and
// Right a step, Up and Down a year). A choice sends "selectchanged".
#pragma once

#include <optional>

#include "picture/ChartPicture.h"
#include "toolkit/controls/Container.h"
#include "toolkit/controls/Control.h"

namespace tavrin {

class CChartPictureView : public ui::CControl {
public:
    // The picture's scale at a text size: the default text size (13) draws it to fit.
    static constexpr int DEFAULT_TEXT_SIZE = 13;

    std::string_view ClassName() const override { return "ChartPictureUI"; }
    bool IsTabStop() const override { return true; }

    // The reading to show (with its sheet), the step and the year shown first as the picture
    // chooses them (the current step, the clock's year); none shows nothing.
    void SetReading(std::optional<ChartReading> value);
    const std::optional<ChartReading>& Reading() const { return reading; }
    // The step (0..7) whose years show; a value outside keeps the one shown.
    void ChooseStep(int32_t step);
    int32_t Step() const { return choice.step; }
    int32_t Year() const { return choice.year; }
    bool BeforeLuck() const { return choice.beforeLuck; }  // the years before the first step shown
    void SetTextSize(int size);
    // The area the picture is fitted to at the default text size; by default the control's
    // own rect. Inside a CChartPictureScroller the control is as large as the picture and
    // the area is the scroller's.
    void SetFitArea(std::optional<ui::Rect> area) { fitArea = area; }
    // The scale the picture is drawn at in the control's rect now, and whether in the compact
    // arrangement: where the whole picture would be drawn below its size and the compact one
    // is larger, that one, at most at its own size (then times the text size). Compact, the
    // timeline shows the steps, or the chosen step's years after an Up or Down key or a
    // click on the chosen step.
    double Scale() const;
    bool Compact() const;
    bool YearsShown() const { return yearsShown; }
    // The layout as painted, relative to the picture's top-left, and where that corner is in
    // the window.
    PictureLayout Layout() const;
    ui::Point Origin(const PictureLayout& layout) const;

    void DoEvent(const ui::ControlEvent& event) override;
    void PaintText(ui::IPainter& painter) override;

private:
    void Choose(int32_t step, int32_t year);
    void ShowYears(bool shown);
    PictureChoice Arranged() const;

    std::optional<ChartReading> reading;
    PictureChoice choice;
    int textSize = DEFAULT_TEXT_SIZE;
    bool yearsShown = false;
    std::optional<ui::Rect> fitArea;
};

// The room of a picture view that scrolls once the picture is larger than the room (a text
// size above the default): the view is placed as large as the picture, at least as large as
// the room, moved by the scroll bars.
class CChartPictureScroller : public ui::CContainer {
public:
    CChartPictureScroller();
    std::string_view ClassName() const override { return "ChartPictureScrollerUI"; }

protected:
    ui::Size ArrangeChildren(const ui::Rect& inner) override;
};

}  // namespace tavrin
