// Owner of a window's control tree: fonts, window attributes from the markup, lazy layout,
// hit testing, focus/hot/capture, pointer and key dispatch and the one notification point.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/controls/Control.h"
#include "toolkit/controls/ControlHost.h"
#include "toolkit/controls/ControlHooks.h"
#include "toolkit/controls/Notify.h"
#include "toolkit/core/Painter.h"
#include "toolkit/markup/WindowAttributes.h"

namespace tavrin::ui {

class CZipPackage;

enum class HitZone { Client, Caption, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft,
                     BottomRight };

inline void PrintTo(HitZone zone, std::ostream* os) {
    constexpr const char* NAMES[] = {"Client", "Caption", "Left", "Right", "Top", "Bottom",
                                     "TopLeft", "TopRight", "BottomLeft", "BottomRight"};
    *os << NAMES[static_cast<int>(zone)];
}

class CUiManager final : public IControlHost {
public:
    explicit CUiManager(IControlHooks* hooks = nullptr);
    ~CUiManager();
    CUiManager(const CUiManager&) = delete;
    CUiManager& operator=(const CUiManager&) = delete;

    void SetHooks(IControlHooks* newHooks);
    IControlHooks& Hooks() const override;

    // --- The document ---
    // Takes the tree; focus, hot and capture are cleared.
    void AttachRoot(std::unique_ptr<CControl> root);
    CControl* Root() const { return root.get(); }
    void SetFonts(std::vector<FontStyle> list, int defaultIndex);
    // Font n; -1 or out of range gives the default font.
    const FontStyle& Font(int index) const override;
    // The package images are looked up in (not owned; may be null).
    void SetPackage(const CZipPackage* package);
    const CZipPackage* Package() const { return imagePackage; }
    // Pixel size of a package image; nullopt when missing or not PNG/BMP.
    std::optional<Size> ImageSize(const std::string& file) const override;
    WindowAttributes& Window() { return window; }
    const WindowAttributes& Window() const { return window; }

    // --- Layout and painting ---
    void SetClientSize(Size size);
    Size ClientSize() const { return clientSize; }
    void MarkLayoutDirty() override;
    bool IsLayoutDirty() const { return layoutDirty; }
    // Runs the pending layout, if any: the root gets the whole client area.
    void UpdateLayout();
    void SchedulePaint() override;
    // Lays out when dirty, then paints the tree.
    void Paint(IPainter& painter);

    // --- Finding ---
    CControl* FindControl(Point point) const;  // nullptr without a root
    CControl* FindControl(std::string_view name) const;
    // The named control when it is a T (CEdit, CRichEdit, CTabLayout, ...), else nullptr.
    template <typename T>
    T* FindControlAs(std::string_view name) const {
        return dynamic_cast<T*>(FindControl(name));
    }

    // Where a press at `point` belongs (client coordinates).
    HitZone HitTest(Point point, bool maximised) const;

    // --- Input ---
    void PointerDown(Point point);
    void PointerUp(Point point);
    void PointerMove(Point point);
    void PointerLeave();
    void KeyDown(Key key);
    void SetFocus(CControl* control);
    CControl* Focus() const override { return focus; }
    CControl* Hot() const { return hotControl; }
    CControl* Captured() const { return captureControl; }
    // A control was hidden or disabled: forget it (and its descendants) as hot, focus, capture.
    void ControlHidden(CControl& control) override;

    // --- Notifications ---
    void AddNotifier(INotifyListener* listener);
    void RemoveNotifier(INotifyListener* listener);
    // The one dispatch point of every notification.
    void SendNotify(CControl& sender, std::string_view type, long long wParam, long long lParam) override;

private:
    void MoveFocusByTab();
    void CloseEditors();

    IControlHooks* hooks;
    std::unique_ptr<CControl> root;
    std::vector<FontStyle> fonts;
    int defaultFont = -1;
    FontStyle builtInFont;
    const CZipPackage* imagePackage = nullptr;
    mutable std::map<std::string, std::optional<Size>> imageSizes;  // by normalised name
    WindowAttributes window;
    Size clientSize;
    bool layoutDirty = true;
    CControl* focus = nullptr;
    CControl* hotControl = nullptr;
    CControl* captureControl = nullptr;
    std::vector<INotifyListener*> notifiers;
};

}  // namespace tavrin::ui
