// The window base: settings and hooks a window overrides, the loading of its skin package
// and layout, show states, hit testing, cursors, the default keys and the notification map.
// It is the IWindowTarget its backend calls as events arrive.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/controls/Notify.h"
#include "toolkit/resources/ResourceRegistry.h"
#include "toolkit/window/UiManager.h"
#include "toolkit/resources/ZipPackage.h"
#include "toolkit/window/WindowBackend.h"

namespace tavrin::ui {

// Where a window's skin comes from: a package among the program's resources, a package file,
// or a lone layout file (its images then cannot be found).
struct SkinSource {
    enum class Kind { EmbeddedPackage, PackageFile, LayoutFile };
    Kind kind = Kind::EmbeddedPackage;
    int resourceId = 0;          // EmbeddedPackage: the resource (RESOURCE_TYPE_SKIN, resourceId)
    std::filesystem::path file;  // PackageFile: the zip; LayoutFile: the layout
    std::string layoutEntry;     // the layout's entry in a package (matched ignoring ASCII case)

    static SkinSource Embedded(int resourceId, std::string layoutEntry) {
        return SkinSource{Kind::EmbeddedPackage, resourceId, {}, std::move(layoutEntry)};
    }
    static SkinSource Package(std::filesystem::path zip, std::string layoutEntry) {
        return SkinSource{Kind::PackageFile, 0, std::move(zip), std::move(layoutEntry)};
    }
    static SkinSource Layout(std::filesystem::path layout) {
        return SkinSource{Kind::LayoutFile, 0, std::move(layout), {}};
    }
};

// How a window is created.
struct WindowParams {
    std::u16string title;
    Rect rect;               // on the screen, logical pixels; a layout's size replaces its size
    bool frameless = true;   // no title bar or border of the desktop's: the skin draws its own
    bool resizable = true;   // the layout's sizebox borders resize it
    bool visible = true;     // shown as soon as its skin is in place
};

// The one message the toolkit shows when a layout cannot be built, in a box captioned with the
// window's title.
inline constexpr char16_t LAYOUT_FAILURE_TEXT[] = u"加载资源文件失败";
constexpr int LAYOUT_FAILURE_EXIT_CODE = 1;

enum class SkinLoad { Loaded, NoPackage, Failed };

class CWindowImplBase : public INotifyListener, public IWindowTarget {
public:
    // Both must outlive the window.
    CWindowImplBase(IWindowBackend& backend, const CResourceRegistry& resources);
    ~CWindowImplBase() override;
    CWindowImplBase(const CWindowImplBase&) = delete;
    CWindowImplBase& operator=(const CWindowImplBase&) = delete;

    // --- Settings ---
    // The program's name for the desktop (window class, application id).
    virtual std::string WindowClassName() const = 0;
    virtual SkinSource Skin() const = 0;

    // --- Hooks ---
    // Called once the layout is built (never for an empty window).
    virtual void InitWindow() {}
    // Every "click", through the base notification map.
    virtual void OnClick(const Notification& /*message*/) {}
    // After the native window is gone. The base step takes the window off the notification
    // list; an override that deletes the window calls it first.
    virtual void OnFinalMessage();
    // The show state changed, by the program (ShowWindow) or by the desktop
    // (a double click on the caption band, a restore from the task bar); State() is the new one.
    virtual void OnShowStateChanged(ShowState /*state*/) {}
    // A WebBrowser could not load its page: the "loadfailed" notification, through the base
    // notification map (sender: the CWebBrowser; CWebBrowser::FailedUrl says which page).
    virtual void OnLoadFailed(const Notification& /*message*/) {}
    // The map notifications go through; an override chains to BaseNotifyMap().
    virtual const CNotifyMap& NotifyMap() const { return baseNotifyMap; }
    const CNotifyMap& BaseNotifyMap() const { return baseNotifyMap; }

    // --- Operations ---
    // Creates the native window, loads the skin and calls InitWindow. False when the window
    // could not be made or the layout failed (the failure message has then been shown and the
    // exit requested).
    bool Create(const WindowParams& params);
    // Centres the window on the work area, kept inside it.
    void CenterWindow();
    void ShowWindow(ShowCommand command);
    // Posts the close message; the window is destroyed when the loop reaches it.
    void Close();
    // Destroys the native window at once, then runs the final-message step (which may delete
    // this window: touch nothing of it afterwards).
    void Destroy();
    // Ends the backend's loop with `exitCode` after the events already waiting.
    void PostQuitMessage(int exitCode);
    // Every image of the program's icon group; false when it is missing or holds none.
    bool SetIcon(int resourceId);

    ShowState State() const { return state; }
    const Rect& WindowRect() const { return windowRect; }
    // The rectangle a maximised or minimised window returns to; the window's own while normal.
    const Rect& NormalRect() const { return state == ShowState::Normal ? windowRect : normalRect; }
    CUiManager& Manager() { return manager; }
    const CUiManager& Manager() const { return manager; }
    CControl* FindControl(std::string_view name) const { return manager.FindControl(name); }
    template <typename T>
    T* FindControlAs(std::string_view name) const {
        return manager.FindControlAs<T>(name);
    }
    HitZone HitTest(Point point) const;
    // The pointer's shape at `point`: resize arrows over the sizebox zones, else the control's.
    CursorShape CursorAt(Point point) const;
    // The whole client area as last laid out.
    void Paint(IPainter& painter) {
        Paint(painter, Rect{0, 0, manager.ClientSize().cx, manager.ClientSize().cy});
    }
    bool HasLayout() const { return manager.Root() != nullptr; }
    // From a successful CreateNativeWindow until Destroy.
    bool HasNativeWindow() const { return nativeWindow; }
    const std::vector<std::string>& LayoutDiagnostics() const { return diagnostics; }
    // Gives a control made in code the skin's <Default> list of elementName (e.g. the
    // "VScrollBar" look of a container's bars); nothing when the skin has none.
    void ApplySkinDefaults(CControl& control, std::string_view elementName);
    IWindowBackend& Backend() { return backend; }

    // INotifyListener
    void Notify(const Notification& message) override;
    // IWindowTarget: Escape closes the window (also from an edit); Enter does nothing here.
    bool PreTranslate(const WindowMessage& message) override;
    void HandleMessage(const WindowMessage& message) override;
    void UpdateLayout() override { manager.UpdateLayout(); }
    void Paint(IPainter& painter, const Rect& area) override { manager.Paint(painter, area); }

private:
    SkinLoad LoadSkin();
    // Opens `bytes` as the package and reads the layout entry from it.
    std::optional<std::vector<unsigned char>> ReadPackagedLayout(std::span<const unsigned char> bytes,
                                                                 const std::string& layoutEntry);
    static std::optional<std::vector<unsigned char>> ReadFileBytes(const std::filesystem::path& file);
    void OnSize(Size size);
    void OnPointerDown(const WindowMessage& message);
    void ApplyShowCommand(ShowCommand command);
    void OnDesktopState(ShowState newState);
    void SetState(ShowState newState);

    IWindowBackend& backend;
    const CResourceRegistry& resources;
    CUiManager manager;
    std::unique_ptr<CZipPackage> package;
    CNotifyMap baseNotifyMap;
    std::vector<std::string> diagnostics;
    std::map<std::string, std::string> skinDefaults;
    bool nativeWindow = false;
    ShowState state = ShowState::Hidden;
    Rect windowRect;
    Rect normalRect;  // to return to from maximised
    std::u16string title;
    bool minimizedFromMaximized = false;
};

}  // namespace tavrin::ui
