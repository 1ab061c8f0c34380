#include "toolkit/qt/QtEditors.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QScrollBar>
#include <QStringListModel>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "toolkit/qt/QtInput.h"
#include "toolkit/qt/QtText.h"

namespace tavrin::ui {
namespace {

// Text in the skin's colour on a transparent ground, so the control's own colours show.
void Colour(QWidget& widget, Argb textColor) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    palette.setColor(QPalette::Text, ToQColor(textColor));
    widget.setPalette(palette);
    widget.setAutoFillBackground(false);
}

// Gives a key the editor does not edit with back to the window; true when it did.
bool HandBackKey(QKeyEvent* event, bool multiLine, const HandBack& handBack) {
    if (!IsHandedBack(*event, multiLine)) return false;
    event->accept();
    if (handBack) handBack(KeyMessage(MessageKind::KeyDown, *event));
    return true;
}

}  // namespace

CQtLineEditor::CQtLineEditor(QWidget* parent, const LineEditorSettings& settings, CQtFonts& fonts)
    : QLineEdit(parent) {
    setFrame(false);
    Colour(*this, settings.textColor);
    setFont(fonts.FontFor(settings.font));
    setMaxLength(std::max(0, settings.maxChars));
    setReadOnly(settings.readOnly);
    setGeometry(ToQRect(settings.area));
    SetTextQuietly(ToQString(settings.text));
    SetCompletions(settings.completions, settings.completionMode);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!quiet && !detached && onEdited) onEdited(text);
    });
}

void CQtLineEditor::SetTextQuietly(const QString& value) {
    quiet = true;
    setText(value);
    quiet = false;
}

// Lists of the editor's completions shown at once, before the drop list scrolls.
constexpr int COMPLETION_VISIBLE_ROWS = 10;

void CQtLineEditor::SetCompletions(const std::vector<std::u16string>& entries, CompletionMode mode) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(entries.size()));
    for (const std::u16string& entry : entries) list.append(ToQString(entry));
    completeAll = mode == CompletionMode::COMPLETE_ALL;
    // One completer for the editor's life: this may run from inside the completer's own key
    // handling (Enter on an entry searches, and the search renews the history), where
    // replacing it would pull it from under itself. Its list and its filter change instead.
    if (completer() == nullptr) {
        if (list.isEmpty()) return;
        auto* offered = new QCompleter(new QStringListModel(this), this);
        offered->setCaseSensitivity(Qt::CaseInsensitive);
        offered->setMaxVisibleItems(COMPLETION_VISIBLE_ROWS);
        setCompleter(offered);
        // After the completer's own filter, so this one sees the list's keys first.
        offered->popup()->installEventFilter(this);
    }
    completer()->setFilterMode(completeAll ? Qt::MatchStartsWith : Qt::MatchContains);
    if (auto* model = qobject_cast<QStringListModel*>(completer()->model())) model->setStringList(list);
}

void CQtLineEditor::keyPressEvent(QKeyEvent* event) {
    // Down opens the whole history, whatever the box holds.
    QCompleter* offered = completer();
    if (completeAll && offered != nullptr && event->key() == Qt::Key_Down && !offered->popup()->isVisible()) {
        offered->setCompletionPrefix(QString());
        offered->complete();
        event->accept();
        return;
    }
    if (offered != nullptr && offered->popup()->isVisible()) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return EnterFromList(*event);
        if (event->key() == Qt::Key_Escape) {
            offered->popup()->hide();  // the list only
            event->accept();
            return;
        }
    }
    if (!HandBackKey(event, false, detached ? HandBack() : handBack)) QLineEdit::keyPressEvent(event);
}

bool CQtLineEditor::eventFilter(QObject* watched, QEvent* event) {
    QCompleter* offered = completer();
    if (offered != nullptr && watched == offered->popup() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            EnterFromList(*key);
            return true;
        }
    }
    return QLineEdit::eventFilter(watched, event);
}

void CQtLineEditor::EnterFromList(QKeyEvent& event) {
    event.accept();
    if (QCompleter* offered = completer()) {
        QAbstractItemView* list = offered->popup();
        const QModelIndex chosen = list->currentIndex();
        // The entry is taken as typed text: reported back as an edit.
        if (chosen.isValid() && list->selectionModel()->isSelected(chosen)) setText(chosen.data().toString());
        list->hide();
    }
    if (!detached && handBack) handBack(KeyMessage(MessageKind::KeyDown, event));
}

void CQtLineEditor::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // The context menu takes the focus for a moment; the edit goes on behind it.
    if (event->reason() == Qt::PopupFocusReason) return;
    if (!detached && onFocusLost) onFocusLost();
}

CQtTextEditor::CQtTextEditor(QWidget* parent, const TextEditorSettings& settings, CQtFonts& fonts)
    : QTextEdit(parent),
      horizontalBar(settings.horizontalBar),
      verticalBar(settings.verticalBar),
      wordWrap(settings.wordWrap) {
    setFrameShape(QFrame::NoFrame);
    Colour(*this, settings.textColor);
    Colour(*viewport(), settings.textColor);
    setFont(fonts.FontFor(settings.font));
    document()->setDocumentMargin(0);
    setAcceptRichText(false);
    setReadOnly(settings.readOnly);
    // Read-only text stays selectable and copyable with the keyboard.
    if (settings.readOnly) {
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    setLineWrapMode(settings.wordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    // The toolkit draws the scroll bars; the editor's own stay hidden but keep scrolling.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setGeometry(ToQRect(settings.area));
    SetTextQuietly(ToQString(settings.text));
    SetColorsQuietly(settings.colors);
    if (settings.wrapFrom != TEXT_WRAP_NONE) SetWrapFromLineQuietly(settings.wrapFrom);
    setVisible(settings.visible);

    connect(this, &QTextEdit::textChanged, this, [this] {
        if (!quiet && !detached && onEdited) onEdited(toPlainText());
    });
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        connect(bar, &QScrollBar::rangeChanged, this, [this] {
            if (!detached && onContentSize) onContentSize(ContentSize());
        });
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (!quiet && !detached && onScrolled) onScrolled(Offset());
        });
    }
}

void CQtTextEditor::SetTextQuietly(const QString& value) {
    quiet = true;
    setPlainText(value);
    quiet = false;
}

void CQtTextEditor::SetColorsQuietly(const std::vector<TextColorRun>& runs) {
    quiet = true;
    QTextCursor cursor(document());
    // The document's last position is past its text: a run is cut there.
    const auto end = static_cast<size_t>(std::max(0, document()->characterCount() - 1));
    for (const TextColorRun& run : runs) {
        if (run.start >= end || run.length == 0) continue;
        cursor.setPosition(static_cast<int>(run.start));
        cursor.setPosition(static_cast<int>(std::min(end, run.start + run.length)), QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setForeground(ToQColor(COLOR_ALPHA_MASK | run.color));
        cursor.mergeCharFormat(format);
    }
    quiet = false;
}

void CQtTextEditor::SetWrapFromLineQuietly(size_t line) {
    if (wordWrap) return;
    quiet = true;
    const bool wraps = line != TEXT_WRAP_NONE;
    if (!wraps) {
        setLineWrapMode(QTextEdit::NoWrap);
        quiet = false;
        return;
    }
    // Chinese breaks between any two characters; a word of Latin letters at its spaces.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextCursor cursor(document());
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        const bool keep = static_cast<size_t>(block.blockNumber()) < line;
        if (format.nonBreakableLines() == keep) continue;
        format.setNonBreakableLines(keep);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
    setLineWrapMode(QTextEdit::WidgetWidth);
    quiet = false;
}

void CQtTextEditor::ScrollQuietly(Point offset) {
    quiet = true;
    if (horizontalBar) horizontalScrollBar()->setValue(offset.x);
    if (verticalBar) verticalScrollBar()->setValue(offset.y);
    quiet = false;
}

Size CQtTextEditor::ContentSize() const {
    // The text's own extent: without wrapping the widest line (a QTextEdit keeps its document
    // as wide as the widest viewport it has seen, which would leave a bar after a shrink).
    // Wrapped from an offset on, the paragraphs before it may still reach past the editor.
    QTextDocument* doc = document();
    const int width = lineWrapMode() == QTextEdit::NoWrap ? static_cast<int>(std::ceil(doc->idealWidth()))
                      : wordWrap ? viewport()->width()
                                 : std::max(viewport()->width(), static_cast<int>(std::ceil(doc->size().width())));
    return Size{width, static_cast<int>(std::ceil(doc->size().height()))};
}

Point CQtTextEditor::Offset() const {
    return Point{horizontalBar ? horizontalScrollBar()->value() : 0,
                 verticalBar ? verticalScrollBar()->value() : 0};
}

void CQtTextEditor::keyPressEvent(QKeyEvent* event) {
    if (!HandBackKey(event, true, detached ? HandBack() : handBack)) QTextEdit::keyPressEvent(event);
}

void CQtTextEditor::wheelEvent(QWheelEvent* event) {
    if ((event->modifiers() & Qt::ControlModifier) == 0 || detached || !handBack) {
        QTextEdit::wheelEvent(event);
        return;
    }
    event->accept();
    WindowMessage message = WindowMessage::Pointer(MessageKind::Wheel, ToPoint(mapToParent(event->position().toPoint())),
                                                   ToModifiers(event->modifiers()));
    message.wheelDelta = event->angleDelta().y();
    handBack(message);
}

void CQtTextEditor::focusInEvent(QFocusEvent* event) {
    QTextEdit::focusInEvent(event);
    if (!detached && onFocused) onFocused();
}

}  // namespace tavrin::ui
