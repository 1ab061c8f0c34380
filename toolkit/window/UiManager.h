// Owner of a window's control tree: fonts, window attributes from the markup, the decoded
// images, lazy layout, invalidated rectangles, hit testing, focus/hot/capture, pointer and key
// dispatch, control timers and the one notification point.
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
#include "toolkit/resources/ImageCache.h"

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
    // Without hooks (a tree in a test, no window) every platform request goes nowhere.
    explicit CUiManager(IControlHooks* hooks = nullptr);
    ~CUiManager();
    CUiManager(const CUiManager&) = delete;
    CUiManager& operator=(const CUiManager&) = delete;

    void SetHooks(IControlHooks* newHooks);
    IControlHooks& Hooks() const override;

    // --- The document ---
    // Takes the tree; the old one gives back its native parts and timers; focus, hot and
    // capture are cleared.
    void AttachRoot(std::unique_ptr<CControl> root);
    CControl* Root() const { return root.get(); }
    // Every control gives back its native parts (editors, the browser); timers stop.
    void ReleaseNative();
    void SetFonts(std::vector<FontStyle> list, int defaultIndex);
    // Font n; -1 or out of range gives the default font.
    const FontStyle& Font(int index) const override;
    // The package images are looked up in and the decoder that reads them (neither owned;
    // either may be null, then no image is drawn).
    void SetPackage(const CZipPackage* package);
    void SetImageDecoder(const IImageDecoder* decoder);
    const CZipPackage* Package() const { return imagePackage; }
    CImageCache& Images() { return images; }
    // Pixel size of a package image; nullopt when missing or not PNG/BMP.
    std::optional<Size> ImageSize(const std::string& file) const override;
    void DrawImage(IPainter& painter, const ImagePaint& image) override;
    WindowAttributes& Window() { return window; }
    const WindowAttributes& Window() const { return window; }

    // --- Layout and painting ---
    void SetClientSize(Size size);
    Size ClientSize() const { return clientSize; }
    // Asks the hooks for a layout (once until it runs) and a repaint of the whole window.
    void MarkLayoutDirty() override;
    bool IsLayoutDirty() const { return layoutDirty; }
    // Runs the pending layout, if any: the root gets the whole client area. Called before
    // painting, never from inside a paint.
    void UpdateLayout();
    void Invalidate(const Rect& area) override;
    // Paints the controls that meet `area` (client pixels) as they were last laid out; never
    // lays out (a pending layout stays pending).
    void Paint(IPainter& painter, const Rect& area);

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
    // The pointer's shape over `point` of the client area (the controls' part of it).
    CursorShape CursorAt(Point point) const;

    // --- Input ---
    // A press of the primary button; `doubleClick` for the second press of a double click.
    void PointerDown(Point point, bool doubleClick = false);
    void PointerUp(Point point);
    void PointerMove(Point point);
    void PointerLeave();
    // To the control under the pointer; a control without use for it passes it up.
    void Wheel(Point point, int delta);
    // Tab moves the focus (Shift+Tab backwards); other keys go to the focused control.
    void KeyDown(Key key, unsigned modifiers = MODIFIER_NONE);
    void KeyUp(Key key, unsigned modifiers = MODIFIER_NONE);
    void TextInput(const std::u16string& text);
    // The capture ended without a release (window deactivated, capture taken by another
    // window): the captured control is told, nothing clicks, nothing stays hot.
    void CancelCapture();
    // A tick of the hooks' timer `timerId` (one that SetTimer started).
    void TimerTick(int timerId);
    void SetFocus(CControl* control) override;
    CControl* Focus() const override { return focus; }
    bool FocusByKeyboard() const override { return focusByKeyboard; }
    CControl* Hot() const { return hotControl; }
    CControl* Captured() const { return captureControl; }
    // A control was hidden or disabled: forget it (and its descendants) as hot, focus, capture.
    void ControlHidden(CControl& control) override;

    // --- Timers of controls ---
    void SetTimer(CControl& control, int timerId, int milliseconds) override;
    void KillTimer(CControl& control, int timerId) override;

    // --- Notifications ---
    void AddNotifier(INotifyListener* listener);
    void RemoveNotifier(INotifyListener* listener);
    // The one dispatch point of every notification.
    void SendNotify(CControl& sender, std::string_view type) override;

private:
    struct ControlTimer {
        CControl* control;
        int id;  // the control's own id
    };

    void MoveFocusByTab(bool backwards);
    void StopAllTimers();
    Rect ClientRect() const { return Rect{0, 0, clientSize.cx, clientSize.cy}; }

    IControlHooks* hooks;
    std::unique_ptr<CControl> root;
    std::vector<FontStyle> fonts;
    int defaultFont = -1;
    FontStyle builtInFont;
    const CZipPackage* imagePackage = nullptr;
    CImageCache images;
    WindowAttributes window;
    Size clientSize;
    bool layoutDirty = true;
    bool layoutRequested = false;  // asked of the hooks and not run yet
    CControl* focus = nullptr;
    bool focusByKeyboard = false;
    CControl* hotControl = nullptr;
    CControl* captureControl = nullptr;
    std::map<int, ControlTimer> timers;  // by the id the hooks know
    int nextTimerId = 1;
    std::vector<INotifyListener*> notifiers;
};

}  // namespace tavrin::ui
