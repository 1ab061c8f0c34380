// What a control asks of the owner of its tree: repaint and layout requests, fonts, images,
// timers, the focus, the notification point and the platform hooks. The window's manager
// implements it; controls never see the manager itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "toolkit/controls/ControlHooks.h"
#include "toolkit/core/Geometry.h"
#include "toolkit/core/Painter.h"

namespace tavrin::ui {

class CControl;

class IControlHost {
public:
    virtual ~IControlHost() = default;

    virtual IControlHooks& Hooks() const = 0;
    // `area` (client pixels) must be painted again.
    virtual void Invalidate(const Rect& area) = 0;
    // A layout, then a paint of the whole window, before the next frame.
    virtual void MarkLayoutDirty() = 0;
    // Font n; -1 or out of range gives the default font.
    virtual const FontStyle& Font(int index) const = 0;
    // Pixel size of a package image; nullopt when missing or not PNG/BMP.
    virtual std::optional<Size> ImageSize(const std::string& file) const = 0;
    // Draws a package image through the window's image cache.
    virtual void DrawImage(IPainter& painter, const ImagePaint& image) = 0;
    // A repeating timer of `control`: its DoEvent gets EventKind::Timer with `timerId` every
    // `milliseconds` until KillTimer, or until the tree goes.
    virtual void SetTimer(CControl& control, int timerId, int milliseconds) = 0;
    virtual void KillTimer(CControl& control, int timerId) = 0;
    virtual CControl* Focus() const = 0;
    // The focus came by the keyboard (Tab) and no press since: the focused control shows a
    // focus mark.
    virtual bool FocusByKeyboard() const = 0;
    virtual void SetFocus(CControl* control) = 0;
    // A control was hidden or disabled: forget it (and its descendants) as hot, focus, capture.
    virtual void ControlHidden(CControl& control) = 0;
    // The one dispatch point of every notification.
    virtual void SendNotify(CControl& sender, std::string_view type) = 0;
};

}  // namespace tavrin::ui
