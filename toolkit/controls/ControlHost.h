// What a control asks of the owner of its tree: repaint and layout requests, fonts, image
// sizes, the focus, the notification point and the platform hooks. The window's manager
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
    virtual void SchedulePaint() = 0;
    virtual void MarkLayoutDirty() = 0;
    // Font n; -1 or out of range gives the default font.
    virtual const FontStyle& Font(int index) const = 0;
    // Pixel size of a package image; nullopt when missing or not PNG/BMP.
    virtual std::optional<Size> ImageSize(const std::string& file) const = 0;
    virtual CControl* Focus() const = 0;
    // A control was hidden or disabled: forget it (and its descendants) as hot, focus, capture.
    virtual void ControlHidden(CControl& control) = 0;
    // The one dispatch point of every notification.
    virtual void SendNotify(CControl& sender, std::string_view type, long long wParam, long long lParam) = 0;
};

}  // namespace tavrin::ui
