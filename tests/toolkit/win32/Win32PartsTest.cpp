// The native parts of a Win32 window, run on a real (hidden) window: text in and out, what
// they report to their owners, the keys they hand back, colour runs, the extent they report
// and the help view's pages.
#include <windows.h>
#include <richedit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/Utf.h"
#include "toolkit/win32/Win32Fonts.h"
#include "toolkit/win32/Win32Parts.h"
#include "toolkit/win32/Win32RichText.h"

namespace tavrin::ui::win32 {
namespace {

// The window side of the parts' contract: child notifications reflected to the child.
LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
            // A control's notification carries the control's handle in lParam. Menu and
            // accelerator commands carry zero there, so they have no child to go to and take the
            // default handling.
            if (lParam != 0) {
                const auto child = reinterpret_cast<HWND>(lParam);
                // A zero answer counts as not handled and falls through to DefWindowProcW. For the
                // colour messages a non-zero answer is the brush to paint with, so it must be
                // returned as it is.
                if (LRESULT answer = SendMessageW(child, REFLECTED_BASE + message, wParam, lParam)) return answer;
            }
            break;
        case WM_NOTIFY:
            // WM_NOTIFY names its sender inside the header, not in lParam itself, so the child to
            // reflect to is hwndFrom.
            if (const auto* header = reinterpret_cast<const NMHDR*>(lParam); header != nullptr) {
                if (LRESULT answer = SendMessageW(header->hwndFrom, REFLECTED_BASE + message, wParam, lParam))
                    return answer;
            }
            break;
        default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Gives a test its own hidden parent window and a PartContext that records instead of acting: what
// the parts post to the window collects in `posted`. Parts made in a test body are locals, so they
// are gone before TearDown destroys the parent.
class Win32PartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW kind{};
        kind.lpfnWndProc = TestWindowProc;
        kind.hInstance = GetModuleHandleW(nullptr);
        kind.lpszClassName = L"TavrinPartsTest";
        // From the second test in one process on, this fails because the class is still
        // registered. The result is ignored on purpose: the window below is then made from the
        // first registration.
        RegisterClassW(&kind);
        window = CreateWindowExW(0, L"TavrinPartsTest", L"", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 600, 400, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        // Wine makes no window without an X display to put it on (Windows always makes one).
        if (window == nullptr) GTEST_SKIP() << "no window could be made: under Wine, run with DISPLAY (Xvfb)";
        context = std::make_shared<PartContext>();
        context->window = window;
        // With the scale fixed at 1.0 the tests can compare pixel numbers read from a control,
        // such as a scroll position of 100, with the numbers they passed in.
        context->scale = [] { return 1.0; };
        context->post = [this](const WindowMessage& message) { posted.push_back(message); };
        // The focus starts on the parent, so a control found with the focus later got it from the
        // part under test.
        SetFocus(window);
    }
    void TearDown() override {
        // TearDown also runs after the skip in SetUp, when there is no window.
        if (window != nullptr) DestroyWindow(window);
        // Messages still queued are run here so that they do not reach the next test, which shares
        // this thread's queue.
        Pump();
    }
    // Runs what the parts posted themselves.
    static void Pump() {
        MSG message;
        // The null window takes messages for all windows of the thread, and PeekMessageW returns
        // at once when the queue is empty, so this ends where a GetMessageW loop would block.
        // Messages posted while it runs are handled too.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // Finds the first direct child of the class, or null. The tests keep at most one control of a
    // class alive at a time, so the class name is enough to identify it.
    HWND Child(const wchar_t* className) const { return FindWindowExW(window, nullptr, className, nullptr); }
    // Sends the key straight to the control's window procedure. The queue and TranslateMessage are
    // bypassed, so no WM_CHAR follows: a key pressed this way enters no letter, which is what Type
    // is for. The 1 is the repeat count.
    static void Press(HWND control, WPARAM key) {
        SendMessageW(control, WM_KEYDOWN, key, 1);
        SendMessageW(control, WM_KEYUP, key, 1);
    }
    static void Type(HWND control, wchar_t c) { SendMessageW(control, WM_CHAR, c, 1); }

    HWND window = nullptr;
    std::shared_ptr<PartContext> context;
    std::vector<WindowMessage> posted;
};

// Records what a line editor reports. OnEditorClosed can also destroy the editor that is calling
// it, to prove that the part survives this.
struct LineOwner final : ILineEditorOwner {
    void OnEditorTextChanged(const std::u16string& value) override { changes.push_back(value); }
    // As the Edit does, the part may go in the answer.
    void OnEditorClosed() override {
        ++closed;
        // Destroys the part while its own call to this method is still running, so the part may
        // not touch its members after the call returns.
        if (holder != nullptr) holder->reset();
    }
    bool OwnerHasFocus() const override { return true; }
    std::vector<std::u16string> changes;
    int closed = 0;
    // Borrowed pointer to the test's own editor variable; while it is null, closing is just
    // counted.
    std::unique_ptr<ILineEditorPart>* holder = nullptr;
};

// Records what a text editor reports. Changes and scrolls are kept as lists, while `content` holds
// just the latest extent, so a test must pump the loop before reading it.
struct TextOwner final : ITextEditorOwner {
    void OnEditorTextChanged(const std::u16string& value) override { changes.push_back(value); }
    void SetContentSize(Size size) override { content = size; }
    void OnEditorScrolled(Point at) override { scrolled.push_back(at); }
    void OnEditorFocused() override { ++focused; }
    bool OwnerHasFocus() const override { return true; }
    std::vector<std::u16string> changes;
    Size content;
    std::vector<Point> scrolled;
    int focused = 0;
};

// Keeps failed and finished loads apart, with their addresses, so a test can check both the
// outcome and that it was reported once.
struct PageOwner final : IBrowserOwner {
    void OnLoadFailed(const std::u16string& url) override { failed.push_back(url); }
    void OnLoadFinished(const std::u16string& url) override { finished.push_back(url); }
    std::vector<std::u16string> failed, finished;
};

// Settings for a one-line editor 390 wide and 24 high, in black on opaque white. Completions are
// left at their defaults; a test that needs them adds them.
LineEditorSettings LineSettings(const std::u16string& text) {
    LineEditorSettings settings;
    settings.area = Rect{10, 10, 400, 34};
    settings.text = text;
    settings.font = FontStyle{"Arial", 12, false, false, false};
    settings.textColor = 0xFF000000u;
    settings.background = 0xFFFFFFFFu;
    settings.maxChars = 255;
    return settings;
}

// The drop list of completions, when one is showing.
HWND VisibleList() {
    HWND found = nullptr;
    // The list is looked for among the thread's top-level windows, since it is not a child of the
    // test window and Child would not find it.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND candidate, LPARAM out) -> BOOL {
            wchar_t name[16] = {};
            GetClassNameW(candidate, name, 16);
            // The comparison is case-sensitive, hence the two spellings. A class name too long for
            // the buffer is cut to 15 characters and cannot match either.
            if (std::wstring(name) != L"ListBox" && std::wstring(name) != L"LISTBOX") return TRUE;
            // A list that exists but is hidden counts as no list, so the tests can check that it
            // was closed without caring whether it was destroyed.
            if (!IsWindowVisible(candidate)) return TRUE;
            *reinterpret_cast<HWND*>(out) = candidate;
            // FALSE ends the enumeration at the first match; without a match `found` stays null.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Reads at most 511 units. Copying wchar_t to char16_t unit by unit is exact because wchar_t is 16
// bits wide on Windows.
std::u16string Text(HWND control) {
    wchar_t buffer[512] = {};
    const int length = GetWindowTextW(control, buffer, 512);
    return std::u16string(buffer, buffer + length);
}

// Windows has Microsoft YaHei and SimSun; Wine on this machine the WenQuanYi faces it finds
// through fontconfig (fonts-wqy-microhei).
TEST(Win32Fonts, ASkinFaceWithoutChineseGivesWayToAChineseOne) {
    // Needs no window, so it is a plain TEST and runs even where the fixture would skip.
    struct Row {
        const char* skinFace;
        std::vector<std::wstring> expected;  // any of them, as installed
        const char* note;
    } rows[] = {
        {"Arial", {L"Microsoft YaHei", L"\x5FAE\x8F6F\x96C5\x9ED1", L"SimSun", L"WenQuanYi Micro Hei"},
         "a Latin face"},
        {"No Such Face Mono", {L"WenQuanYi Micro Hei Mono", L"NSimSun", L"SimSun"}, "a missing monospace face"},
        {"WenQuanYi Micro Hei Mono", {L"WenQuanYi Micro Hei Mono", L"NSimSun", L"SimSun"},
         "the result's face, where installed, stays"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        const std::wstring face = ChineseCapableFace(row.skinFace);
        // Which face is picked depends on the fonts installed, so a row passes if the result is
        // one of its list; the order in the list does not matter.
        EXPECT_NE(std::find(row.expected.begin(), row.expected.end(), face), row.expected.end())
            << Utf16ToUtf8(std::u16string(face.begin(), face.end()));
    }
}

TEST_F(Win32PartsTest, LineEditorOpensFocusedWithAllItsTextSelected) {
    LineOwner owner;
    auto editor = OpenLineEditor(context, owner, LineSettings(u"张三 男 1992年12月3日19点"));
    ASSERT_NE(editor, nullptr);
    HWND edit = Child(L"Edit");
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(editor->ShowsText());
    EXPECT_EQ(Text(edit), u"张三 男 1992年12月3日19点");
    EXPECT_EQ(GetFocus(), edit);
    DWORD start = 0, end = 0;
    // The editor was given no selection by the test, so a range from 0 to the text's length shows
    // that opening it selected everything.
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    // Counted by hand: 张三 and a space make 3, 男 and a space 5, 1992年 10, 12月 13, 3日 15 and 19点 18.
    EXPECT_EQ(end, 18u) << "18 UTF-16 units";
    editor->SetText(u"李四");
    EXPECT_EQ(Text(edit), u"李四");
    EXPECT_TRUE(owner.changes.empty()) << "the toolkit's own change is not reported back";
}

TEST_F(Win32PartsTest, LineEditorReportsWhatIsTypedAndClosesWithTheFocus) {
    LineOwner owner;
    auto editor = OpenLineEditor(context, owner, LineSettings(u"old"));
    HWND edit = Child(L"Edit");
    ASSERT_NE(edit, nullptr);
    Type(edit, L'a');  // replaces the selection
    Type(edit, L'b');
    // A report carries the whole text, not the typed letter: 'a' over the selected "old" leaves
    // "a", and 'b' then makes it "ab".
    EXPECT_EQ(owner.changes, (std::vector<std::u16string>{u"a", u"ab"}));
    EXPECT_EQ(owner.closed, 0);
    // From here on OnEditorClosed resets `editor`, so the focus loss below destroys the part from
    // within.
    owner.holder = &editor;
    // SetFocus delivers WM_KILLFOCUS before it returns, so the close is seen without pumping.
    SetFocus(window);
    EXPECT_EQ(owner.closed, 1);
    EXPECT_EQ(editor, nullptr) << "let go inside its own focus loss";
    // The control's window outlives the part object for a moment: it cannot be destroyed in the
    // middle of its own focus message, so that step waits for the loop.
    Pump();
    EXPECT_EQ(Child(L"Edit"), nullptr) << "destroyed from the loop";
}

// Runs one table of keys through both editors. A key that is handed back must appear as exactly
// one KeyDown in `posted`; a key the editor uses itself must leave `posted` empty.
TEST_F(Win32PartsTest, EditorsHandBackTheKeysTheyDoNotEditWith) {
    struct Row {
        WPARAM key;
        bool shift;
        bool handedBack;  // by the line editor
        bool handedBackMultiLine;
        Key expected;
        const char* note;
    } rows[] = {
        {VK_ESCAPE, false, true, true, Key::Escape, "Escape"},
        {VK_TAB, false, true, true, Key::Tab, "Tab"},
        {VK_TAB, true, true, true, Key::Tab, "Shift+Tab"},
        {VK_RETURN, false, true, false, Key::Return, "Enter: a new line in a multi-line editor"},
        {'A', false, false, false, Key::Other, "a letter is edited"},
        {VK_LEFT, false, false, false, Key::Other, "a caret key is edited"},
    };
    LineOwner lineOwner;
    TextOwner textOwner;
    TextEditorSettings textSettings;
    // Below the line editor, which ends at 34, so that both controls can live in the same parent.
    textSettings.area = Rect{10, 50, 400, 300};
    auto line = OpenLineEditor(context, lineOwner, LineSettings(u"x"));
    auto text = CreateTextEditor(context, textOwner, textSettings);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(text, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        // A sent message does not move the keyboard state, so Shift is set by hand; 0x80 is the
        // bit that marks a key as down. The other keys keep the state just read.
        keys[VK_SHIFT] = row.shift ? 0x80 : 0;
        SetKeyboardState(keys);
        for (HWND control : {Child(L"Edit"), Child(MSFTEDIT_CLASS)}) {
            const bool multiLine = control == Child(MSFTEDIT_CLASS);
            posted.clear();
            Press(control, row.key);
            const bool expected = multiLine ? row.handedBackMultiLine : row.handedBack;
            // Fatal on purpose: posted[0] below exists only if the count is right.
            ASSERT_EQ(posted.size(), expected ? 1u : 0u) << (multiLine ? "text editor" : "line editor");
            if (!expected) continue;
            EXPECT_EQ(posted[0].kind, MessageKind::KeyDown);
            EXPECT_EQ(posted[0].key, row.expected);
            EXPECT_EQ((posted[0].modifiers & MODIFIER_SHIFT) != 0, row.shift);
        }
    }
    // The keyboard state belongs to the thread and outlives this test, so Shift has to be up for
    // the tests that follow.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
}

TEST_F(Win32PartsTest, LineEditorCompletionsAsTheQtEditorOffersThem) {
    LineOwner owner;
    LineEditorSettings settings = LineSettings(u"");
    settings.completions = {u"张三 男 1992年", u"李四 女", u"王五 男"};
    settings.completionMode = CompletionMode::COMPLETE_ALL;
    auto editor = OpenLineEditor(context, owner, settings);
    HWND edit = Child(L"Edit");
    ASSERT_NE(edit, nullptr);
    // Opening an editor that has completions does not show them by itself.
    EXPECT_EQ(VisibleList(), nullptr);
    Press(edit, VK_DOWN);  // the whole history
    HWND list = VisibleList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 3);
    // The first Down only opened the list, with nothing chosen. These two move to the first entry
    // and then to the second, 李四 女.
    Press(edit, VK_DOWN);
    Press(edit, VK_DOWN);
    posted.clear();
    Press(edit, VK_RETURN);  // takes 李四 女, and Enter goes on to the window
    EXPECT_EQ(Text(edit), u"李四 女");
    // Taking an entry counts as the user's edit, so it is reported, and once, unlike a SetText by
    // the toolkit.
    EXPECT_EQ(owner.changes, (std::vector<std::u16string>{u"李四 女"}));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].key, Key::Return);
    EXPECT_EQ(VisibleList(), nullptr);

    // In this mode Down opens the list again although the editor now holds text.
    Press(edit, VK_DOWN);
    ASSERT_NE(VisibleList(), nullptr);
    posted.clear();
    Press(edit, VK_ESCAPE);
    EXPECT_EQ(VisibleList(), nullptr) << "Escape closes the list";
    EXPECT_TRUE(posted.empty()) << "and only the list";

    editor->SetCompletions({u"四川成都", u"四川绵阳", u"辽宁朝阳"}, CompletionMode::COMPLETE_CONTAINS);
    // Emptied first, so that the typed character is the whole text to match.
    editor->SetText(u"");
    Type(edit, L'\x9633');  // 阳
    list = VisibleList();
    ASSERT_NE(list, nullptr);
    // 阳 stands at the end of 四川绵阳 and 辽宁朝阳 and is missing from 四川成都, so two of the three entries
    // remain. It begins neither of them, so a match on beginnings would find none.
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 2) << "the entries containing it";
    Press(edit, VK_UP);  // from no choice, the last
    Press(edit, VK_RETURN);
    EXPECT_EQ(Text(edit), u"辽宁朝阳");
}

// Settings for a read-only text editor 290 wide and 150 high with both scroll bars. The extent
// tests compare against that 290; a test that types must clear readOnly first.
TextEditorSettings TextSettings(const std::u16string& text) {
    TextEditorSettings settings;
    settings.area = Rect{10, 50, 300, 200};
    settings.text = text;
    settings.font = FontStyle{"WenQuanYi Micro Hei Mono", 13, false, false, false};
    settings.textColor = 0xFF000000u;
    settings.background = 0xFFFEFEFEu;
    settings.readOnly = true;
    settings.horizontalBar = settings.verticalBar = true;
    return settings;
}

// Reads the colour of the one unit at `at` by selecting it, so the control's selection is changed
// afterwards. The result is a COLORREF, with red in the low byte, and is therefore compared with
// RGB() and not with the toolkit's 0xAARRGGBB values.
COLORREF ColorAt(HWND richEdit, LONG at) {
    CHARRANGE range{at, at + 1};
    SendMessageW(richEdit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    CHARFORMAT2W format{};
    format.cbSize = sizeof(format);
    SendMessageW(richEdit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    return format.crTextColor;
}

TEST_F(Win32PartsTest, TextEditorHoldsItsTextAndColoursRuns) {
    TextOwner owner;
    TextEditorSettings settings = TextSettings(u"公历：1992年\n乾造　壬　辛");
    // Start 3 and length 4 cover units 3 to 6, the digits 1992 after 公历 and the colon.
    settings.colors = {TextColorRun{3, 4, 0xFFC00000u}};
    auto editor = CreateTextEditor(context, owner, settings);
    ASSERT_NE(editor, nullptr);
    HWND rich = Child(MSFTEDIT_CLASS);
    ASSERT_NE(rich, nullptr);
    EXPECT_EQ(RichEditText(rich), u"公历：1992年\n乾造　壬　辛");
    EXPECT_EQ(ColorAt(rich, 2), RGB(0, 0, 0)) << "before the run";
    EXPECT_EQ(ColorAt(rich, 3), RGB(0xC0, 0, 0)) << "the run's first unit";
    EXPECT_EQ(ColorAt(rich, 6), RGB(0xC0, 0, 0)) << "its last";
    EXPECT_EQ(ColorAt(rich, 7), RGB(0, 0, 0)) << "after it";

    // The second line's 乾 is unit 9: the line break counts one.
    editor->SetColors({TextColorRun{9, 1, 0xFF0000FFu}, TextColorRun{14, 99, 0xFF00FF00u}});
    EXPECT_EQ(ColorAt(rich, 9), RGB(0, 0, 0xFF));
    EXPECT_EQ(ColorAt(rich, 10), RGB(0, 0, 0));
    // 辛 is unit 14, the last of 15, so a run of 99 units from there colours just this one.
    EXPECT_EQ(ColorAt(rich, 14), RGB(0, 0xFF, 0)) << "a run past the end is cut there";

    editor->SetText(u"新的");
    EXPECT_EQ(RichEditText(rich), u"新的");
    EXPECT_EQ(ColorAt(rich, 0), RGB(0, 0, 0)) << "new text is all in the text colour";
    EXPECT_TRUE(owner.changes.empty());
}

TEST_F(Win32PartsTest, TextEditorReportsItsExtentAndScrollsAsTheToolkitAsks) {
    TextOwner owner;
    std::u16string tall;
    // A line has 22 full-width characters. At 13 px each they take 286 px, and the number and the
    // space push the line past the editor's 290.
    for (int i = 0; i < 60; ++i) {
        tall += u"第" + Utf8ToUtf16(std::to_string(i)) + u"行 一二三四五六七八九十一二三四五六七八九十\n";
    }
    auto editor = CreateTextEditor(context, owner, TextSettings(tall));
    ASSERT_NE(editor, nullptr);
    Pump();  // the extent comes from the loop
    EXPECT_GT(owner.content.cx, 290) << "the widest line is wider than the editor";
    // A lower bound only: a line is at least as high as its font size, so the sum is over 780
    // whatever spacing the face adds.
    EXPECT_GT(owner.content.cy, 60 * 13) << "sixty lines of 13 px text";
    editor->Scroll(Point{0, 100});
    POINT at{};
    SendMessageW(Child(MSFTEDIT_CLASS), EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&at));
    // 100 lies well within the range, since over 780 px of text stand in a box 150 high; the
    // control has no reason to clamp it.
    EXPECT_EQ(at.y, 100);
    EXPECT_TRUE(owner.scrolled.empty()) << "the toolkit's own scroll is not reported back";

    // A larger font: a larger extent.
    const Size before = owner.content;
    editor->SetFont(FontStyle{"WenQuanYi Micro Hei Mono", 26, false, false, false});
    Pump();
    // The size doubles from 13 to 26. The test asks for just over one and a half times the height,
    // since line spacing need not double exactly.
    EXPECT_GT(owner.content.cy, before.cy * 3 / 2);
}

TEST_F(Win32PartsTest, TextEditorWrapsLongLinesWhenAskedAsTheQtEditorDoes) {
    // A warning line as long as the chart's longest, in a box 290 px wide.
    const std::u16string text = u"提示：出生在真太阳时23时至24时，各派子时换日不同，本盘按23时换日：日柱丙寅，零时换日则为乙丑\n";
    struct Row {
        bool wordWrap;
        bool widerThanTheBox;
        bool severalLines;
        const char* note;
    };
    const Row rows[] = {
        {false, true, false, "unwrapped: one line, wider than the box (the chart keeps its columns)"},
        {true, false, true, "wrapped: as wide as the box, over several lines"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        TextOwner owner;
        TextEditorSettings settings = TextSettings(text);
        settings.wordWrap = row.wordWrap;
        auto editor = CreateTextEditor(context, owner, settings);
        ASSERT_NE(editor, nullptr);
        Pump();
        EXPECT_EQ(owner.content.cx > 290, row.widerThanTheBox) << "width " << owner.content.cx;
        // The limit of 40 px leaves room for one line of 13 px text and an empty one that the
        // final line break may add; the wrapped text needs more.
        EXPECT_EQ(owner.content.cy > 2 * 20, row.severalLines) << "height " << owner.content.cy;
        // The editor goes first and its leftover messages are run, so that the next row starts
        // with no old control or report about.
        editor.reset();
        Pump();
    }
}

TEST_F(Win32PartsTest, TextEditorReportsEditsAndPresses) {
    TextOwner owner;
    TextEditorSettings settings = TextSettings(u"ab");
    settings.readOnly = false;
    auto editor = CreateTextEditor(context, owner, settings);
    HWND rich = Child(MSFTEDIT_CLASS);
    ASSERT_NE(rich, nullptr);
    editor->Focus();
    EXPECT_EQ(GetFocus(), rich);
    // Puts the caret behind "ab"; typing would otherwise insert wherever the selection happens to
    // be.
    SendMessageW(rich, EM_SETSEL, 2, 2);
    Type(rich, L'c');
    // The number of reports is left open; what counts is that the last one has the full new text.
    ASSERT_FALSE(owner.changes.empty());
    EXPECT_EQ(owner.changes.back(), u"abc");
    SendMessageW(rich, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(rich, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    // The count is 1 after both the Focus() call and the mouse press, so the two together make a
    // single report.
    EXPECT_EQ(owner.focused, 1);
}

// Whether the text `part` of the view's text `shown` is a link (reported when clicked).
bool IsLink(HWND richEdit, const std::u16string& shown, const std::u16string& part) {
    // Takes the first occurrence, and uses its offset in `shown` as a position in the control.
    // That holds as long as a line break counts one unit in both.
    const size_t at = shown.find(part);
    // Text that is not shown at all is no link, so a false result alone does not prove that the
    // text is there.
    if (at == std::u16string::npos) return false;
    CHARRANGE range{static_cast<LONG>(at), static_cast<LONG>(at + part.size())};
    SendMessageW(richEdit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    CHARFORMAT2W format{};
    format.cbSize = sizeof(format);
    SendMessageW(richEdit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    // Where a selection has mixed formatting the mask bit is cleared, so this is true only if the
    // whole part is a link.
    return (format.dwMask & CFM_LINK) != 0 && (format.dwEffects & CFE_LINK) != 0;
}

TEST_F(Win32PartsTest, HelpViewCollapsesWhiteSpaceAsHtmlDoes) {
    PageOwner owner;
    auto browser = CreateBrowser(context, owner, Rect{0, 0, 500, 300}, true, BrowserKind::BROWSER_WEB);
    ASSERT_NE(browser, nullptr);
    HWND rich = Child(MSFTEDIT_CLASS);
    ASSERT_NE(rich, nullptr);
    struct Row {
        std::u16string html;
        std::u16string shown;  // the view's text, a paragraph a line (Wine gives a <br> as a space)
        const char* note;
    };
    const Row rows[] = {
        {u"<p>一页就显示命盘。\n按回车键也一样。</p>", u"一页就显示命盘。按回车键也一样。",
         "a paragraph over two source lines is one line; between Chinese characters the break is no space"},
        {u"<p>Press\n  Enter\tto\r\nsearch.</p>", u"Press Enter to search.",
         "between Latin words a run of spaces, tabs and line breaks is one space"},
        {u"<p>\n  开头和结尾的空白  \n</p>", u"开头和结尾的空白", "white space at a paragraph's ends shows nothing"},
        {u"<p>甲</p>\n\n<p>乙</p>", u"甲\n乙", "white space between blocks shows nothing"},
        {u"<pre>a  b</pre>", u"a  b", "<pre> keeps its spaces"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        // The same view is reused for the rows, so each page must replace the one before
        // completely.
        browser->SetHtml(row.html);
        std::u16string shown = RichEditText(rich);
        while (!shown.empty() && (shown.back() == u'\n' || shown.back() == u'\r')) shown.pop_back();
        // Compared as UTF-8 so that a failure prints readable text.
        EXPECT_EQ(Utf16ToUtf8(shown), Utf16ToUtf8(row.shown));
    }
}

TEST_F(Win32PartsTest, HelpViewShowsTheOwnPageAndFailsWebPagesFromTheLoop) {
    PageOwner owner;
    auto browser = CreateBrowser(context, owner, Rect{0, 0, 500, 300}, true, BrowserKind::BROWSER_WEB);
    ASSERT_NE(browser, nullptr);
    HWND rich = Child(MSFTEDIT_CLASS);
    ASSERT_NE(rich, nullptr);
    // The .invalid domain is reserved and does not resolve, so the test does not depend on a
    // network.
    browser->Navigate(u"https://help.invalid/home/help?type=tavrin");
    EXPECT_TRUE(owner.failed.empty()) << "never inside Navigate";
    Pump();
    // One report with the address unchanged, its query included.
    EXPECT_EQ(owner.failed, (std::vector<std::u16string>{u"https://help.invalid/home/help?type=tavrin"}));

    browser->SetHtml(u"<html><head><style>h1 { color: #164976 }</style></head><body><h1>使用帮助</h1>"
                     u"<p>在输入框里写<b>一行</b>。</p><ul><li>甲</li><li>乙</li></ul>"
                     u"<p><a href=\"https://help.invalid/\">https://help.invalid/</a></p></body></html>");
    const std::u16string shown = RichEditText(rich);
    EXPECT_NE(shown.find(u"使用帮助"), std::u16string::npos) << Utf16ToUtf8(shown);
    // The sentence is split by <b> in the source, so finding it whole shows that inline markup
    // adds no space or break.
    EXPECT_NE(shown.find(u"在输入框里写一行。"), std::u16string::npos) << Utf16ToUtf8(shown);
    EXPECT_NE(shown.find(u"甲"), std::u16string::npos);
    EXPECT_NE(shown.find(u"https://help.invalid/"), std::u16string::npos) << Utf16ToUtf8(shown);
    EXPECT_EQ(shown.find(u"<p>"), std::u16string::npos) << "no markup shows";
    EXPECT_TRUE(IsLink(rich, shown, u"https://help.invalid/"));
    // The counter-check: ordinary text on the same page must not come out as a link.
    EXPECT_FALSE(IsLink(rich, shown, u"甲"));

    browser->SetHtml(u"<p>网上的帮助页：<a href=\"https://help.invalid/\">在浏览器中打开</a></p>");
    EXPECT_TRUE(IsLink(rich, RichEditText(rich), u"在浏览器中打开")) << "a link whose text is no address";
    // `shown` is still the text of the first page, the one whose source had the style sheet.
    EXPECT_EQ(shown.find(u"color"), std::u16string::npos) << "nor the style sheet";
}

}  // namespace
}  // namespace tavrin::ui::win32
