#include "toolkit/controls/ScrollBar.h"

#include <string>

#include "toolkit/controls/ControlHost.h"

namespace tavrin::ui {
namespace {

constexpr std::string_view PART_PREFIX[SCROLL_PART_COUNT] = {"button1", "button2", "thumb",
                                                             "rail", "bk"};
constexpr std::string_view STATE_SUFFIX[SCROLL_STATE_COUNT] = {"normalimage", "hotimage",
                                                               "pushedimage", "disabledimage"};

}  // namespace

CScrollBar::CScrollBar(bool isHorizontal) : horizontal(isHorizontal) {}

void CScrollBar::SetScrollRange(int value) {
    range = std::clamp(value, 0, COORD_LIMIT);
    scrollPos = std::clamp(scrollPos, 0, range);
    SetPos(Pos());
    Invalidate();
}

void CScrollBar::SetScrollPos(int value) {
    int clamped = std::clamp(value, 0, range);
    if (clamped == scrollPos) return;
    scrollPos = clamped;
    SetPos(Pos());
    Invalidate();
    NeedUpdate();  // the owner's content moves
}

void CScrollBar::SetPos(const Rect& rect) {
    CControl::SetPos(rect);
    // Along the bar: button1 | track (thumb inside) | button2, in "length" coordinates.
    int start = horizontal ? rect.left : rect.top;
    int end = horizontal ? rect.right : rect.bottom;
    int button = std::min(SCROLLBAR_THICKNESS, std::max(0, (end - start) / 2));
    int trackStart = start + button;
    int trackEnd = end - button;
    int track = std::max(0, trackEnd - trackStart);
    // The thumb shows the view's share of view + range, at least one thickness long.
    long long thumbLen = range == 0 ? track
                                    : static_cast<long long>(track) * track / (track + range);
    thumbLen = std::clamp<long long>(thumbLen, std::min(track, SCROLLBAR_THICKNESS), track);
    long long thumbStart =
        trackStart + (range == 0 ? 0 : (track - thumbLen) * scrollPos / range);
    auto along = [&](long long a, long long b) {
        return horizontal ? Rect{ClampCoord(a), rect.top, ClampCoord(b), rect.bottom}
                          : Rect{rect.left, ClampCoord(a), rect.right, ClampCoord(b)};
    };
    parts[SCROLL_PART_BUTTON1] = along(start, trackStart);
    parts[SCROLL_PART_BUTTON2] = along(trackEnd, end);
    parts[SCROLL_PART_THUMB] = along(thumbStart, thumbStart + thumbLen);
    long long centre = thumbStart + thumbLen / 2;
    parts[SCROLL_PART_RAIL] =
        along(centre - SCROLLBAR_THICKNESS / 2, centre + SCROLLBAR_THICKNESS / 2);
    parts[SCROLL_PART_BK] = rect;
}

Rect CScrollBar::PartRect(ScrollPart part) const {
    return part < SCROLL_PART_COUNT ? parts[part] : Rect{};
}

ScrollPart CScrollBar::PartAt(Point point) const {
    for (ScrollPart part : {SCROLL_PART_BUTTON1, SCROLL_PART_BUTTON2, SCROLL_PART_THUMB}) {
        if (parts[part].Contains(point)) return part;
    }
    return Pos().Contains(point) ? SCROLL_PART_BK : SCROLL_PART_NONE;
}

void CScrollBar::Press(Point point) {
    pushedPart = PartAt(point);
    dragStart = pointer = point;
    dragStartPos = scrollPos;
    repeatTicks = 0;
    Step();
    if (pushedPart != SCROLL_PART_THUMB && pushedPart != SCROLL_PART_NONE && Host() != nullptr) {
        Host()->SetTimer(*this, SCROLLBAR_REPEAT_TIMER, SCROLLBAR_REPEAT_MS);
    }
    Invalidate();
}

void CScrollBar::Step() {
    const int page = horizontal ? Pos().Width() : Pos().Height();
    const Rect& thumb = parts[SCROLL_PART_THUMB];
    const bool beforeThumb = horizontal ? pointer.x < thumb.left : pointer.y < thumb.top;
    const bool afterThumb = horizontal ? pointer.x >= thumb.right : pointer.y >= thumb.bottom;
    if (pushedPart == SCROLL_PART_BUTTON1) SetScrollPos(scrollPos - SCROLLBAR_LINE_STEP);
    if (pushedPart == SCROLL_PART_BUTTON2) SetScrollPos(scrollPos + SCROLLBAR_LINE_STEP);
    // The background pages until the thumb reaches the pointer.
    if (pushedPart == SCROLL_PART_BK && beforeThumb) SetScrollPos(scrollPos - page);
    if (pushedPart == SCROLL_PART_BK && afterThumb) SetScrollPos(scrollPos + page);
}

void CScrollBar::Release() {
    if (pushedPart == SCROLL_PART_NONE) return;
    pushedPart = SCROLL_PART_NONE;
    if (Host() != nullptr) Host()->KillTimer(*this, SCROLLBAR_REPEAT_TIMER);
    Invalidate();
}

void CScrollBar::DragThumb(Point point) {
    // The thumb moves over the track less its own length; that span maps onto the range.
    const Rect& thumb = parts[SCROLL_PART_THUMB];
    int travel = (horizontal ? Pos().Width() - thumb.Width() : Pos().Height() - thumb.Height()) -
                 2 * SCROLLBAR_THICKNESS;
    int moved = horizontal ? point.x - dragStart.x : point.y - dragStart.y;
    if (travel > 0) {
        SetScrollPos(dragStartPos + static_cast<int>(static_cast<long long>(moved) * range / travel));
    }
}

void CScrollBar::DoEvent(const ControlEvent& event) {
    // A disabled bar takes the wheel too: passed up, it would come straight back from the owner.
    if (!IsEnabled()) return event.kind == EventKind::Wheel ? void() : CControl::DoEvent(event);
    switch (event.kind) {
        case EventKind::PointerDown:
        case EventKind::DoubleClick:
            Press(event.point);
            return;
        case EventKind::Timer:
            // Held down: the part repeats, the end buttons only while the pointer is on them.
            if (event.timerId != SCROLLBAR_REPEAT_TIMER || pushedPart == SCROLL_PART_NONE) return;
            if (++repeatTicks < SCROLLBAR_REPEAT_DELAY_TICKS) return;
            if (pushedPart == SCROLL_PART_BK || parts[pushedPart].Contains(pointer)) Step();
            return;
        case EventKind::Wheel: {
            const long long lines = static_cast<long long>(event.wheelDelta) * SCROLLBAR_WHEEL_LINES / WHEEL_NOTCH;
            SetScrollPos(ClampCoord(scrollPos - lines * SCROLLBAR_LINE_STEP));
            return;
        }
        case EventKind::PointerMove:
            pointer = event.point;
            if (pushedPart == SCROLL_PART_THUMB) {
                DragThumb(event.point);
            } else if (ScrollPart part = PartAt(event.point); part != hotPart) {
                hotPart = part;
                Invalidate();
            }
            return;
        case EventKind::PointerUp:
        case EventKind::CaptureLost:
            Release();
            return;
        case EventKind::PointerLeave:
            hotPart = SCROLL_PART_NONE;
            break;
        default:
            break;
    }
    CControl::DoEvent(event);
}

bool CScrollBar::SetAttribute(std::string_view attrName, std::string_view value,
                              std::vector<std::string>* problems) {
    for (int part = 0; part < SCROLL_PART_COUNT; ++part) {
        if (attrName.substr(0, PART_PREFIX[part].size()) != PART_PREFIX[part]) continue;
        std::string_view rest = attrName.substr(PART_PREFIX[part].size());
        for (int state = 0; state < SCROLL_STATE_COUNT; ++state) {
            if (rest == STATE_SUFFIX[state]) {
                images[part][state] = ParseImage(value, problems);
                Invalidate();
                return true;
            }
        }
    }
    return CControl::SetAttribute(attrName, value, problems);
}

void CScrollBar::PaintStatusImage(IPainter& painter) {
    // bk first, then the end buttons, the thumb, and the rail over the thumb's centre.
    for (ScrollPart part : {SCROLL_PART_BK, SCROLL_PART_BUTTON1, SCROLL_PART_BUTTON2,
                            SCROLL_PART_THUMB, SCROLL_PART_RAIL}) {
        PaintPart(painter, part);
    }
}

void CScrollBar::PaintPart(IPainter& painter, ScrollPart part) {
    const auto& set = images[part];
    // The rail and the bk follow the thumb's state.
    ScrollPart stateOf = (part == SCROLL_PART_RAIL) ? SCROLL_PART_THUMB : part;
    const ImageRef* image = &set[SCROLL_STATE_NORMAL];
    if (!IsEnabled() && set[SCROLL_STATE_DISABLED].IsSet()) {
        image = &set[SCROLL_STATE_DISABLED];
    } else if (IsEnabled() && pushedPart == stateOf && set[SCROLL_STATE_PUSHED].IsSet()) {
        image = &set[SCROLL_STATE_PUSHED];
    } else if (IsEnabled() && hotPart == stateOf && set[SCROLL_STATE_HOT].IsSet()) {
        image = &set[SCROLL_STATE_HOT];
    }
    DrawImage(painter, *image, parts[part]);
}

}  // namespace tavrin::ui
