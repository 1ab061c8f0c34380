#include "toolkit/controls/Container.h"

#include "toolkit/controls/ControlHost.h"

namespace tavrin::ui {
namespace {

int ClampToLimits(long long value, int least, int most) {
    value = std::max<long long>(value, least);
    value = std::min<long long>(value, most);  // when max < min, the max wins
    return ClampCoord(std::max<long long>(value, 0));
}

bool TakesPart(const CControl& child) { return child.IsVisible() && !child.IsFloat(); }

}  // namespace

CContainer::CContainer() = default;
CContainer::~CContainer() = default;

CControl* CContainer::Add(std::unique_ptr<CControl> child) {
    if (!child) return nullptr;
    CControl* added = child.get();
    items.push_back(std::move(child));
    added->SetHost(Host(), this);
    NeedUpdate();
    return added;
}

CControl* CContainer::ItemAt(std::size_t index) const {
    return index < items.size() ? items[index].get() : nullptr;
}

Rect CContainer::InnerRect() const {
    Rect inner = Pos().Deflate(inset);
    if (vScrollBar && vScrollBar->IsVisible()) inner.right = std::max(inner.left, inner.right - SCROLLBAR_THICKNESS);
    if (hScrollBar && hScrollBar->IsVisible()) inner.bottom = std::max(inner.top, inner.bottom - SCROLLBAR_THICKNESS);
    return inner;
}

void CContainer::EnableScrollBar(bool vertical, bool horizontal) {
    if (vertical && !vScrollBar) {
        vScrollBar = std::make_unique<CScrollBar>(false);
        vScrollBar->SetHost(Host(), this);
        vScrollBar->SetVisible(false);
    } else if (!vertical) {
        vScrollBar.reset();
    }
    if (horizontal && !hScrollBar) {
        hScrollBar = std::make_unique<CScrollBar>(true);
        hScrollBar->SetHost(Host(), this);
        hScrollBar->SetVisible(false);
    } else if (!horizontal) {
        hScrollBar.reset();
    }
    NeedUpdate();
}

void CContainer::SetPos(const Rect& rect) {
    CControl::SetPos(rect);
    Size needed = ArrangeChildren(InnerRect());
    bool vBefore = vScrollBar && vScrollBar->IsVisible();
    bool hBefore = hScrollBar && hScrollBar->IsVisible();
    UpdateScrollBars(rect, ContentExtent(needed));
    // A bar that appeared or went away changes the inner rect: arrange once more.
    if (vBefore != (vScrollBar && vScrollBar->IsVisible()) ||
        hBefore != (hScrollBar && hScrollBar->IsVisible())) {
        needed = ArrangeChildren(InnerRect());
        UpdateScrollBars(rect, ContentExtent(needed));
    }
}

void CContainer::UpdateScrollBars(const Rect& rect, Size needed) {
    Rect view = rect.Deflate(inset);
    if (vScrollBar) {
        int overflow = std::max(0, needed.cy - view.Height());
        vScrollBar->SetVisible(overflow > 0);
        vScrollBar->SetScrollRange(overflow);
    }
    if (hScrollBar) {
        int overflow = std::max(0, needed.cx - view.Width());
        hScrollBar->SetVisible(overflow > 0);
        hScrollBar->SetScrollRange(overflow);
    }
    Rect inner = InnerRect();
    if (vScrollBar && vScrollBar->IsVisible()) {
        vScrollBar->SetPos(Rect{inner.right, view.top, view.right, inner.bottom});
    }
    if (hScrollBar && hScrollBar->IsVisible()) {
        hScrollBar->SetPos(Rect{view.left, inner.bottom, inner.right, view.bottom});
    }
}

void CContainer::SetHost(IControlHost* newHost, CControl* newParent) {
    CControl::SetHost(newHost, newParent);
    for (auto& item : items) item->SetHost(newHost, this);
    if (vScrollBar) vScrollBar->SetHost(newHost, this);
    if (hScrollBar) hScrollBar->SetHost(newHost, this);
}

CControl* CContainer::FindAt(Point point) {
    if (!IsVisible() || !Pos().Contains(point)) return nullptr;
    for (CScrollBar* bar : {vScrollBar.get(), hScrollBar.get()}) {
        if (bar != nullptr && bar->IsVisible() && bar->Pos().Contains(point)) return bar;
    }
    if (InnerRect().Contains(point)) {
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (CControl* found = (*it)->FindAt(point)) return found;
        }
    }
    return this;
}

CControl* CContainer::FindByName(std::string_view wanted) {
    if (Name() == wanted) return this;
    for (auto& item : items) {
        if (CControl* found = item->FindByName(wanted)) return found;
    }
    return nullptr;
}

void CContainer::ForEach(const std::function<void(CControl&)>& visit) {
    visit(*this);
    for (auto& item : items) item->ForEach(visit);
}

bool CContainer::SetAttribute(std::string_view attrName, std::string_view value,
                              std::vector<std::string>* problems) {
    if (attrName == "inset") {
        inset = ParseRect(value);
    } else if (attrName == "childpadding") {
        childPadding = ParseInt(value);
    } else if (attrName == "vscrollbar") {
        EnableScrollBar(ParseBool(value), hScrollBar != nullptr);
    } else if (attrName == "hscrollbar") {
        EnableScrollBar(vScrollBar != nullptr, ParseBool(value));
    } else {
        return CControl::SetAttribute(attrName, value, problems);
    }
    NeedUpdate();
    return true;
}

void CContainer::DoEvent(const ControlEvent& event) {
    if (event.kind == EventKind::Wheel) {
        for (CScrollBar* bar : {vScrollBar.get(), hScrollBar.get()}) {
            if (bar != nullptr && bar->IsVisible() && bar->IsEnabled()) return bar->DoEvent(event);
        }
    }
    CControl::DoEvent(event);
}

void CContainer::Paint(IPainter& painter, const Rect& invalid) {
    if (Pos().Intersect(invalid).IsEmpty()) return;
    CControl::Paint(painter, invalid);
    const Rect inner = InnerRect();
    painter.PushClip(inner);
    const Rect childInvalid = invalid.Intersect(inner);
    for (auto& item : items) {
        if (item->IsVisible()) item->Paint(painter, childInvalid);
    }
    painter.PopClip();
    for (CScrollBar* bar : {vScrollBar.get(), hScrollBar.get()}) {
        if (bar != nullptr && bar->IsVisible()) bar->Paint(painter, invalid);
    }
}

void CContainer::PlaceFloat(CControl& child, const Rect& inner) {
    int w = child.FixedWidth() == SIZE_TAKE_REST ? inner.Width() : child.FixedWidth();
    int h = child.FixedHeight() == SIZE_TAKE_REST ? inner.Height() : child.FixedHeight();
    child.SetPos(Rect{inner.left, inner.top, ClampCoord(static_cast<long long>(inner.left) + w),
                      ClampCoord(static_cast<long long>(inner.top) + h)});
}

Size CContainer::ArrangeChildren(const Rect& inner) {
    Rect scrolled = inner.Offset(hScrollBar ? -hScrollBar->ScrollPos() : 0,
                                 vScrollBar ? -vScrollBar->ScrollPos() : 0);
    for (auto& item : items) {
        if (!item->IsVisible()) continue;
        if (item->IsFloat()) {
            PlaceFloat(*item, scrolled);
        } else {
            item->SetPos(scrolled);
        }
    }
    return Size{inner.Width(), inner.Height()};
}

// The main-axis rule shared by both linear layouts, written for the x axis of a
// HorizontalLayout; the vertical one swaps the axes through the accessors.
namespace {

struct Axis {
    bool vertical;
    int Along(Size s) const { return vertical ? s.cy : s.cx; }
    int Across(Size s) const { return vertical ? s.cx : s.cy; }
    int FixedAcross(const CControl& c) const { return vertical ? c.FixedWidth() : c.FixedHeight(); }
    int MinAlong(const CControl& c) const { return vertical ? c.Limits().minHeight : c.Limits().minWidth; }
    int MaxAlong(const CControl& c) const { return vertical ? c.Limits().maxHeight : c.Limits().maxWidth; }
    int MinAcross(const CControl& c) const { return vertical ? c.Limits().minWidth : c.Limits().minHeight; }
    int MaxAcross(const CControl& c) const { return vertical ? c.Limits().maxWidth : c.Limits().maxHeight; }
    int PadBefore(const Rect& p) const { return vertical ? p.top : p.left; }
    int PadAfter(const Rect& p) const { return vertical ? p.bottom : p.right; }
    int PadAcrossBefore(const Rect& p) const { return vertical ? p.left : p.top; }
    int PadAcrossAfter(const Rect& p) const { return vertical ? p.right : p.bottom; }
};

// Step 1 of a linear layout: what the fixed children, the paddings and the gaps take, and
// how many flexible children share the rest.
struct LinearShares {
    long long rest = 0;   // what the flexible children share (pixels, >= 0)
    long long share = 0;  // each one's equal part
    int flexible = 0;
};

LinearShares MeasureLinear(const Axis& axis, const std::vector<std::unique_ptr<CControl>>& items,
                           Size available, int childPadding) {
    LinearShares shares;
    long long taken = 0;  // fixed lengths + every child's paddings + the gaps between
    int count = 0;
    for (const auto& item : items) {
        if (!TakesPart(*item)) continue;
        int wanted = axis.Along(item->WantedSize(available));
        if (wanted == SIZE_TAKE_REST) {
            ++shares.flexible;
        } else {
            taken += ClampToLimits(wanted, axis.MinAlong(*item), axis.MaxAlong(*item));
        }
        taken += axis.PadBefore(item->Padding()) + axis.PadAfter(item->Padding());
        ++count;
    }
    if (count > 1) taken += static_cast<long long>(count - 1) * childPadding;
    shares.rest = std::max<long long>(0, axis.Along(available) - taken);
    shares.share = shares.flexible > 0 ? shares.rest / shares.flexible : 0;
    return shares;
}

// Step 2: places the children one after another; the last flexible child takes what the
// others left. Returns the extent they need along the axis.
long long ArrangeLinear(const Axis& axis, const std::vector<std::unique_ptr<CControl>>& items,
                        const Rect& inner, int childPadding) {
    const Size available{inner.Width(), inner.Height()};
    const LinearShares shares = MeasureLinear(axis, items, available, childPadding);
    const long long begin = axis.vertical ? inner.top : inner.left;
    const long long acrossBegin = axis.vertical ? inner.left : inner.top;
    long long cursor = begin;
    long long flexUsed = 0;
    int flexSeen = 0;
    bool any = false;
    for (const auto& item : items) {
        if (!TakesPart(*item)) continue;
        const Rect& pad = item->Padding();
        int wanted = axis.Along(item->WantedSize(available));
        long long along = wanted;
        if (wanted == SIZE_TAKE_REST) {
            along = ++flexSeen == shares.flexible ? std::max<long long>(0, shares.rest - flexUsed)
                                                  : shares.share;
        }
        along = ClampToLimits(along, axis.MinAlong(*item), axis.MaxAlong(*item));
        if (wanted == SIZE_TAKE_REST) flexUsed += along;
        // Cross axis: the fixed size, or all of it less the paddings; top (left) aligned.
        int fixedAcross = axis.FixedAcross(*item);
        long long across = fixedAcross != SIZE_TAKE_REST
                               ? fixedAcross
                               : static_cast<long long>(axis.Across(available)) -
                                     axis.PadAcrossBefore(pad) - axis.PadAcrossAfter(pad);
        across = ClampToLimits(across, axis.MinAcross(*item), axis.MaxAcross(*item));
        long long start = cursor + axis.PadBefore(pad);
        long long acrossStart = acrossBegin + axis.PadAcrossBefore(pad);
        item->SetPos(axis.vertical
                         ? Rect{ClampCoord(acrossStart), ClampCoord(start),
                                ClampCoord(acrossStart + across), ClampCoord(start + along)}
                         : Rect{ClampCoord(start), ClampCoord(acrossStart),
                                ClampCoord(start + along), ClampCoord(acrossStart + across)});
        cursor = start + along + axis.PadAfter(pad) + childPadding;
        any = true;
    }
    return any ? cursor - childPadding - begin : 0;
}

}  // namespace

Size CVerticalLayout::ArrangeChildren(const Rect& inner) {
    Rect scrolled = inner.Offset(HorizontalScrollBar() ? -HorizontalScrollBar()->ScrollPos() : 0,
                                 VerticalScrollBar() ? -VerticalScrollBar()->ScrollPos() : 0);
    long long needed = ArrangeLinear(Axis{true}, items, scrolled, ChildPadding());
    for (auto& item : items) {
        if (item->IsVisible() && item->IsFloat()) PlaceFloat(*item, scrolled);
    }
    return Size{inner.Width(), ClampCoord(needed)};
}

Size CHorizontalLayout::ArrangeChildren(const Rect& inner) {
    Rect scrolled = inner.Offset(HorizontalScrollBar() ? -HorizontalScrollBar()->ScrollPos() : 0,
                                 VerticalScrollBar() ? -VerticalScrollBar()->ScrollPos() : 0);
    long long needed = ArrangeLinear(Axis{false}, items, scrolled, ChildPadding());
    for (auto& item : items) {
        if (item->IsVisible() && item->IsFloat()) PlaceFloat(*item, scrolled);
    }
    return Size{ClampCoord(needed), inner.Height()};
}

CControl* CTabLayout::Add(std::unique_ptr<CControl> child) {
    if (!child) return nullptr;
    bool becomesCurrent = current < 0 && child->IsVisible();
    CControl* added = CContainer::Add(std::move(child));
    if (becomesCurrent) {
        current = static_cast<int>(items.size()) - 1;
    } else {
        added->SetVisible(false);
    }
    return added;
}

bool CTabLayout::SelectItem(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return false;
    if (index == current) return true;
    current = index;
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i]->SetVisible(static_cast<int>(i) == index);
    }
    NeedUpdate();
    return true;
}

Size CTabLayout::ArrangeChildren(const Rect& inner) {
    if (CControl* page = ItemAt(static_cast<std::size_t>(std::max(current, 0)));
        page != nullptr && current >= 0 && page->IsVisible()) {
        page->SetPos(inner);
    }
    return Size{inner.Width(), inner.Height()};
}

}  // namespace tavrin::ui
