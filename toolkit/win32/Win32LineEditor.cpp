// The line editor: a borderless EDIT over the Edit being edited, with the system's input
// method, and a drop list of completions under it. The list never takes the keyboard: the
// EDIT keeps it and steers the list (Up, Down, Enter, Escape), and a click on an entry is
// taken without activating the list.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "toolkit/win32/Win32Fonts.h"
#include "toolkit/win32/Win32PartWindow.h"

namespace tavrin::ui::win32 {

using namespace parts;

namespace {

// Entries the drop list shows at once before it scrolls.
constexpr int COMPLETION_VISIBLE_ROWS = 10;
constexpr UINT_PTR LIST_SUBCLASS = 3;

// Case-blind for ASCII letters, as the entries are Chinese lines with Latin options.
char16_t Fold(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool Matches(const std::u16string& entry, const std::u16string& typed, CompletionMode mode) {
    if (typed.size() > entry.size()) return false;
    auto same = [](char16_t a, char16_t b) { return Fold(a) == Fold(b); };
    if (mode == CompletionMode::COMPLETE_ALL) return std::equal(typed.begin(), typed.end(), entry.begin(), same);
    return std::search(entry.begin(), entry.end(), typed.begin(), typed.end(), same) != entry.end();
}

class CWin32LineEditor final : public CPartControl, public ILineEditorPart {
public:
    CWin32LineEditor(std::shared_ptr<PartContext> context, ILineEditorOwner& owner, const LineEditorSettings& settings);
    ~CWin32LineEditor() override;

    bool Made() const { return control != nullptr; }
    void Place(const Rect& area) override;
    void SetText(const std::u16string& text) override;
    void SetCompletions(const std::vector<std::u16string>& entries, CompletionMode mode) override;
    bool ShowsText() const override { return control != nullptr; }

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnControlGone() override { CloseList(); }
    LRESULT OnKeyDown(WPARAM key, LPARAM lParam);
    LRESULT OnColor(HDC dc);
    void OnEdited();
    // The drop list of the entries that match `typed`; closed when none does.
    void OpenList(const std::u16string& typed);
    void CloseList();
    bool ListOpen() const { return list != nullptr && IsWindowVisible(list); }
    void MoveChoice(int step);
    // Takes the entry at `index` as the text (reported as an edit) and closes the list.
    void Choose(int index);
    static LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR self);

    ILineEditorOwner& owner;
    LineEditorSettings settings;
    bool quiet = false;           // a change the toolkit made: not reported back
    bool choosing = false;        // the text becomes an entry of the list
    double fontScale = 0;         // the scale the font was made for
    HWND list = nullptr;          // the drop list, a pop-up owned by the window
    std::vector<std::u16string> shown;  // the entries the list holds, in its order
};

CWin32LineEditor::CWin32LineEditor(std::shared_ptr<PartContext> shared, ILineEditorOwner& owner,
                                   const LineEditorSettings& settings)
    : CPartControl(std::move(shared)), owner(owner), settings(settings) {
    const DWORD style = WS_VISIBLE | ES_AUTOHSCROLL | (settings.readOnly ? ES_READONLY : 0);
    if (!Create(L"EDIT", style, 0, ToDeviceRect(settings.area, Scale()))) return;
    fontScale = Scale();
    TakeFont(CreateSkinFont(settings.font, fontScale));
    brush = CreateSolidBrush(ToColorRef(settings.background != 0 ? settings.background : 0xFFFFFFFFu));
    SendMessageW(control, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    if (settings.maxChars > 0) SendMessageW(control, EM_SETLIMITTEXT, static_cast<WPARAM>(settings.maxChars), 0);
    SetText(settings.text);
    Place(settings.area);
    SendMessageW(control, EM_SETSEL, 0, -1);
    SetFocus(control);
}

CWin32LineEditor::~CWin32LineEditor() {
    CloseList();
    Release();
}

void CWin32LineEditor::Place(const Rect& area) {
    settings.area = area;
    if (control == nullptr) return;
    // Moved to a screen of another density: the font follows.
    if (Scale() != fontScale) {
        fontScale = Scale();
        TakeFont(CreateSkinFont(settings.font, fontScale));
    }
    RECT rect = ToDeviceRect(area, Scale());
    // A single-line EDIT writes at its top: it is made one line high and centred, as the Edit
    // centres its own text.
    TEXTMETRICW metrics{};
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, font);
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    const LONG height = rect.bottom - rect.top;
    const LONG line = std::min(height, std::max(1L, metrics.tmHeight));
    rect.top += (height - line) / 2;
    MoveWindow(control, rect.left, rect.top, rect.right - rect.left, line, TRUE);
}

void CWin32LineEditor::SetText(const std::u16string& text) {
    settings.text = text;
    if (control == nullptr) return;
    quiet = true;
    SetWindowTextW(control, ToWide(text).c_str());
    quiet = false;
}

void CWin32LineEditor::SetCompletions(const std::vector<std::u16string>& entries, CompletionMode mode) {
    settings.completions = entries;
    settings.completionMode = mode;
    // This may come from inside the list's own Enter (the search renews the history): the
    // list then closes, and the next Down or keystroke opens the new one.
    CloseList();
}

LRESULT CWin32LineEditor::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN: return OnKeyDown(wParam, lParam);
        case WM_CHAR:
            if (IsHandedBackChar(wParam, false)) return 0;
            break;
        case WM_MOUSEWHEEL:
            if (ListOpen()) return SendMessageW(list, message, wParam, lParam);
            break;
        case WM_KILLFOCUS: {
            const LRESULT answer = Default(message, wParam, lParam);
            // The owner lets this part go in its answer: nothing after it touches the part.
            if (reinterpret_cast<HWND>(wParam) != list) owner.OnEditorClosed();
            return answer;
        }
        case REFLECTED_BASE + WM_COMMAND:
            if (HIWORD(wParam) == EN_CHANGE && !quiet) OnEdited();
            return 0;
        case REFLECTED_BASE + WM_CTLCOLOREDIT:
        case REFLECTED_BASE + WM_CTLCOLORSTATIC:  // read-only
            return OnColor(reinterpret_cast<HDC>(wParam));
        case PART_AFTER_KEY:
            // The key reached the window; the keyboard follows the toolkit's focus when it left.
            if (GetFocus() == control && !owner.OwnerHasFocus() && context->window != nullptr) {
                SetFocus(context->window);
            }
            return 0;
        default: break;
    }
    return Default(message, wParam, lParam);
}

LRESULT CWin32LineEditor::OnColor(HDC dc) {
    SetTextColor(dc, ToColorRef(settings.textColor));
    SetBkColor(dc, ToColorRef(settings.background != 0 ? settings.background : 0xFFFFFFFFu));
    return reinterpret_cast<LRESULT>(brush);
}

LRESULT CWin32LineEditor::OnKeyDown(WPARAM key, LPARAM lParam) {
    if (ListOpen()) {
        switch (key) {
            case VK_DOWN: MoveChoice(1); return 0;
            case VK_UP: MoveChoice(-1); return 0;
            case VK_ESCAPE: CloseList(); return 0;  // the list only
            case VK_RETURN: {
                // An entry chosen with the keys becomes the text; Enter then goes on to the window.
                const auto index = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
                if (index >= 0) Choose(index);
                CloseList();
                break;
            }
            default: break;
        }
    } else if (key == VK_DOWN && settings.completionMode == CompletionMode::COMPLETE_ALL &&
               !settings.completions.empty()) {
        OpenList(std::u16string());  // Down opens the whole history, whatever the box holds
        return 0;
    }
    if (const std::optional<WindowMessage> handed = HandedBackKey(key, false)) {
        HandBack(*handed);
        return 0;
    }
    return Default(WM_KEYDOWN, key, lParam);
}

void CWin32LineEditor::OnEdited() {
    const std::u16string text = WindowText(control);
    // The entries that match what is typed, as it is typed.
    if (!settings.completions.empty() && !choosing) {
        if (text.empty()) {
            CloseList();
        } else {
            OpenList(text);
        }
    }
    owner.OnEditorTextChanged(text);
}

void CWin32LineEditor::OpenList(const std::u16string& typed) {
    shown.clear();
    for (const std::u16string& entry : settings.completions) {
        if (Matches(entry, typed, settings.completionMode)) shown.push_back(entry);
    }
    if (shown.empty() || control == nullptr || context->window == nullptr) return CloseList();
    if (list == nullptr) {
        list = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TOPMOST, L"LISTBOX", L"",
                               WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 0, 0, 1, 1, context->window,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
        if (list == nullptr) return;
        SetWindowSubclass(list, ListProc, LIST_SUBCLASS, reinterpret_cast<DWORD_PTR>(this));
        SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const std::u16string& entry : shown) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(entry).c_str()));
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    // Under the editor, as wide as the Edit.
    RECT under = ToDeviceRect(settings.area, Scale());
    MapWindowPoints(context->window, nullptr, reinterpret_cast<POINT*>(&under), 2);
    const auto row = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    const int rows = std::min(static_cast<int>(shown.size()), COMPLETION_VISIBLE_ROWS);
    const int height = rows * std::max(1, row) + 2 * GetSystemMetrics(SM_CYBORDER);
    SetWindowPos(list, HWND_TOPMOST, under.left, under.bottom, under.right - under.left, height,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(list, nullptr, TRUE);
}

void CWin32LineEditor::CloseList() {
    if (list == nullptr) return;
    RemoveWindowSubclass(list, ListProc, LIST_SUBCLASS);
    DestroyWindow(list);
    list = nullptr;
    shown.clear();
}

void CWin32LineEditor::MoveChoice(int step) {
    const int count = static_cast<int>(shown.size());
    if (count == 0) return;
    const auto current = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
    // From no choice, Down takes the first entry and Up the last.
    int next = current < 0 ? (step > 0 ? 0 : count - 1) : current + step;
    next = std::clamp(next, 0, count - 1);
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(next), 0);
}

void CWin32LineEditor::Choose(int index) {
    if (index < 0 || static_cast<size_t>(index) >= shown.size() || control == nullptr) return;
    const std::u16string entry = shown[static_cast<size_t>(index)];
    CloseList();
    // Reported as an edit (EN_CHANGE); the list it came from does not open again for it.
    choosing = true;
    SetWindowTextW(control, ToWide(entry).c_str());
    choosing = false;
    const auto end = static_cast<WPARAM>(entry.size());
    SendMessageW(control, EM_SETSEL, end, static_cast<LPARAM>(end));
}

LRESULT CALLBACK CWin32LineEditor::ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                             DWORD_PTR data) {
    auto* part = reinterpret_cast<CWin32LineEditor*>(data);
    switch (message) {
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            // Taken here: the list's own press would take the keyboard from the editor.
            const auto hit = static_cast<DWORD>(SendMessageW(window, LB_ITEMFROMPOINT, 0, lParam));
            if (HIWORD(hit) == 0) part->Choose(static_cast<int>(LOWORD(hit)));
            return 0;
        }
        case WM_MOUSEMOVE: {
            const auto hit = static_cast<DWORD>(SendMessageW(window, LB_ITEMFROMPOINT, 0, lParam));
            if (HIWORD(hit) == 0) SendMessageW(window, LB_SETCURSEL, LOWORD(hit), 0);
            return 0;
        }
        default: break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

std::unique_ptr<ILineEditorPart> OpenLineEditor(const std::shared_ptr<PartContext>& context, ILineEditorOwner& owner,
                                                const LineEditorSettings& settings) {
    if (!context || context->window == nullptr) return nullptr;
    auto editor = std::make_unique<CWin32LineEditor>(context, owner, settings);
    if (!editor->Made()) return nullptr;
    return editor;
}

}  // namespace tavrin::ui::win32
