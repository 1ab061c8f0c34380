// The base of every control of the tree built from the skin: identity, text, visibility,
// the layout contract, pointer and key events, attributes and painting.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/AttributeParse.h"
#include "toolkit/core/Geometry.h"
#include "toolkit/core/Painter.h"

namespace tavrin::ui {

class CContainer;
class IControlHost;

// A wanted size on an axis that takes whatever the layout leaves over; markup writes it as
// a width or height of 0 (or none).
constexpr int SIZE_TAKE_REST = -1;
// Default maxwidth and maxheight (pixels).
constexpr int SIZE_MAX_DEFAULT = 9999;

struct SizeLimits {
    int minWidth = 0;
    int maxWidth = SIZE_MAX_DEFAULT;
    int minHeight = 0;
    int maxHeight = SIZE_MAX_DEFAULT;
};

// Plus and Minus: the keys of + (also = on the main keyboard) and -, for Ctrl+plus and Ctrl+minus.
// Left, Right, Up and Down: the arrow keys, for a control that moves a choice with them.
enum class Key { Tab, Return, Space, Escape, Plus, Minus, Left, Right, Up, Down, Other };

// Keyboard modifiers held with a key or a pointer event (bit flags).
constexpr unsigned MODIFIER_NONE = 0;
constexpr unsigned MODIFIER_SHIFT = 1u << 0;
constexpr unsigned MODIFIER_CONTROL = 1u << 1;
constexpr unsigned MODIFIER_ALT = 1u << 2;

// The pointer's shape over a control or a window zone.
enum class CursorShape { Arrow, Hand, IBeam, SizeHorizontal, SizeVertical, SizeDiagonalDown,
                         SizeDiagonalUp };

inline void PrintTo(CursorShape shape, std::ostream* os) {
    constexpr const char* NAMES[] = {"Arrow", "Hand", "IBeam", "SizeHorizontal", "SizeVertical",
                                     "SizeDiagonalDown", "SizeDiagonalUp"};
    *os << NAMES[static_cast<int>(shape)];
}

// Wheel movement of one notch (the unit of ControlEvent::wheelDelta).
constexpr int WHEEL_NOTCH = 120;

enum class EventKind { PointerDown, DoubleClick, PointerUp, PointerMove, PointerEnter,
                       PointerLeave, Wheel, CaptureLost, SetFocus, KillFocus, KeyDown, KeyUp,
                       Text, Timer };

struct ControlEvent {
    EventKind kind = EventKind::PointerMove;
    Point point;                       // pointer events and Wheel
    Key key = Key::Other;              // KeyDown, KeyUp
    unsigned modifiers = MODIFIER_NONE;
    int wheelDelta = 0;                // Wheel: WHEEL_NOTCH per notch, positive away from the user
    int timerId = 0;                   // Timer
    std::u16string text;               // Text: typed characters

    static ControlEvent Of(EventKind kind, Point at = {}) {
        ControlEvent event;
        event.kind = kind;
        event.point = at;
        return event;
    }
};

class CControl {
public:
    CControl();
    virtual ~CControl();
    CControl(const CControl&) = delete;
    CControl& operator=(const CControl&) = delete;

    // Element name + "UI"; hit testing of the caption band compares it.
    virtual std::string_view ClassName() const { return "ControlUI"; }
    virtual CContainer* AsContainer() { return nullptr; }
    virtual const CContainer* AsContainer() const { return nullptr; }

    const std::string& Name() const { return name; }
    void SetName(std::string_view value) { name = std::string(value); }
    const std::u16string& Text() const { return text; }
    virtual void SetText(const std::u16string& value);

    bool IsVisible() const { return visible; }  // this control's own flag
    bool IsVisibleInTree() const;               // own flag and every ancestor's
    virtual void SetVisible(bool value);
    bool IsEnabled() const { return enabled; }
    virtual void SetEnabled(bool value);
    bool IsFloat() const { return floating; }
    bool IsHot() const { return hot; }
    bool IsPushed() const { return pushed; }
    bool IsFocused() const;

    // --- Layout: the size wanted, the limits accepted, the place given ---
    int FixedWidth() const { return fixedWidth; }    // SIZE_TAKE_REST when not set
    int FixedHeight() const { return fixedHeight; }
    void SetFixedWidth(int value);
    void SetFixedHeight(int value);
    // Per axis a pixel size or SIZE_TAKE_REST.
    virtual Size WantedSize(Size available) const;
    const SizeLimits& Limits() const { return limits; }
    const Rect& Padding() const { return padding; }
    // Places the control; containers place their children inside.
    virtual void SetPos(const Rect& rect);
    const Rect& Pos() const { return pos; }

    // --- Tree ---
    CControl* Parent() const { return parent; }
    IControlHost* Host() const { return host; }
    virtual void SetHost(IControlHost* newHost, CControl* newParent);
    // The topmost visible control under `point`: a child (last first), else this control.
    virtual CControl* FindAt(Point point);
    virtual CControl* FindByName(std::string_view wanted);
    // This control, then its descendants in document order.
    virtual void ForEach(const std::function<void(CControl&)>& visit);
    bool IsSelfOrAncestorOf(const CControl* other) const;

    // --- Native parts over the control (editors, the browser; none by default) ---
    // Where an open native editor takes its own presses; empty when none is open.
    virtual Rect NativeEditorRect() const { return {}; }
    // Gives back every native part: the tree is replaced or destroyed.
    virtual void ReleaseNative() {}
    // This control became visible or hidden on screen (its own flag or an ancestor's).
    virtual void OnVisibleInTreeChanged(bool /*visibleInTree*/) {}

    // --- Events (delivered by the window's manager) ---
    // The default handles hot state and repaints; a wheel it passes to the parent.
    virtual void DoEvent(const ControlEvent& event);
    // Reached by the Tab key: a kind of control that takes the keyboard, unless the window
    // took it out of the order (SetTabStop(false): the title bar's buttons).
    virtual bool IsTabStop() const { return false; }
    bool InTabOrder() const { return tabOrder && IsTabStop(); }
    void SetTabStop(bool value) { tabOrder = value; }
    // The pointer's shape over this control.
    virtual CursorShape Cursor() const { return CursorShape::Arrow; }

    // --- Markup ---
    // Applies one attribute; false when this control does not know its name. Problems inside
    // a known value (unknown image items) are appended to `problems`.
    virtual bool SetAttribute(std::string_view attrName, std::string_view value,
                              std::vector<std::string>* problems);

    // --- Painting: background colour, bkimage, status image, text, border ---
    // Paints when the control's rect meets `invalid` (client pixels); never lays out.
    virtual void Paint(IPainter& painter, const Rect& invalid);

    const Argb& BkColor() const { return bkColor; }
    const ImageRef& BkImage() const { return bkImage; }

protected:
    virtual void PaintBkColor(IPainter& painter);
    virtual void PaintBkImage(IPainter& painter);
    virtual void PaintStatusImage(IPainter& /*painter*/) {}
    virtual void PaintText(IPainter& /*painter*/) {}
    virtual void PaintBorder(IPainter& painter);
    // Draws `image` over `area` (default: this control's rect), with `dest` taken relative
    // to the area's top-left and clipped to it; false when unset or not in the package.
    bool DrawImage(IPainter& painter, const ImageRef& image);
    bool DrawImage(IPainter& painter, const ImageRef& image, const Rect& area);

    // Setters call these: a repaint of the control's rect, or a layout then a repaint.
    void Invalidate();
    void NeedUpdate();
    const FontStyle& FontAt(int index) const;  // index -1 or out of range: the default font
    void SendNotify(std::string_view type);

    bool tabOrder = true;
    bool hot = false;
    bool pushed = false;
    bool captured = false;
    Argb bkColor = 0;

private:
    std::string name;
    std::u16string text;
    bool visible = true;
    bool enabled = true;
    bool floating = false;
    int fixedWidth = SIZE_TAKE_REST;
    int fixedHeight = SIZE_TAKE_REST;
    SizeLimits limits;
    Rect padding;
    Rect pos;
    Argb bkColor2 = 0;
    Argb borderColor = 0;
    int borderSize = 0;
    ImageRef bkImage;
    CControl* parent = nullptr;
    IControlHost* host = nullptr;
};

// Opaque RGB of a colour (alpha ignored).
constexpr Argb OpaqueRgb(Argb color) { return COLOR_ALPHA_MASK | (color & COLOR_RGB_MASK); }

}  // namespace tavrin::ui
