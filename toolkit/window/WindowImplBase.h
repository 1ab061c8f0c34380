// The window base: settings and hooks a window overrides, the loading of its skin package
// and layout, show states, hit testing, the default keys and the notification map.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/controls/Notify.h"
#include "toolkit/resources/ResourceRegistry.h"
#include "toolkit/window/UiManager.h"
#include "toolkit/window/WindowBackend.h"
#include "toolkit/resources/ZipPackage.h"

namespace tavrin::ui {

// Where the skin comes from (the toolkit's codes).
enum ResourceTypeCode {
    RESOURCE_TYPE_FILE = 1,         // the layout file in the skin folder
    RESOURCE_TYPE_ZIP = 2,          // a zip file in the skin folder
    RESOURCE_TYPE_RESOURCE = 3,     // files among the program's resources (not supported)
    RESOURCE_TYPE_ZIPRESOURCE = 4,  // a zip stored as the program's resource "ZIPRES"
};

// The one message the toolkit shows when a layout cannot be built.
inline constexpr char16_t LAYOUT_FAILURE_TEXT[] = u"加载资源文件失败";
inline constexpr char16_t LAYOUT_FAILURE_CAPTION[] = u"Duilib";
constexpr int LAYOUT_FAILURE_EXIT_CODE = 1;

enum class SkinLoad { Loaded, NoPackage, Failed };

class CWindowImplBase : public INotifyListener, public IMessageTarget {
public:
    // Both must outlive the window.
    CWindowImplBase(IWindowBackend& backend, const CResourceRegistry& resources);
    ~CWindowImplBase() override;
    CWindowImplBase(const CWindowImplBase&) = delete;
    CWindowImplBase& operator=(const CWindowImplBase&) = delete;

    // --- Settings ---
    virtual std::string WindowClassName() const = 0;
    virtual unsigned ClassStyle() const { return CLASS_STYLE_DBLCLKS; }
    virtual std::string SkinFolder() const = 0;
    virtual std::string SkinFile() const = 0;
    virtual ResourceTypeCode ResourceType() const { return RESOURCE_TYPE_FILE; }
    virtual std::string PackageName() const { return {}; }
    virtual int PackageResourceId() const { return 0; }

    // --- Hooks ---
    // Called once the layout is built (never for an empty window).
    virtual void InitWindow() {}
    // Every "click", through the base notification map.
    virtual void OnClick(const Notification& /*message*/) {}
    // After the native window is gone. The base step takes the window off the notification
    // list; an override that deletes the window calls it first.
    virtual void OnFinalMessage();
    // The map notifications go through; an override chains to BaseNotifyMap().
    virtual const CNotifyMap& NotifyMap() const { return baseNotifyMap; }
    const CNotifyMap& BaseNotifyMap() const { return baseNotifyMap; }

    // --- Operations ---
    // Creates the native window (caption style removed, clipping styles added), loads the
    // skin and calls InitWindow. False when the window could not be made or the layout
    // failed (the failure message has then been shown and the exit requested).
    bool Create(const std::u16string& title, unsigned style, unsigned exStyle, const Rect& rect);
    // Centres the window on the work area, kept inside it.
    void CenterWindow();
    void ShowWindow(ShowCommand command);
    // Handles the system command at once, as a sent (not posted) message.
    void SendSysCommand(int command);
    // Posts the close message; the window is destroyed when the loop reaches it.
    void Close();
    void PostQuitMessage(int exitCode);
    // Large (32 px) and small (16 px) icons from the program's icon group; false if missing.
    bool SetIcon(int resourceId);

    ShowState State() const { return state; }
    const Rect& WindowRect() const { return windowRect; }
    CUiManager& Manager() { return manager; }
    const CUiManager& Manager() const { return manager; }
    CControl* FindControl(std::string_view name) const { return manager.FindControl(name); }
    template <typename T>
    T* FindControlAs(std::string_view name) const {
        return manager.FindControlAs<T>(name);
    }
    HitZone HitTest(Point point) const;
    void Paint(IPainter& painter) { manager.Paint(painter); }
    bool HasLayout() const { return manager.Root() != nullptr; }
    const std::vector<std::string>& LayoutDiagnostics() const { return diagnostics; }
    IWindowBackend& Backend() { return backend; }

    // INotifyListener
    void Notify(const Notification& message) override;
    // IMessageTarget: Escape closes the window (also from an edit); Enter does nothing here.
    bool PreTranslate(const WindowMessage& message) override;
    void HandleMessage(const WindowMessage& message) override;

private:
    SkinLoad LoadSkin();
    // Opens `bytes` as the package and reads the layout entry from it.
    std::optional<std::vector<unsigned char>> ReadPackagedLayout(std::span<const unsigned char> bytes);
    std::optional<std::vector<unsigned char>> ReadFileBytes(const std::string& name) const;
    void OnSize(Size size);
    void Destroy();

    IWindowBackend& backend;
    const CResourceRegistry& resources;
    CUiManager manager;
    std::unique_ptr<CZipPackage> package;
    CNotifyMap baseNotifyMap;
    std::vector<std::string> diagnostics;
    ShowState state = ShowState::Hidden;
    Rect windowRect;
    Rect normalRect;  // to return to from maximised
    bool minimizedFromMaximized = false;
};

}  // namespace tavrin::ui
