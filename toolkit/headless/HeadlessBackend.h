// A window backend without a screen: it queues posted messages and records everything the
// window and its controls ask of the platform, for tests.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "toolkit/window/WindowBackend.h"

namespace tavrin::ui {

class CHeadlessBackend : public IWindowBackend {
public:
    struct MessageBoxCall {
        std::u16string text;
        std::u16string caption;
        MessageIcon icon;
    };
    struct EditorCall {
        std::string what;   // "open", "close", "place", "text"
        CControl* owner;
        Rect area;
        std::u16string text;
    };
    struct BrowserCall {
        std::string what;   // "create", "place", "navigate"
        CWebBrowser* owner;
        Rect area;
        std::u16string url;
    };

    // --- What tests set ---
    bool failApartment = false;
    bool failCreate = false;
    Rect workArea{0, 0, 1920, 1040};

    // --- What tests read ---
    int apartmentInits = 0;
    int apartmentShutdowns = 0;
    bool created = false;
    bool destroyed = false;
    NativeWindowParams createParams;
    Rect windowRect;
    std::vector<ShowState> showStates;
    Size minimumSize;
    std::vector<std::pair<Size, Size>> regions;
    std::vector<IconImage> icons;  // large, small per SetIcons call
    int moves = 0;
    std::vector<HitZone> resizes;
    std::vector<MessageBoxCall> messageBoxes;
    std::vector<int> exitRequests;
    std::vector<EditorCall> editorCalls;
    std::vector<BrowserCall> browserCalls;
    int paintRequests = 0;
    std::deque<WindowMessage> queue;

    // Queue helpers.
    void PostPointerClick(Point point);
    void PostKey(Key key);

    // IWindowBackend
    bool InitializeApartment() override;
    void ShutdownApartment() override;
    bool CreateNativeWindow(const NativeWindowParams& params, IMessageTarget* target) override;
    void DestroyNativeWindow() override;
    IMessageTarget* Target() const override { return messageTarget; }
    void MoveWindow(const Rect& rect) override { windowRect = rect; }
    Rect WorkArea() const override { return workArea; }
    void SetShowState(ShowState state) override { showStates.push_back(state); }
    void SetMinimumSize(Size size) override { minimumSize = size; }
    void SetWindowRegion(Size size, Size corner) override { regions.emplace_back(size, corner); }
    void SetIcons(const IconImage& large, const IconImage& small) override;
    void BeginMove() override { ++moves; }
    void BeginResize(HitZone zone) override { resizes.push_back(zone); }
    void PostWindowMessage(const WindowMessage& message) override { queue.push_back(message); }
    std::optional<WindowMessage> NextMessage() override;
    void ShowMessageBox(const std::u16string& text, const std::u16string& caption,
                        MessageIcon icon) override;
    void ExitProcess(int exitCode) override { exitRequests.push_back(exitCode); }

    // IControlHooks
    void SchedulePaint() override { ++paintRequests; }
    void OpenLineEditor(CEdit& owner, const Rect& area, const std::u16string& text, bool readOnly,
                        int maxChars) override;
    void CloseLineEditor(CEdit& owner) override;
    void PlaceTextEditor(CRichEdit& owner, const Rect& area) override;
    void SetEditorText(CControl& owner, const std::u16string& text) override;
    void CreateBrowser(CWebBrowser& owner, const Rect& area) override;
    void PlaceBrowser(CWebBrowser& owner, const Rect& area) override;
    void NavigateBrowser(CWebBrowser& owner, const std::u16string& url) override;

private:
    IMessageTarget* messageTarget = nullptr;
};

}  // namespace tavrin::ui
