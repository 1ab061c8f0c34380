#include "toolkit/controls/Control.h"

#include "base/Utf.h"
#include "toolkit/controls/ControlHost.h"

namespace tavrin::ui {

CControl::CControl() = default;
CControl::~CControl() = default;

void CControl::SetText(const std::u16string& value) {
    if (text == value) return;
    text = value;
    Invalidate();
}

bool CControl::IsVisibleInTree() const {
    for (const CControl* c = this; c != nullptr; c = c->parent) {
        if (!c->visible) return false;
    }
    return true;
}

void CControl::SetVisible(bool value) {
    if (visible == value) return;
    visible = value;
    if (!visible && host != nullptr) host->ControlHidden(*this);
    // Native parts below (an editor, the browser) follow what the screen shows. A control whose
    // parent is hidden was not visible before and still is not.
    if (parent == nullptr || parent->IsVisibleInTree()) {
        ForEach([](CControl& c) { c.OnVisibleInTreeChanged(c.IsVisibleInTree()); });
    }
    NeedUpdate();
}

void CControl::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    if (!enabled) {
        hot = pushed = captured = false;
        if (host != nullptr) host->ControlHidden(*this);
    }
    Invalidate();
}

bool CControl::IsFocused() const { return host != nullptr && host->Focus() == this; }

void CControl::SetFixedWidth(int value) {
    if (value < 0) return;
    fixedWidth = value == 0 ? SIZE_TAKE_REST : value;
    NeedUpdate();
}

void CControl::SetFixedHeight(int value) {
    if (value < 0) return;
    fixedHeight = value == 0 ? SIZE_TAKE_REST : value;
    NeedUpdate();
}

Size CControl::WantedSize(Size /*available*/) const { return Size{fixedWidth, fixedHeight}; }

void CControl::SetPos(const Rect& rect) { pos = rect; }

void CControl::SetHost(IControlHost* newHost, CControl* newParent) {
    host = newHost;
    parent = newParent;
}

CControl* CControl::FindAt(Point point) {
    return visible && pos.Contains(point) ? this : nullptr;
}

CControl* CControl::FindByName(std::string_view wanted) {
    return name == wanted ? this : nullptr;
}

void CControl::ForEach(const std::function<void(CControl&)>& visit) { visit(*this); }

bool CControl::IsSelfOrAncestorOf(const CControl* other) const {
    for (const CControl* c = other; c != nullptr; c = c->parent) {
        if (c == this) return true;
    }
    return false;
}

void CControl::DoEvent(const ControlEvent& event) {
    switch (event.kind) {
        case EventKind::PointerEnter:
            if (enabled) {
                hot = true;
                Invalidate();
            }
            break;
        case EventKind::PointerLeave:
            if (hot) {
                hot = false;
                Invalidate();
            }
            break;
        case EventKind::SetFocus:
        case EventKind::KillFocus:
            Invalidate();
            break;
        case EventKind::Wheel:
            if (parent != nullptr) parent->DoEvent(event);
            break;
        default:
            break;
    }
}

bool CControl::SetAttribute(std::string_view attrName, std::string_view value,
                            std::vector<std::string>* problems) {
    if (attrName == "name") {
        SetName(value);
    } else if (attrName == "text") {
        SetText(Utf8ToUtf16(value));
    } else if (attrName == "width") {
        SetFixedWidth(ParseInt(value));
    } else if (attrName == "height") {
        SetFixedHeight(ParseInt(value));
    } else if (attrName == "minwidth") {
        if (int v = ParseInt(value); v >= 0) limits.minWidth = v;
    } else if (attrName == "minheight") {
        if (int v = ParseInt(value); v >= 0) limits.minHeight = v;
    } else if (attrName == "maxwidth") {
        if (int v = ParseInt(value); v >= 0) limits.maxWidth = v;
    } else if (attrName == "maxheight") {
        if (int v = ParseInt(value); v >= 0) limits.maxHeight = v;
    } else if (attrName == "padding") {
        padding = ParseRect(value);
    } else if (attrName == "visible") {
        SetVisible(ParseBool(value));
    } else if (attrName == "enabled") {
        SetEnabled(ParseBool(value));
    } else if (attrName == "float") {
        floating = ParseBool(value);
    } else if (attrName == "virtualwnd") {
        // A name for the notifications of a page; this toolkit routes by sender, so none.
    } else if (attrName == "bkcolor") {
        bkColor = ParseColor(value);
    } else if (attrName == "bkcolor2") {
        bkColor2 = ParseColor(value);
    } else if (attrName == "bordercolor") {
        borderColor = ParseColor(value);
    } else if (attrName == "bordersize") {
        borderSize = std::max(0, ParseInt(value));
    } else if (attrName == "bkimage") {
        bkImage = ParseImage(value, problems);
    } else {
        return false;
    }
    NeedUpdate();
    return true;
}

void CControl::Paint(IPainter& painter, const Rect& invalid) {
    if (pos.Intersect(invalid).IsEmpty()) return;
    PaintBkColor(painter);
    PaintBkImage(painter);
    PaintStatusImage(painter);
    PaintText(painter);
    PaintBorder(painter);
}

void CControl::PaintBkColor(IPainter& painter) {
    if (bkColor == 0) return;
    if (bkColor2 != 0) {
        // One alpha for the whole gradient: the mean of the two ends.
        Argb alpha = (((bkColor >> 24) + (bkColor2 >> 24)) / 2) << 24;
        if (alpha == 0) return;
        painter.FillVerticalGradient(pos, alpha | (bkColor & COLOR_RGB_MASK),
                                     alpha | (bkColor2 & COLOR_RGB_MASK));
        return;
    }
    if ((bkColor & COLOR_ALPHA_MASK) == 0) return;
    painter.FillRect(pos, bkColor);
}

void CControl::PaintBkImage(IPainter& painter) { DrawImage(painter, bkImage); }

void CControl::PaintBorder(IPainter& painter) {
    if (borderColor == 0 || borderSize <= 0) return;
    painter.DrawBorder(pos, borderSize, OpaqueRgb(borderColor));
}

bool CControl::DrawImage(IPainter& painter, const ImageRef& image) {
    return DrawImage(painter, image, pos);
}

bool CControl::DrawImage(IPainter& painter, const ImageRef& image, const Rect& area) {
    if (!image.IsSet() || host == nullptr) return false;
    std::optional<Size> imageSize = host->ImageSize(image.file);
    if (!imageSize) return false;
    ImagePaint paint;
    paint.file = image.file;
    Rect whole{0, 0, imageSize->cx, imageSize->cy};
    bool allZero = image.source == Rect{};
    paint.source = allZero ? whole : image.source.Intersect(whole);
    if (paint.source.IsEmpty()) return false;
    Rect dest = area;
    if (image.hasDest) {
        dest = Rect{ClampCoord(static_cast<long long>(area.left) + image.dest.left),
                    ClampCoord(static_cast<long long>(area.top) + image.dest.top),
                    ClampCoord(static_cast<long long>(area.left) + image.dest.right),
                    ClampCoord(static_cast<long long>(area.top) + image.dest.bottom)};
    }
    paint.dest = dest.Intersect(area);
    if (paint.dest.IsEmpty()) return false;
    paint.corner = image.corner;
    paint.hasMask = image.hasMask;
    paint.mask = image.mask;
    paint.fade = image.fade;
    host->DrawImage(painter, paint);
    return true;
}

void CControl::Invalidate() {
    if (host != nullptr) host->Invalidate(pos);
}

void CControl::NeedUpdate() {
    if (host != nullptr) host->MarkLayoutDirty();
}

const FontStyle& CControl::FontAt(int index) const {
    static const FontStyle BUILT_IN_FONT;
    return host != nullptr ? host->Font(index) : BUILT_IN_FONT;
}

void CControl::SendNotify(std::string_view type) {
    // Controls not yet attached to a window (while the markup is built) notify nobody.
    if (host != nullptr) host->SendNotify(*this, type);
}

}  // namespace tavrin::ui
