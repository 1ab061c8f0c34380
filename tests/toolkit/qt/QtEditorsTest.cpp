// The native editors on the Qt backend (offscreen): the line editor over the input box with
// typing and an input method's commit, the RichEdit's transparent editor with selection,
// copying, scrolling by the toolkit's bar and hiding with its page.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QInputMethodEvent>
#include <QFile>
#include <QLibraryInfo>
#include <QMenu>

#include <memory>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include "skin/SkinControls.h"
#include "tests/toolkit/qt/QtTestSupport.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/RichEdit.h"
#include "toolkit/qt/QtText.h"

namespace tavrin::ui {
namespace {

using test::CQtShippedWindow;

TEST(QtLineEditor, OpensOverTheInputBoxTakesTypingAndAnInputMethodAndClosesWhenFocusLeaves) {
    CQtShippedWindow shipped;
    auto* input = shipped.window.FindControlAs<CEdit>(skin::CONTROL_INPUT);
    // Kept because the editor should open with this text selected, and the typing below then
    // replaces it.
    const std::u16string initial = input->Text();
    QTest::mouseClick(shipped.Widget(), Qt::LeftButton, {}, QPoint(100, 40));
    shipped.Settle();
    // Fetched only after Settle has let the click take effect. The pointer is good only while the
    // box is being edited; once the focus leaves, WidgetOf gives null.
    CQtLineEditor* editor = CQtNativeParts::WidgetOf(input->Editor());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_EQ(ToRect(editor->geometry()), input->EditorRect());
    EXPECT_EQ(editor->selectedText(), ToQString(initial)) << "all text selected on entry";
    EXPECT_EQ(editor->maxLength(), EDIT_MAX_CHARS_DEFAULT);

    QTest::keyClicks(editor, QStringLiteral("abc "));
    EXPECT_EQ(input->Text(), u"abc ") << "typing replaced the selection, each change copied back";
    // Text from an input method arrives as a commit event, not as key presses, so it is sent to
    // the editor directly. It goes in at the caret, after the four characters of "abc ".
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("张三"));
    QApplication::sendEvent(editor, &commit);
    EXPECT_EQ(input->Text(), u"abc 张三");
    QTest::keyClick(editor, Qt::Key_Return);
    shipped.Settle();
    EXPECT_TRUE(input->IsEditing()) << "Enter does nothing";

    // The search button takes the focus: the editor closes, the click is delivered.
    QTest::mouseClick(shipped.Widget(), Qt::LeftButton, {}, QPoint(481, 38));
    shipped.Settle();
    EXPECT_FALSE(input->IsEditing());
    EXPECT_EQ(CQtNativeParts::WidgetOf(input->Editor()), nullptr);
    // The text outlives the editor widget because each change was already copied into the control.
    EXPECT_EQ(input->Text(), u"abc 张三");
    // The search can show this line only if the typed text had reached the control by the time the
    // button's click was handled.
    auto* plan = shipped.window.FindControlAs<CRichEdit>(skin::CONTROL_RESULT);
    EXPECT_EQ(plan->Text(), u"搜索：abc 张三") << "the demonstration's search shows the line";
}

TEST(QtLineEditor, TabMovesOnAndEscapeClosesTheWindow) {
    CQtShippedWindow shipped;
    auto* input = shipped.window.FindControlAs<CEdit>(skin::CONTROL_INPUT);
    QTest::mouseClick(shipped.Widget(), Qt::LeftButton, {}, QPoint(100, 40));
    shipped.Settle();
    CQtLineEditor* editor = CQtNativeParts::WidgetOf(input->Editor());
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Tab);
    shipped.Settle();
    EXPECT_EQ(shipped.window.Manager().Focus(), shipped.Find(skin::CONTROL_SEARCH_BUTTON));
    EXPECT_FALSE(input->IsEditing());
    // With the editor closed the window's widget has to hold the keyboard focus, since the next
    // key is sent there.
    EXPECT_TRUE(shipped.Widget()->hasFocus()) << "the keyboard back with the window";

    QTest::keyClick(shipped.Widget(), Qt::Key_Tab, Qt::ShiftModifier);
    shipped.Settle();
    // Editing again needs a fresh lookup; the earlier pointer belonged to the editor that Tab
    // closed.
    editor = CQtNativeParts::WidgetOf(input->Editor());
    ASSERT_NE(editor, nullptr) << "Shift+Tab back onto the input box edits it";
    QTest::keyClick(editor, Qt::Key_Escape);
    // Closing may finish after the key press returns, so the test waits until the backend has no
    // window.
    EXPECT_TRUE(test::WaitFor([&] { return shipped.backend.Window() == nullptr; }));
}

TEST(QtTextEditor, TransparentSelectableCopyableAndScrolledByTheToolkitsBar) {
    CQtShippedWindow shipped;
    auto* plan = shipped.window.FindControlAs<CRichEdit>(skin::CONTROL_RESULT);
    // Unlike the input box, this control has its editor without being clicked first.
    CQtTextEditor* editor = CQtNativeParts::WidgetOf(plan->Editor());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(plan->HasNativeEditor());
    EXPECT_EQ(ToRect(editor->geometry()), plan->InnerRect());

    const std::u16string report = u"公历：1992年12月3日19时\n农历：壬申年十一月初十日戌时";
    plan->SetText(report);
    shipped.Settle();
    EXPECT_EQ(editor->toPlainText(), ToQString(report));
    // The control's own colour shows through where there is no text.
    const QImage shot = shipped.Grab();
    // Far enough right and down to miss both short lines of the report. The multiplication below
    // turns logical coordinates into image pixels.
    const QPoint empty(plan->Pos().left + 300, plan->Pos().top + 200);
    EXPECT_EQ(shot.pixel(empty * shot.devicePixelRatio()) & 0xFFFFFF, 0xFEFEFEu);

    // A click inside the editor gives the control the toolkit's focus; the keyboard selects
    // and copies.
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    shipped.Settle();
    EXPECT_EQ(shipped.window.Manager().Focus(), plan);
    // Emptied first, so that text left by an earlier copy cannot satisfy the check.
    QApplication::clipboard()->clear();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), ToQString(report));
    // The context menu offers the same, in Chinese where Qt's translations are installed (the
    // backend loads them).
    std::unique_ptr<QMenu> menu(editor->createStandardContextMenu());
    QStringList actions;
    // Menu texts carry an ampersand before the shortcut letter, which would split the words
    // searched for below.
    for (QAction* action : menu->actions()) actions.append(action->text().remove(QLatin1Char('&')));
    const QString offered = actions.join(QLatin1Char('|'));
    // The expected language follows the presence of Qt's own translation file, so the test works
    // on machines with or without it.
    const bool chinese = QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                                       QStringLiteral("/qtbase_zh_CN.qm"));
    EXPECT_TRUE(offered.contains(chinese ? QString::fromUtf8("复制") : QStringLiteral("Copy"))) << offered.toStdString();
    EXPECT_TRUE(offered.contains(chinese ? QString::fromUtf8("全选") : QStringLiteral("Select All")));

    // An input method's commit lands in the text, and in the control.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    // The Ctrl+End above drops the selection left by Ctrl+A; otherwise the commit would replace
    // the whole report instead of being appended.
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("张三"));
    QApplication::sendEvent(editor, &commit);
    EXPECT_EQ(plan->Text(), report + u"张三");

    // A line wider than the box: the toolkit's scroll bar appears and scrolls the editor.
    plan->SetText(std::u16string(300, u'甲'));
    // The bar may appear only after the layout has caught up, and scrolling it makes sense only
    // once it is there.
    ASSERT_TRUE(test::WaitFor([&] { return plan->HorizontalScrollBar()->IsVisible(); }));
    shipped.Settle();
    plan->HorizontalScrollBar()->SetScrollPos(100);
    shipped.Settle();
    EXPECT_EQ(editor->horizontalScrollBar()->value(), 100);
    EXPECT_EQ(ToRect(editor->geometry()), plan->InnerRect()) << "the bar's row taken off the editor";
    // The editor scrolling itself (the caret at the end) moves the toolkit's bar.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    shipped.Settle();
    EXPECT_EQ(plan->HorizontalScrollBar()->ScrollPos(), editor->horizontalScrollBar()->value());
    // Without this, the equality above would also hold if both positions had simply stayed at 100.
    EXPECT_GT(plan->HorizontalScrollBar()->ScrollPos(), 100);
}

TEST(QtTextEditor, LinesFromTheWrapLineOnBreakAtTheBoxsWidthTheOthersKeepTheirColumns) {
    CQtShippedWindow shipped;
    auto* plan = shipped.window.FindControlAs<CRichEdit>(skin::CONTROL_RESULT);
    CQtTextEditor* editor = CQtNativeParts::WidgetOf(plan->Editor());
    ASSERT_NE(editor, nullptr);
    // A table line and a message line, each far wider than the 490-pixel box.
    const std::u16string table = u"年龄：" + std::u16string(60, u'　') + u"甲";
    const std::u16string message = u"提示：" + std::u16string(80, u'乙');
    // Counts the laid-out lines of each text block: 1 means the line did not wrap. Read it only
    // after Settle, when the layout reflects the latest text and wrap setting.
    const auto lineCounts = [&] {
        std::vector<int> counts;
        for (QTextBlock block = editor->document()->begin(); block.isValid(); block = block.next())
            counts.push_back(block.layout()->lineCount());
        return counts;
    };
    const struct Row {
        size_t wrapFrom;
        bool tableWraps;
        bool messageWraps;
        bool sideways;  // the horizontal bar scrolls the table
        const char* note;
    } rows[] = {
        {TEXT_WRAP_NONE, false, false, true, "nothing wraps: the box scrolls sideways"},
        {1, false, true, true, "the message wraps, the table keeps its line"},
        {0, true, true, false, "a message alone: all of it wraps"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        // The rows share one control, so text and wrap setting are both given anew each time.
        plan->SetText(table + u"\r\n" + message);
        plan->SetWrapFromLine(row.wrapFrom);
        shipped.Settle();
        const std::vector<int> counts = lineCounts();
        ASSERT_EQ(counts.size(), 2u) << "CR LF is one line end";
        // Only whether a line wraps is compared, since the exact number of lines depends on the
        // font.
        EXPECT_EQ(counts[0] > 1, row.tableWraps);
        EXPECT_EQ(counts[1] > 1, row.messageWraps);
        // Polled because the bar can follow the text late: the last row has to wait for the bar
        // shown by the row before it to go.
        EXPECT_TRUE(test::WaitFor([&] { return plan->HorizontalScrollBar()->IsVisible() == row.sideways; }));
        EXPECT_EQ(editor->toPlainText(), ToQString(table + u"\n" + message)) << "the text itself unchanged";
    }
}

// The editor is a widget of its own on top of the window, so painting another page does not cover
// it. The same pointer is checked after both tab changes, which requires the editor to be hidden
// and shown again, not recreated.
TEST(QtTextEditor, HiddenWithItsPage) {
    CQtShippedWindow shipped;
    auto* plan = shipped.window.FindControlAs<CRichEdit>(skin::CONTROL_RESULT);
    CQtTextEditor* editor = CQtNativeParts::WidgetOf(plan->Editor());
    ASSERT_NE(editor, nullptr);
    QTest::mouseClick(shipped.Widget(), Qt::LeftButton, {}, shipped.CentreOf(skin::CONTROL_HELP_TAB));
    shipped.Settle();
    EXPECT_FALSE(editor->isVisible()) << "it must not stay over the help page";
    QTest::mouseClick(shipped.Widget(), Qt::LeftButton, {}, shipped.CentreOf(skin::CONTROL_RESULT_TAB));
    shipped.Settle();
    EXPECT_TRUE(editor->isVisible());
}

}  // namespace
}  // namespace tavrin::ui
