#include "toolkit/window/UiManager.h"

#include <algorithm>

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

// The hooks of a manager without a window: every request goes nowhere, no native part exists.
class CNoHooks final : public IControlHooks {
public:
    void InvalidateRect(const Rect&) override {}
    void ScheduleLayout() override {}
    void StartTimer(int, int) override {}
    void StopTimer(int) override {}
    std::unique_ptr<ILineEditorPart> OpenLineEditor(ILineEditorOwner&, const LineEditorSettings&) override {
        return nullptr;
    }
    std::unique_ptr<ITextEditorPart> CreateTextEditor(ITextEditorOwner&, const TextEditorSettings&) override {
        return nullptr;
    }
    std::unique_ptr<IBrowserPart> CreateBrowser(IBrowserOwner&, const Rect&, bool, BrowserKind) override {
        return nullptr;
    }
};

CUiManager::CUiManager(IControlHooks* hooks) : hooks(hooks) {}

CUiManager::~CUiManager() {
    focus = hotControl = captureControl = nullptr;
    ReleaseNative();
    root.reset();
}

void CUiManager::ReleaseNative() {
    // A native part must not outlive the control it belongs to.
    StopAllTimers();
    if (root) root->ForEach([](CControl& c) { c.ReleaseNative(); });
}

void CUiManager::SetHooks(IControlHooks* newHooks) { hooks = newHooks; }

IControlHooks& CUiManager::Hooks() const {
    static CNoHooks NO_HOOKS;
    return hooks != nullptr ? *hooks : NO_HOOKS;
}

void CUiManager::AttachRoot(std::unique_ptr<CControl> newRoot) {
    focus = hotControl = captureControl = nullptr;
    ReleaseNative();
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
    images.SetPackage(package);
}

void CUiManager::SetImageDecoder(const IImageDecoder* decoder) { images.SetDecoder(decoder); }

std::optional<Size> CUiManager::ImageSize(const std::string& file) const {
    return images.ImageSize(file);
}

void CUiManager::DrawImage(IPainter& painter, const ImagePaint& image) { images.Draw(painter, image); }

void CUiManager::SetClientSize(Size size) {
    size.cx = std::clamp(size.cx, 0, COORD_LIMIT);
    size.cy = std::clamp(size.cy, 0, COORD_LIMIT);
    if (size == clientSize) return;
    clientSize = size;
    MarkLayoutDirty();
}

void CUiManager::MarkLayoutDirty() {
    layoutDirty = true;
    if (!layoutRequested) {
        layoutRequested = true;
        Hooks().ScheduleLayout();
    }
    Hooks().InvalidateRect(ClientRect());
}

void CUiManager::UpdateLayout() {
    layoutRequested = false;
    // A layout can itself change what it depends on (a scroll bar appears and narrows the
    // inner rect); a few passes settle that, and the count is bounded so nothing can loop.
    for (int pass = 0; pass < LAYOUT_PASSES_MAX && layoutDirty; ++pass) {
        layoutDirty = false;
        if (root) root->SetPos(ClientRect());
    }
    layoutDirty = false;
    // What the passes asked for is done.
    layoutRequested = false;
}

void CUiManager::Invalidate(const Rect& area) {
    Rect visible = area.Intersect(ClientRect());
    if (!visible.IsEmpty()) Hooks().InvalidateRect(visible);
}

void CUiManager::Paint(IPainter& painter, const Rect& area) {
    Rect invalid = area.Intersect(ClientRect());
    if (root && root->IsVisible() && !invalid.IsEmpty()) root->Paint(painter, invalid);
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

CursorShape CUiManager::CursorAt(Point point) const {
    CControl* control = captureControl != nullptr ? captureControl : FindControl(point);
    return control != nullptr && control->IsEnabled() ? control->Cursor() : CursorShape::Arrow;
}

void CUiManager::PointerDown(Point point, bool doubleClick) {
    CControl* control = FindControl(point);
    if (control == nullptr) return;
    if (focusByKeyboard && focus != nullptr) Invalidate(focus->Pos());
    focusByKeyboard = false;
    if (control->IsEnabled()) SetFocus(control);
    captureControl = control;
    ControlEvent event = ControlEvent::Of(doubleClick ? EventKind::DoubleClick : EventKind::PointerDown, point);
    control->DoEvent(event);
}

void CUiManager::PointerUp(Point point) {
    CControl* control = captureControl;
    captureControl = nullptr;
    if (control != nullptr) control->DoEvent(ControlEvent::Of(EventKind::PointerUp, point));
}

void CUiManager::PointerMove(Point point) {
    CControl* under = FindControl(point);
    if (under != hotControl) {
        CControl* old = hotControl;
        hotControl = under;
        if (old != nullptr) old->DoEvent(ControlEvent::Of(EventKind::PointerLeave, point));
        if (under != nullptr) under->DoEvent(ControlEvent::Of(EventKind::PointerEnter, point));
    }
    CControl* target = captureControl != nullptr ? captureControl : under;
    if (target != nullptr) target->DoEvent(ControlEvent::Of(EventKind::PointerMove, point));
}

void CUiManager::PointerLeave() {
    CControl* old = hotControl;
    hotControl = nullptr;
    if (old != nullptr) old->DoEvent(ControlEvent::Of(EventKind::PointerLeave, POINT_NOWHERE));
}

void CUiManager::Wheel(Point point, int delta) {
    CControl* control = FindControl(point);
    if (control == nullptr) return;
    ControlEvent event = ControlEvent::Of(EventKind::Wheel, point);
    event.wheelDelta = delta;
    control->DoEvent(event);
}

void CUiManager::KeyDown(Key key, unsigned modifiers) {
    if (key == Key::Tab) {
        MoveFocusByTab((modifiers & MODIFIER_SHIFT) != 0);
        return;
    }
    ControlEvent event = ControlEvent::Of(EventKind::KeyDown);
    event.key = key;
    event.modifiers = modifiers;
    if (focus != nullptr) focus->DoEvent(event);
}

void CUiManager::KeyUp(Key key, unsigned modifiers) {
    ControlEvent event = ControlEvent::Of(EventKind::KeyUp);
    event.key = key;
    event.modifiers = modifiers;
    if (focus != nullptr) focus->DoEvent(event);
}

void CUiManager::TextInput(const std::u16string& text) {
    ControlEvent event = ControlEvent::Of(EventKind::Text);
    event.text = text;
    if (focus != nullptr && !text.empty()) focus->DoEvent(event);
}

void CUiManager::CancelCapture() {
    CControl* captured = captureControl;
    captureControl = nullptr;
    if (captured != nullptr) captured->DoEvent(ControlEvent::Of(EventKind::CaptureLost, POINT_NOWHERE));
    PointerLeave();
}

void CUiManager::SetTimer(CControl& control, int timerId, int milliseconds) {
    KillTimer(control, timerId);
    const int id = nextTimerId++;
    timers.emplace(id, ControlTimer{&control, timerId});
    Hooks().StartTimer(id, std::max(1, milliseconds));
}

void CUiManager::KillTimer(CControl& control, int timerId) {
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        if (it->second.control == &control && it->second.id == timerId) {
            Hooks().StopTimer(it->first);
            timers.erase(it);
            return;
        }
    }
}

void CUiManager::StopAllTimers() {
    for (const auto& [id, timer] : timers) Hooks().StopTimer(id);
    timers.clear();
}

void CUiManager::TimerTick(int timerId) {
    // A tick already on its way when the timer was stopped finds nothing.
    auto it = timers.find(timerId);
    if (it == timers.end()) return;
    ControlEvent event = ControlEvent::Of(EventKind::Timer);
    event.timerId = it->second.id;
    it->second.control->DoEvent(event);
}

void CUiManager::SetFocus(CControl* control) {
    if (control == focus) return;
    CControl* old = focus;
    focus = nullptr;
    if (old != nullptr) old->DoEvent(ControlEvent::Of(EventKind::KillFocus));
    focus = control;
    if (control != nullptr) control->DoEvent(ControlEvent::Of(EventKind::SetFocus));
}

void CUiManager::MoveFocusByTab(bool backwards) {
    if (!root) return;
    std::vector<CControl*> stops;
    root->ForEach([&stops](CControl& c) {
        if (c.InTabOrder() && c.IsEnabled() && c.IsVisibleInTree()) stops.push_back(&c);
    });
    if (stops.empty()) return;
    if (backwards) std::reverse(stops.begin(), stops.end());
    auto it = std::find(stops.begin(), stops.end(), focus);
    focusByKeyboard = true;
    if (focus != nullptr) Invalidate(focus->Pos());  // its mark shows now
    SetFocus(it == stops.end() || it + 1 == stops.end() ? stops.front() : *(it + 1));
}

void CUiManager::ControlHidden(CControl& control) {
    if (control.IsSelfOrAncestorOf(captureControl)) {
        CControl* captured = captureControl;
        captureControl = nullptr;
        captured->DoEvent(ControlEvent::Of(EventKind::CaptureLost, POINT_NOWHERE));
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

void CUiManager::SendNotify(CControl& sender, std::string_view type) {
    Notification message{&sender, std::string(type)};
    // A listener may take itself (or another) off the list while it is being told.
    std::vector<INotifyListener*> listeners = notifiers;
    for (INotifyListener* listener : listeners) {
        if (std::find(notifiers.begin(), notifiers.end(), listener) != notifiers.end()) {
            listener->Notify(message);
        }
    }
}

}  // namespace tavrin::ui
