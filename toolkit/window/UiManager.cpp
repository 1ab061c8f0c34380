#include "toolkit/window/UiManager.h"

#include <algorithm>

#include "toolkit/resources/ImageHeader.h"
#include "toolkit/resources/ZipPackage.h"

namespace tavrin::ui {
namespace {

// Classes whose controls keep a press inside the caption band (compared ignoring ASCII case,
// exact class only: a class derived from them does not count).
constexpr std::string_view CAPTION_EXEMPT_CLASSES[] = {"ButtonUI", "OptionUI", "TextUI"};

// Where a control's state is reset without any click (far outside every control).
constexpr Point POINT_NOWHERE{-COORD_LIMIT, -COORD_LIMIT};

// Layout passes run at most per UpdateLayout.
constexpr int LAYOUT_PASSES_MAX = 3;

}  // namespace

CUiManager::CUiManager(IControlHooks* hooks) : hooks(hooks) {}

CUiManager::~CUiManager() {
    focus = hotControl = captureControl = nullptr;
    CloseEditors();
    root.reset();
}

void CUiManager::CloseEditors() {
    // A native editor must not outlive the edit it belongs to.
    if (!root) return;
    root->ForEach([](CControl& c) { c.CloseNativeEditor(); });
}

void CUiManager::SetHooks(IControlHooks* newHooks) { hooks = newHooks; }

IControlHooks& CUiManager::Hooks() const {
    static IControlHooks NO_HOOKS;
    return hooks != nullptr ? *hooks : NO_HOOKS;
}

void CUiManager::AttachRoot(std::unique_ptr<CControl> newRoot) {
    focus = hotControl = captureControl = nullptr;
    CloseEditors();
    root = std::move(newRoot);
    if (root) root->SetHost(this, nullptr);
    MarkLayoutDirty();
}

void CUiManager::SetFonts(std::vector<FontStyle> list, int defaultIndex) {
    fonts = std::move(list);
    defaultFont = defaultIndex;
    MarkLayoutDirty();
}

const FontStyle& CUiManager::Font(int index) const {
    if (index >= 0 && static_cast<std::size_t>(index) < fonts.size()) return fonts[index];
    if (defaultFont >= 0 && static_cast<std::size_t>(defaultFont) < fonts.size()) {
        return fonts[defaultFont];
    }
    return builtInFont;
}

void CUiManager::SetPackage(const CZipPackage* package) {
    imagePackage = package;
    imageSizes.clear();
}

std::optional<Size> CUiManager::ImageSize(const std::string& file) const {
    if (imagePackage == nullptr) return std::nullopt;
    std::string key = CZipPackage::NormaliseName(file);
    auto it = imageSizes.find(key);
    if (it != imageSizes.end()) return it->second;
    std::optional<Size> size;
    if (auto header = imagePackage->ReadPrefix(file, IMAGE_HEADER_BYTES)) {
        size = ReadImageSize(*header);
    }
    imageSizes.emplace(key, size);
    return size;
}

void CUiManager::SetClientSize(Size size) {
    size.cx = std::clamp(size.cx, 0, COORD_LIMIT);
    size.cy = std::clamp(size.cy, 0, COORD_LIMIT);
    if (size == clientSize) return;
    clientSize = size;
    MarkLayoutDirty();
}

void CUiManager::MarkLayoutDirty() {
    layoutDirty = true;
    SchedulePaint();
}

void CUiManager::UpdateLayout() {
    // A layout can itself change what it depends on (a scroll bar appears and narrows the
    // inner rect); a few passes settle that, and the count is bounded so nothing can loop.
    for (int pass = 0; pass < LAYOUT_PASSES_MAX && layoutDirty; ++pass) {
        layoutDirty = false;
        if (root) root->SetPos(Rect{0, 0, clientSize.cx, clientSize.cy});
    }
    layoutDirty = false;
}

void CUiManager::SchedulePaint() { Hooks().SchedulePaint(); }

void CUiManager::Paint(IPainter& painter) {
    UpdateLayout();
    if (root && root->IsVisible()) root->Paint(painter);
}

CControl* CUiManager::FindControl(Point point) const {
    return root ? root->FindAt(point) : nullptr;
}

CControl* CUiManager::FindControl(std::string_view name) const {
    return root ? root->FindByName(name) : nullptr;
}

HitZone CUiManager::HitTest(Point p, bool maximised) const {
    const int width = clientSize.cx;
    const int height = clientSize.cy;
    // 1. The resize borders; right and bottom compare strictly.
    if (!maximised) {
        const Rect& box = window.sizeBox;
        bool left = p.x < box.left;
        bool right = p.x > width - box.right;
        if (p.y < box.top) return left ? HitZone::TopLeft : right ? HitZone::TopRight : HitZone::Top;
        if (p.y > height - box.bottom) {
            return left ? HitZone::BottomLeft : right ? HitZone::BottomRight : HitZone::Bottom;
        }
        if (left) return HitZone::Left;
        if (right) return HitZone::Right;
    }
    // 2. The caption band drags the window, except over a button, option or text control.
    const Rect& cap = window.caption;
    if (p.x >= cap.left && p.x < width - cap.right && p.y >= cap.top && p.y < cap.bottom) {
        CControl* control = FindControl(p);
        if (control == nullptr) return HitZone::Client;
        // An edit being edited has the native editor over it, which takes its own presses.
        if (control->NativeEditorRect().Contains(p)) return HitZone::Client;
        for (std::string_view exempt : CAPTION_EXEMPT_CLASSES) {
            if (EqualsIgnoreAsciiCase(control->ClassName(), exempt)) return HitZone::Client;
        }
        return HitZone::Caption;
    }
    // 3. The controls.
    return HitZone::Client;
}

void CUiManager::PointerDown(Point point) {
    CControl* control = FindControl(point);
    if (control == nullptr) return;
    if (control->IsEnabled()) SetFocus(control);
    captureControl = control;
    control->DoEvent(ControlEvent{EventKind::PointerDown, point, Key::Other});
}

void CUiManager::PointerUp(Point point) {
    CControl* control = captureControl;
    captureControl = nullptr;
    if (control != nullptr) control->DoEvent(ControlEvent{EventKind::PointerUp, point, Key::Other});
}

void CUiManager::PointerMove(Point point) {
    CControl* under = FindControl(point);
    if (under != hotControl) {
        CControl* old = hotControl;
        hotControl = under;
        if (old != nullptr) old->DoEvent(ControlEvent{EventKind::PointerLeave, point, Key::Other});
        if (under != nullptr) under->DoEvent(ControlEvent{EventKind::PointerEnter, point, Key::Other});
    }
    CControl* target = captureControl != nullptr ? captureControl : under;
    if (target != nullptr) target->DoEvent(ControlEvent{EventKind::PointerMove, point, Key::Other});
}

void CUiManager::PointerLeave() {
    CControl* old = hotControl;
    hotControl = nullptr;
    if (old != nullptr) old->DoEvent(ControlEvent{EventKind::PointerLeave, POINT_NOWHERE, Key::Other});
}

void CUiManager::KeyDown(Key key) {
    if (key == Key::Tab) {
        MoveFocusByTab();
        return;
    }
    if (focus != nullptr) focus->DoEvent(ControlEvent{EventKind::KeyDown, Point{}, key});
}

void CUiManager::SetFocus(CControl* control) {
    if (control == focus) return;
    CControl* old = focus;
    focus = nullptr;
    if (old != nullptr) old->DoEvent(ControlEvent{EventKind::KillFocus, Point{}, Key::Other});
    focus = control;
    if (control != nullptr) control->DoEvent(ControlEvent{EventKind::SetFocus, Point{}, Key::Other});
}

void CUiManager::MoveFocusByTab() {
    if (!root) return;
    std::vector<CControl*> stops;
    root->ForEach([&stops](CControl& c) {
        if (c.IsTabStop() && c.IsEnabled() && c.IsVisibleInTree()) stops.push_back(&c);
    });
    if (stops.empty()) return;
    auto it = std::find(stops.begin(), stops.end(), focus);
    SetFocus(it == stops.end() || it + 1 == stops.end() ? stops.front() : *(it + 1));
}

void CUiManager::ControlHidden(CControl& control) {
    if (control.IsSelfOrAncestorOf(captureControl)) {
        CControl* captured = captureControl;
        captureControl = nullptr;
        captured->DoEvent(ControlEvent{EventKind::PointerUp, POINT_NOWHERE, Key::Other});
    }
    if (control.IsSelfOrAncestorOf(hotControl)) PointerLeave();
    if (control.IsSelfOrAncestorOf(focus)) SetFocus(nullptr);
}

void CUiManager::AddNotifier(INotifyListener* listener) {
    if (listener != nullptr && std::find(notifiers.begin(), notifiers.end(), listener) == notifiers.end()) {
        notifiers.push_back(listener);
    }
}

void CUiManager::RemoveNotifier(INotifyListener* listener) {
    notifiers.erase(std::remove(notifiers.begin(), notifiers.end(), listener), notifiers.end());
}

void CUiManager::SendNotify(CControl& sender, std::string_view type, long long wParam,
                            long long lParam) {
    Notification message{&sender, std::string(type), wParam, lParam, sender.VirtualWindow()};
    // A listener may take itself (or another) off the list while it is being told.
    std::vector<INotifyListener*> listeners = notifiers;
    for (INotifyListener* listener : listeners) {
        if (std::find(notifiers.begin(), notifiers.end(), listener) != notifiers.end()) {
            listener->Notify(message);
        }
    }
}

}  // namespace tavrin::ui
