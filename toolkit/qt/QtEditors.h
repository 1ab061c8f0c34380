// The native editors over the toolkit's Edit and RichEdit: a QLineEdit while an Edit is
// edited, a transparent QTextEdit inside a RichEdit scrolled by the toolkit's own bars. Both
// take the desktop's input method (Qt's input-method support).
#pragma once

#include <QLineEdit>
#include <QTextEdit>

#include <functional>

#include "toolkit/controls/LineEditorPart.h"
#include "toolkit/controls/TextEditorPart.h"
#include "toolkit/qt/QtFonts.h"
#include "toolkit/window/WindowBackend.h"

namespace tavrin::ui {

// What an editor hands back to its window: a key it does not edit with.
using HandBack = std::function<void(const WindowMessage&)>;

class CQtLineEditor final : public QLineEdit {
public:
    CQtLineEditor(QWidget* parent, const LineEditorSettings& settings, CQtFonts& fonts);
    // Sets the text without reporting it back as an edit.
    void SetTextQuietly(const QString& text);
    // The drop list under the editor; none for an empty list.
    void SetCompletions(const std::vector<std::u16string>& entries, CompletionMode mode);
    // Its part is gone: nothing more is reported or handed back.
    void Detach() { detached = true; }

    HandBack handBack;
    std::function<void(const QString&)> onEdited;
    // The editor lost the keyboard focus (not to its own context menu).
    std::function<void()> onFocusLost;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Enter in the open drop list (which has the keyboard on a desktop).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Enter while the drop list is open: the chosen entry, if any, becomes the text, the list
    // closes and Enter goes on to the window, as when the list is closed: one Enter searches.
    void EnterFromList(QKeyEvent& event);

    bool quiet = false;
    bool detached = false;
    bool completeAll = false;  // Down opens the whole list
};

class CQtTextEditor final : public QTextEdit {
public:
    CQtTextEditor(QWidget* parent, const TextEditorSettings& settings, CQtFonts& fonts);
    void SetTextQuietly(const QString& text);
    // Colours runs of the text, without reporting it back as an edit.
    void SetColorsQuietly(const std::vector<TextColorRun>& runs);
    // The text from paragraph `line` on wraps at the editor's width, the paragraphs before it
    // do not (TextEditorSettings::wrapFrom); not reported back as an edit.
    void SetWrapFromLineQuietly(size_t line);
    // Scrolls to `offset` on the axes the toolkit's bars scroll, without reporting it back.
    void ScrollQuietly(Point offset);
    // The extent of the laid-out text (pixels), what the toolkit's bars scroll over.
    Size ContentSize() const;
    Point Offset() const;
    // Its part is gone: nothing more is reported or handed back.
    void Detach() { detached = true; }

    // Keys it does not edit with, and the wheel turned with Ctrl held (the window's zoom).
    HandBack handBack;
    std::function<void(const QString&)> onEdited;
    std::function<void(Size)> onContentSize;
    std::function<void(Point)> onScrolled;
    std::function<void()> onFocused;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool horizontalBar;
    bool verticalBar;
    bool wordWrap;  // the whole text, always
    bool quiet = false;
    bool detached = false;
};

}  // namespace tavrin::ui
