#include "toolkit/window/WindowImplBase.h"

#include <filesystem>
#include <fstream>

#include "toolkit/resources/ImageHeader.h"
#include "toolkit/controls/WebBrowser.h"
#include "toolkit/markup/MarkupBuilder.h"

namespace tavrin::ui {
CWindowImplBase::CWindowImplBase(IWindowBackend& backend, const CResourceRegistry& resources)
    : backend(backend), resources(resources), manager(&backend) {
    manager.SetImageDecoder(&backend.ImageDecoder());
    baseNotifyMap.Add("click", "", [this](const Notification& message) { OnClick(message); });
    baseNotifyMap.Add(NOTIFY_LOAD_FAILED, "",
                      [this](const Notification& message) { OnLoadFailed(message); });
}

CWindowImplBase::~CWindowImplBase() { manager.RemoveNotifier(this); }

bool CWindowImplBase::Create(const WindowParams& params) {
    NativeWindowParams native;
    native.className = WindowClassName();
    native.title = params.title;
    native.frameless = params.frameless;
    native.resizable = params.resizable;
    native.visible = params.visible;
    native.rect = params.rect;
    if (!backend.CreateNativeWindow(native, this)) return false;
    nativeWindow = true;
    title = params.title;
    windowRect = normalRect = params.rect;
    state = params.visible ? ShowState::Normal : ShowState::Hidden;
    manager.SetClientSize(Size{windowRect.Width(), windowRect.Height()});
    manager.AddNotifier(this);

    switch (LoadSkin()) {
        case SkinLoad::NoPackage:
            return true;  // an empty window: no layout, no InitWindow, no message
        case SkinLoad::Failed:
            backend.ShowMessageBox(LAYOUT_FAILURE_TEXT, title, MessageIcon::Error);
            backend.ExitProcess(LAYOUT_FAILURE_EXIT_CODE);
            return false;
        case SkinLoad::Loaded:
            break;
    }
    const WindowAttributes& attrs = manager.Window();
    if (attrs.size.cx > 0 && attrs.size.cy > 0) {
        windowRect.right = windowRect.left + attrs.size.cx;
        windowRect.bottom = windowRect.top + attrs.size.cy;
        normalRect = windowRect;
        backend.MoveWindow(windowRect);
    }
    backend.SetMinimumSize(attrs.minInfo);
    OnSize(Size{windowRect.Width(), windowRect.Height()});
    InitWindow();
    return true;
}

std::optional<std::vector<unsigned char>> CWindowImplBase::ReadFileBytes(
    const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<unsigned char> bytes;
    char chunk[4096];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
        if (bytes.size() > PACKAGE_ENTRY_MAX_BYTES) return std::nullopt;
    }
    return bytes;
}

std::optional<std::vector<unsigned char>> CWindowImplBase::ReadPackagedLayout(
    std::span<const unsigned char> bytes, const std::string& layoutEntry) {
    // Bytes that are not a zip leave the layout unreadable.
    package = CZipPackage::Open(bytes);
    if (!package) return std::nullopt;
    return package->ReadLayout(layoutEntry);
}

SkinLoad CWindowImplBase::LoadSkin() {
    const SkinSource skin = Skin();
    std::optional<std::vector<unsigned char>> layout;
    switch (skin.kind) {
        case SkinSource::Kind::EmbeddedPackage: {
            std::span<const unsigned char> bytes = resources.Find(RESOURCE_TYPE_SKIN, skin.resourceId);
            if (bytes.empty()) return SkinLoad::NoPackage;
            layout = ReadPackagedLayout(bytes, skin.layoutEntry);
            break;
        }
        case SkinSource::Kind::PackageFile: {
            std::optional<std::vector<unsigned char>> bytes = ReadFileBytes(skin.file);
            if (!bytes || bytes->empty()) return SkinLoad::NoPackage;
            layout = ReadPackagedLayout(*bytes, skin.layoutEntry);
            break;
        }
        case SkinSource::Kind::LayoutFile:
            layout = ReadFileBytes(skin.file);
            if (layout && (layout->empty() || layout->size() > PACKAGE_LAYOUT_MAX_BYTES)) {
                layout.reset();
            }
            break;
    }
    if (!layout) return SkinLoad::Failed;
    LayoutBuild build = BuildLayout(*layout);
    if (!build.Ok()) return SkinLoad::Failed;
    LayoutDocument& doc = build.document;
    diagnostics = std::move(doc.diagnostics);
    skinDefaults = std::move(doc.defaults);
    manager.SetPackage(package.get());
    manager.SetFonts(std::move(doc.fonts), doc.defaultFont);
    manager.Window() = doc.window;
    manager.AttachRoot(std::move(doc.root));
    return SkinLoad::Loaded;
}

void CWindowImplBase::ApplySkinDefaults(CControl& control, std::string_view elementName) {
    const auto it = skinDefaults.find(std::string(elementName));
    if (it != skinDefaults.end()) ApplyAttributeList(control, elementName, it->second, diagnostics);
}

void CWindowImplBase::CenterWindow() {
    Rect area = backend.WorkArea();
    int width = windowRect.Width();
    int height = windowRect.Height();
    int left = area.left + (area.Width() - width) / 2;
    int top = area.top + (area.Height() - height) / 2;
    left = std::max(area.left, std::min(left, area.right - width));
    top = std::max(area.top, std::min(top, area.bottom - height));
    windowRect = Rect{left, top, left + width, top + height};
    if (state != ShowState::Maximized) normalRect = windowRect;
    backend.MoveWindow(windowRect);
}

void CWindowImplBase::SetState(ShowState newState) {
    if (newState == state) return;
    state = newState;
    OnShowStateChanged(state);
}

void CWindowImplBase::ShowWindow(ShowCommand command) {
    const ShowState before = state;
    ApplyShowCommand(command);
    if (state != before) OnShowStateChanged(state);
}

void CWindowImplBase::ApplyShowCommand(ShowCommand command) {
    // The new state is recorded before the backend is asked: a platform reports the moves and
    // sizes it makes at once, and they must not be taken for the normal rectangle's.
    switch (command) {
        case ShowCommand::Show:
            if (state == ShowState::Hidden) state = ShowState::Normal;
            backend.SetShowState(state);
            return;
        case ShowCommand::Maximize:
            if (state != ShowState::Maximized && state != ShowState::Minimized) normalRect = windowRect;
            state = ShowState::Maximized;
            windowRect = backend.WorkArea();
            backend.SetShowState(state);
            backend.MoveWindow(windowRect);
            OnSize(Size{windowRect.Width(), windowRect.Height()});
            return;
        case ShowCommand::Restore:
            // A minimised window returns to the state it was minimised from.
            if (state == ShowState::Minimized && minimizedFromMaximized) {
                state = ShowState::Maximized;
                backend.SetShowState(state);
                return;
            }
            state = ShowState::Normal;
            windowRect = normalRect;
            backend.SetShowState(state);
            backend.MoveWindow(windowRect);
            OnSize(Size{windowRect.Width(), windowRect.Height()});
            return;
        case ShowCommand::Minimize:
            if (state == ShowState::Minimized) return;
            if (state == ShowState::Normal) normalRect = windowRect;
            minimizedFromMaximized = state == ShowState::Maximized;
            state = ShowState::Minimized;
            backend.SetShowState(state);
            return;
    }
}

void CWindowImplBase::OnDesktopState(ShowState newState) {
    // The desktop has already done it (a restore from the task bar, a window manager's
    // maximise): only the base's own record follows, the sizes come as Resize and Move.
    if (newState == state) return;
    if (newState == ShowState::Maximized && state == ShowState::Normal) normalRect = windowRect;
    if (newState == ShowState::Minimized) minimizedFromMaximized = state == ShowState::Maximized;
    SetState(newState);
}

void CWindowImplBase::Close() { backend.PostWindowMessage(WindowMessage::Of(MessageKind::Close)); }

void CWindowImplBase::PostQuitMessage(int exitCode) { backend.Quit(exitCode); }

bool CWindowImplBase::SetIcon(int resourceId) {
    std::vector<IconImage> images = ReadIconDirectory(resources.Find(RESOURCE_TYPE_ICON, resourceId));
    if (images.empty()) return false;
    backend.SetIcons(images);
    return true;
}

HitZone CWindowImplBase::HitTest(Point point) const {
    return manager.HitTest(point, state == ShowState::Maximized);
}

CursorShape CWindowImplBase::CursorAt(Point point) const {
    switch (HitTest(point)) {
        case HitZone::Client:
            return manager.CursorAt(point);
        case HitZone::Caption:
            return CursorShape::Arrow;
        case HitZone::Left:
        case HitZone::Right:
            return CursorShape::SizeHorizontal;
        case HitZone::Top:
        case HitZone::Bottom:
            return CursorShape::SizeVertical;
        case HitZone::TopLeft:
        case HitZone::BottomRight:
            return CursorShape::SizeDiagonalDown;
        case HitZone::TopRight:
        case HitZone::BottomLeft:
            return CursorShape::SizeDiagonalUp;
    }
    return CursorShape::Arrow;
}

void CWindowImplBase::OnFinalMessage() { manager.RemoveNotifier(this); }

void CWindowImplBase::Notify(const Notification& message) { NotifyMap().Dispatch(message); }

bool CWindowImplBase::PreTranslate(const WindowMessage& message) {
    if (message.kind == MessageKind::KeyDown && message.key == Key::Escape) {
        Close();
        return true;
    }
    return false;
}

void CWindowImplBase::OnSize(Size size) {
    // Never smaller than mininfo.
    const WindowAttributes& attrs = manager.Window();
    size.cx = std::max(size.cx, attrs.minInfo.cx);
    size.cy = std::max(size.cy, attrs.minInfo.cy);
    windowRect.right = windowRect.left + size.cx;
    windowRect.bottom = windowRect.top + size.cy;
    manager.SetClientSize(size);
    if (attrs.roundCorner.cx != 0 || attrs.roundCorner.cy != 0) {
        backend.SetWindowRegion(size, attrs.roundCorner);
    }
}

void CWindowImplBase::Destroy() {
    // Editors and the browser live inside the native window: give them back while it exists.
    manager.ReleaseNative();
    backend.DestroyNativeWindow();
    nativeWindow = false;
    // May delete this window: nothing may touch a member afterwards.
    OnFinalMessage();
}

void CWindowImplBase::OnPointerDown(const WindowMessage& message) {
    // Only the primary button presses, moves and resizes; the others have no use here (a
    // native editor answers its own context menu).
    if (message.button != PointerButton::Left) return;
    HitZone zone = HitTest(message.point);
    if (message.kind == MessageKind::PointerDoubleClick) {
        // A double click on the caption band maximises or restores; on the edges it does nothing.
        if (zone == HitZone::Caption) {
            ShowWindow(state == ShowState::Maximized ? ShowCommand::Restore : ShowCommand::Maximize);
        } else if (zone == HitZone::Client) {
            manager.PointerDown(message.point, true);
        }
        return;
    }
    if (zone == HitZone::Caption) {
        backend.BeginMove();
    } else if (zone != HitZone::Client) {
        backend.BeginResize(zone);
    } else {
        manager.PointerDown(message.point);
    }
}

void CWindowImplBase::HandleMessage(const WindowMessage& message) {
    switch (message.kind) {
        case MessageKind::Close:
            Destroy();
            return;
        case MessageKind::PointerDown:
        case MessageKind::PointerDoubleClick:
            OnPointerDown(message);
            return;
        case MessageKind::PointerUp:
            if (message.button == PointerButton::Left) manager.PointerUp(message.point);
            return;
        case MessageKind::PointerMove:
            manager.PointerMove(message.point);
            backend.SetCursor(CursorAt(message.point));
            return;
        case MessageKind::PointerLeave:
            manager.PointerLeave();
            return;
        case MessageKind::Wheel:
            manager.Wheel(message.point, message.wheelDelta);
            return;
        case MessageKind::KeyDown:
            manager.KeyDown(message.key, message.modifiers);
            return;
        case MessageKind::KeyUp:
            manager.KeyUp(message.key, message.modifiers);
            return;
        case MessageKind::TextInput:
            manager.TextInput(message.text);
            return;
        case MessageKind::Deactivate:
        case MessageKind::CaptureLost:
            manager.CancelCapture();
            return;
        case MessageKind::Resize:
            if (state != ShowState::Minimized) OnSize(message.size);
            return;
        case MessageKind::Move:
            windowRect = windowRect.Offset(message.point.x - windowRect.left, message.point.y - windowRect.top);
            if (state == ShowState::Normal) normalRect = windowRect;
            return;
        case MessageKind::StateChange:
            OnDesktopState(message.state);
            return;
        case MessageKind::Timer:
            manager.TimerTick(message.timerId);
            return;
        case MessageKind::Quit:
            return;  // the loop handles it
    }
}

}  // namespace tavrin::ui
