// The help view: there is no browser engine, so both kinds of browser are a read-only RichEdit
// that shows the program's own pages converted to RTF. A web page cannot be shown: loading one
// fails from the loop, and the window shows its own page, whose links to the web open in the
// user's browser.
#include <windows.h>
#include <richedit.h>
#include <shellapi.h>

#include <deque>
#include <string_view>

#include "base/Utf.h"
#include "toolkit/markup/HtmlToRtf.h"
#include "toolkit/win32/Win32Fonts.h"
#include "toolkit/win32/Win32PartWindow.h"
#include "toolkit/win32/Win32RichText.h"

namespace tavrin::ui::win32 {

using namespace parts;

namespace {

// The faces the own page asks for; the view draws it in the installed faces nearest to them.
constexpr char PAGE_TEXT_FACE[] = "WenQuanYi Micro Hei";
constexpr char PAGE_MONO_FACE[] = "WenQuanYi Micro Hei Mono";
constexpr Argb PAGE_BACKGROUND = 0xFFFFFFFFu;  // where the page sets none

std::string Utf8Face(const std::wstring& face) { return Utf16ToUtf8(std::u16string(face.begin(), face.end())); }

// Only pages on the web over TLS open outside the program.
bool OpensInBrowser(std::u16string_view target) { return target.starts_with(u"https://"); }

class CWin32Browser final : public CPartControl, public IBrowserPart {
public:
    CWin32Browser(std::shared_ptr<PartContext> context, IBrowserOwner& owner, const Rect& area, bool visible);
    ~CWin32Browser() override { Release(); }

    bool Made() const { return control != nullptr; }
    void Place(const Rect& area) override;
    void Show(bool visible) override;
    void Navigate(const std::u16string& url) override;
    void SetHtml(const std::u16string& html) override;

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnLink(const ENLINK& link);
    // Gives the page's links the link effect, so a click on one is reported (EN_LINK).
    void MarkLinks();

    IBrowserOwner& owner;
    std::deque<std::u16string> failed;  // addresses whose failure is on its way to the owner
    std::vector<RtfLink> links; // of the page shown
};

CWin32Browser::CWin32Browser(std::shared_ptr<PartContext> shared, IBrowserOwner& owner, const Rect& area, bool visible)
    : CPartControl(std::move(shared)), owner(owner) {
    if (!LoadRichEdit()) return;
    const DWORD style = ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | (visible ? WS_VISIBLE : 0);
    if (!Create(MSFTEDIT_CLASS, style, 0, ToDeviceRect(area, Scale()))) return;
    PrepareRichEdit(control, PAGE_BACKGROUND);
    SendMessageW(control, EM_SETEVENTMASK, 0, ENM_LINK);
    // Where a link field is not shown as a link, an address written out still is.
    SendMessageW(control, EM_AUTOURLDETECT, TRUE, 0);
}

void CWin32Browser::Place(const Rect& area) {
    if (control == nullptr) return;
    const RECT rect = ToDeviceRect(area, Scale());
    MoveWindow(control, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

void CWin32Browser::Show(bool visible) {
    if (control == nullptr) return;
    if (!visible && GetFocus() == control && context->window != nullptr) SetFocus(context->window);
    ShowWindow(control, visible ? SW_SHOWNA : SW_HIDE);
}

void CWin32Browser::Navigate(const std::u16string& url) {
    if (control == nullptr) return;
    failed.push_back(url);
    PostMessageW(control, PART_REPORT, 0, 0);
}

void CWin32Browser::SetHtml(const std::u16string& html) {
    if (control == nullptr) return;
    HtmlToRtfOptions options;
    options.textFace = Utf8Face(ChineseCapableFace(PAGE_TEXT_FACE));
    options.monoFace = Utf8Face(ChineseCapableFace(PAGE_MONO_FACE));
    // Wine's RichEdit drops link fields with their text; the links are marked after loading.
    options.linkFields = false;
    RtfPage page = HtmlToRtf(html, options);
    links = std::move(page.links);
    SendMessageW(control, EM_SETBKGNDCOLOR, 0,
                 static_cast<LPARAM>(ToColorRef(page.background != 0 ? page.background : PAGE_BACKGROUND)));
    // The RTF is ASCII, read as such; RichEdit knows it from its "{\rtf" start.
    SETTEXTEX how{ST_DEFAULT, CP_ACP};
    SendMessageW(control, EM_SETTEXTEX, reinterpret_cast<WPARAM>(&how), reinterpret_cast<LPARAM>(page.rtf.c_str()));
    MarkLinks();
    POINT top{0, 0};
    SendMessageW(control, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&top));
}

void CWin32Browser::MarkLinks() {
    const std::u16string text = RichEditText(control);
    size_t from = 0;
    for (const RtfLink& link : links) {
        if (link.text.empty()) continue;
        const size_t at = text.find(link.text, from);
        if (at == std::u16string::npos) continue;
        from = at + link.text.size();
        CHARRANGE range{static_cast<LONG>(at), static_cast<LONG>(from)};
        SendMessageW(control, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
        CHARFORMAT2W format{};
        format.cbSize = sizeof(format);
        format.dwMask = CFM_LINK;
        format.dwEffects = CFE_LINK;
        SendMessageW(control, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    }
    CHARRANGE start{0, 0};
    SendMessageW(control, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&start));
}

LRESULT CWin32Browser::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case REFLECTED_BASE + WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->code == EN_LINK) OnLink(*reinterpret_cast<const ENLINK*>(header));
            return 0;
        }
        case PART_REPORT: {
            // After Navigate returned, as a browser reports.
            if (failed.empty()) return 0;
            const std::u16string url = std::move(failed.front());
            failed.pop_front();
            owner.OnLoadFailed(url);
            return 0;
        }
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE || wParam == VK_TAB) {
                if (const std::optional<WindowMessage> handed = HandedBackKey(wParam, true)) HandBack(*handed);
                return 0;
            }
            break;
        case WM_CHAR:
            if (IsHandedBackChar(wParam, true)) return 0;
            break;
        case PART_AFTER_KEY:
            if (GetFocus() == control && context->window != nullptr) SetFocus(context->window);
            return 0;
        default: break;
    }
    return Default(message, wParam, lParam);
}

void CWin32Browser::OnLink(const ENLINK& link) {
    if (link.msg != WM_LBUTTONUP) return;
    const std::u16string shown = RichEditRange(control, link.chrg.cpMin, link.chrg.cpMax);
    // A link of the page goes where its page says; an address the view found in the text is
    // its own target.
    std::u16string target = shown;
    for (const RtfLink& known : links) {
        if (known.text == shown) {
            target = known.target;
            break;
        }
    }
    if (!OpensInBrowser(target)) return;
    const std::wstring wide = ToWide(target);
    ShellExecuteW(context->window, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

std::unique_ptr<IBrowserPart> CreateBrowser(const std::shared_ptr<PartContext>& context, IBrowserOwner& owner,
                                            const Rect& area, bool visible, BrowserKind /*kind*/) {
    if (!context || context->window == nullptr) return nullptr;
    auto browser = std::make_unique<CWin32Browser>(context, owner, area, visible);
    if (!browser->Made()) return nullptr;
    return browser;
}

}  // namespace tavrin::ui::win32
