#include "app/window/ChartPictureView.h"

#include <algorithm>

namespace tavrin {

void CChartPictureView::SetReading(std::optional<ChartReading> value) {
    reading = std::move(value);
    yearsShown = false;
    choice.step = -1;
    choice.year = -1;
    choice.beforeLuck = false;
    if (reading) {
        // What the picture shows by itself, kept as the choice the keys move from.
        const PictureLayout shown = LayOutChartPicture(*reading, PictureChoice{});
        choice.step = shown.step;
        choice.year = shown.year;
        choice.beforeLuck = shown.step < 0;
    }
    Invalidate();
}

void CChartPictureView::ChooseStep(int32_t step) {
    if (step < 0 || step >= SHEET_LUCK_STEPS || (step == choice.step && !choice.beforeLuck)) return;
    choice.step = step;
    choice.year = -1;
    choice.beforeLuck = false;
    Invalidate();
}

void CChartPictureView::SetTextSize(int size) {
    textSize = std::max(size, 1);
    Invalidate();
    NeedUpdate();  // a scroller's range follows the picture's size
}

PictureChoice CChartPictureView::Arranged() const {
    PictureChoice arranged = choice;
    if (!reading) return arranged;
    const ui::Rect area = fitArea.value_or(Pos());
    auto fit = [&](const PictureChoice& c) {
        const PictureLayout plain = LayOutChartPicture(*reading, c);
        if (plain.size.cx <= 0 || plain.size.cy <= 0) return 1.0;
        return std::min(static_cast<double>(area.Width()) / plain.size.cx,
                        static_cast<double>(area.Height()) / plain.size.cy);
    };
    PictureChoice compact = choice;
    compact.compact = true;
    compact.years = yearsShown;
    const double whole = fit(PictureChoice{});
    // The compact arrangement where the whole picture would be drawn smaller than its own size
    // and the compact one larger than the whole one.
    double scale = whole;
    if (whole < 1.0) {
        const double low = std::min(fit(compact), fit([&] {
            PictureChoice other = compact;
            other.years = !yearsShown;
            return other;
        }()));
        if (low > whole) {
            arranged = compact;
            scale = std::min(low, 1.0);
        }
    }
    // Fits the control, then grows with the text size; larger than the control, its right and
    // bottom are cut.
    arranged.scale = std::clamp(scale, 0.25, 8.0) * textSize / DEFAULT_TEXT_SIZE;
    return arranged;
}

double CChartPictureView::Scale() const { return reading ? Arranged().scale : 1.0; }

bool CChartPictureView::Compact() const { return reading && Arranged().compact; }

PictureLayout CChartPictureView::Layout() const {
    if (!reading) return {};
    return LayOutChartPicture(*reading, Arranged());
}

ui::Point CChartPictureView::Origin(const PictureLayout& layout) const {
    // Centred across the control while it is narrower; from the left edge once wider.
    return {Pos().left + std::max(0, (Pos().Width() - layout.size.cx) / 2), Pos().top};
}

// Step -1 is the years before the first step, where the chart has any.
void CChartPictureView::Choose(int32_t step, int32_t year) {
    const bool hasBefore = reading && reading->sheet && !reading->sheet->yearsBeforeLuck.empty();
    step = std::clamp(step, hasBefore ? -1 : 0, SHEET_LUCK_STEPS - 1);
    const int32_t yearCount =
        step < 0 ? static_cast<int32_t>(std::min<size_t>(reading->sheet->yearsBeforeLuck.size(), SHEET_YEARS_PER_STEP))
                 : SHEET_YEARS_PER_STEP;
    year = std::clamp(year, -1, yearCount - 1);
    if (step == choice.step && year == choice.year && (step < 0) == choice.beforeLuck) return;
    choice.step = step;
    choice.year = year;
    choice.beforeLuck = step < 0;
    Invalidate();
    SendNotify("selectchanged");
}

void CChartPictureView::DoEvent(const ui::ControlEvent& event) {
    if (reading && event.kind == ui::EventKind::PointerDown) {
        const PictureLayout layout = Layout();
        const ui::Point origin = Origin(layout);
        const PictureHit hit = HitChartPicture(layout, {event.point.x - origin.x, event.point.y - origin.y});
        // Compact, a click on the shown step opens its years and one on it before its years
        // goes back to the steps.
        if ((hit.kind == PictureHit::HIT_STEP || hit.kind == PictureHit::HIT_BEFORE_LUCK) && Compact() &&
            hit.index == choice.step) {
            ShowYears(!yearsShown);
        } else if (hit.kind == PictureHit::HIT_STEP || hit.kind == PictureHit::HIT_BEFORE_LUCK) {
            yearsShown = false;
            Choose(hit.index, -1);
        }
        if (hit.kind == PictureHit::HIT_YEAR) Choose(choice.step, hit.index);
    } else if (reading && event.kind == ui::EventKind::KeyDown && event.modifiers == ui::MODIFIER_NONE) {
        switch (event.key) {
            case ui::Key::Left: ShowYears(false); Choose(choice.step - 1, -1); break;
            case ui::Key::Right: ShowYears(false); Choose(choice.step + 1, -1); break;
            case ui::Key::Up: ShowYears(true); Choose(choice.step, choice.year < 0 ? 0 : choice.year - 1); break;
            case ui::Key::Down: ShowYears(true); Choose(choice.step, choice.year + 1); break;
            default: break;
        }
    }
    ui::CControl::DoEvent(event);
}

CChartPictureScroller::CChartPictureScroller() { EnableScrollBar(true, true); }

ui::Size CChartPictureScroller::ArrangeChildren(const ui::Rect& inner) {
    // Fitted to the room without its bars, so that a bar coming or going changes no scale.
    const ui::Rect room = Pos().Deflate(Inset());
    const int left = inner.left - (HorizontalScrollBar() ? HorizontalScrollBar()->ScrollPos() : 0);
    const int top = inner.top - (VerticalScrollBar() ? VerticalScrollBar()->ScrollPos() : 0);
    ui::Size needed{inner.Width(), inner.Height()};
    for (size_t i = 0; i < Count(); ++i) {
        ui::CControl* item = ItemAt(i);
        if (item == nullptr || !item->IsVisible()) continue;
        ui::Size size{inner.Width(), inner.Height()};
        if (auto* view = dynamic_cast<CChartPictureView*>(item)) {
            view->SetFitArea(room);
            const ui::Size picture = view->Layout().size;
            size = {std::max(size.cx, picture.cx), std::max(size.cy, picture.cy)};
        }
        item->SetPos({left, top, left + size.cx, top + size.cy});
        needed = {std::max(needed.cx, size.cx), std::max(needed.cy, size.cy)};
    }
    return needed;
}

void CChartPictureView::ShowYears(bool shown) {
    if (shown == yearsShown) return;
    yearsShown = shown;
    Invalidate();
    NeedUpdate();
}

void CChartPictureView::PaintText(ui::IPainter& painter) {
    if (!reading) return;
    const PictureChoice scaled = Arranged();
    painter.PushClip(Pos());
    PaintChartPicture(painter, Origin(LayOutChartPicture(*reading, scaled)), *reading, scaled);
    painter.PopClip();
}

}  // namespace tavrin
