// A robot for a program on the Qt backend, preloaded into it (LD_PRELOAD): once the program's
// first window is on the screen, it runs the script named by TAVRIN_ROBOT_SCRIPT, one command
// a line, with the mouse and keyboard as a person would, and writes what it reads to standard
// output. The program itself is the shipped one, unchanged. Commands (window coordinates in
// logical pixels):
//   click X Y              move there, press and release the left button
//   type TEXT              the rest of the line, typed into the focused widget (what is not
//                          ASCII through the input method)
//   key [Ctrl+]NAME        one key, to the focused widget (to an open drop list, which has the
//                          keyboard as on a desktop): Return, Enter (the keypad's), Escape, Tab,
//                          Up, Down, Plus, Minus
//   close                  the window closed as the desktop closes it
//   settle MS              let the loop run MS milliseconds
//   text X Y               print "text X Y CLASS TEXT": the widget under the point and its text
//                          (a line editor's, a text view's plain text, or a page's title), line
//                          ends written as \n
//   wait-text X Y MS WORDS as text, once the text holds WORDS or MS milliseconds went by
//   grab FILE              save the window as it is drawn, as a PNG image
//   children               print "children N": the program's child processes now
//   mapped NAME            print "mapped NAME yes" or "... no": a library whose file name
//                          holds NAME is loaded
// A command that finds no window prints "no window" and ends the script. After the last
// command the robot leaves the program alone.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace {

constexpr int ROBOT_POLL_MS = 20;
// After the window is exposed: its first frame and the editors that follow it.
constexpr int ROBOT_START_MS = 150;
// Between two commands, for the events one command posts.
constexpr int ROBOT_STEP_MS = 40;

QStringList& Script() {
    static QStringList lines;
    return lines;
}

QWidget* TopWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowType() == Qt::Popup) continue;  // a drop list is no window of its own
        if (widget->isVisible() && widget->windowHandle() != nullptr && widget->windowHandle()->isExposed())
            return widget;
    }
    return nullptr;
}

void Print(const QString& line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The widget under a window point that shows text, and that text.
QString TextAt(QWidget* top, QPoint at) {
    QWidget* widget = top->childAt(at);
    for (; widget != nullptr && widget != top; widget = widget->parentWidget()) {
        QString text;
        if (auto* line = qobject_cast<QLineEdit*>(widget)) {
            text = line->text();
        } else if (auto* view = qobject_cast<QTextEdit*>(widget)) {
            text = view->toPlainText();
        } else if (widget->metaObject()->indexOfProperty("title") >= 0) {
            text = widget->property("title").toString();  // a web view's page
        } else {
            continue;
        }
        text.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
        return QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') + text;
    }
    return QStringLiteral("none");
}

QWidget* FocusTarget(QWidget* top) {
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus : top;
}

// A key goes to an open drop list first, as a desktop delivers it; typed text (much of it
// committed by an input method) to the focused widget.
QWidget* KeyTarget(QWidget* top) {
    if (QWidget* popup = QApplication::activePopupWidget()) return popup;
    return FocusTarget(top);
}

// ASCII as key presses; everything else as an input method hands it over, a committed run of
// text (the way Chinese is typed).
void Type(QWidget* target, const QString& text) {
    QString pending;
    auto commit = [&] {
        if (pending.isEmpty()) return;
        QInputMethodEvent event;
        event.setCommitString(pending);
        QApplication::sendEvent(target, &event);
        pending.clear();
    };
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            commit();
            QTest::keyClick(target, c.toLatin1());
        } else {
            pending += c;
        }
    }
    commit();
}

// The child processes of every thread of the program, from /proc.
int ChildProcessCount() {
    int count = 0;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(QStringLiteral("/proc/self/task/") + task + QStringLiteral("/children"));
        if (!children.open(QIODevice::ReadOnly)) continue;
        count += QString::fromLatin1(children.readAll()).split(QLatin1Char(' '), Qt::SkipEmptyParts).size();
    }
    return count;
}

void RunStep(int index);

void After(int milliseconds, int index) {
    QTimer::singleShot(milliseconds, qApp, [index] { RunStep(index); });
}

// Waits for the text under (x, y) to hold `words`, then prints it and goes on with `next`.
void WaitText(QPoint at, const QString& label, const QString& words, qint64 deadline, QElapsedTimer clock,
              int next) {
    QWidget* top = TopWindow();
    const QString text = top != nullptr ? TextAt(top, at) : QStringLiteral("no window");
    if (top != nullptr && !text.contains(words) && clock.elapsed() < deadline) {
        QTimer::singleShot(ROBOT_POLL_MS, qApp, [=] { WaitText(at, label, words, deadline, clock, next); });
        return;
    }
    Print(QStringLiteral("text ") + label + QLatin1Char(' ') + text);
    After(ROBOT_STEP_MS, next);
}

void RunStep(int index) {
    if (index >= Script().size()) return;
    const QString line = Script()[index];
    const QString command = line.section(QLatin1Char(' '), 0, 0);
    const QStringList words = line.split(QLatin1Char(' '));
    QWidget* top = TopWindow();
    if (command.isEmpty()) return After(0, index + 1);
    if (top == nullptr) return Print(QStringLiteral("no window"));
    const QPoint at = words.size() >= 3 ? QPoint(words[1].toInt(), words[2].toInt()) : QPoint();
    const QString label = words.size() >= 3 ? words[1] + QLatin1Char(' ') + words[2] : QString();
    int pause = ROBOT_STEP_MS;
    if (command == QLatin1String("click")) {
        QTest::mouseMove(top, at);
        QTest::mouseClick(top, Qt::LeftButton, {}, at);
    } else if (command == QLatin1String("type")) {
        Type(FocusTarget(top), line.section(QLatin1Char(' '), 1));
    } else if (command == QLatin1String("key")) {
        QString name = words.value(1);
        Qt::KeyboardModifiers modifiers;
        if (name.startsWith(QLatin1String("Ctrl+"))) {
            modifiers |= Qt::ControlModifier;
            name = name.mid(5);
        }
        const Qt::Key key = name == QLatin1String("Return")   ? Qt::Key_Return
                            : name == QLatin1String("Enter")  ? Qt::Key_Enter
                            : name == QLatin1String("Escape") ? Qt::Key_Escape
                            : name == QLatin1String("Up")     ? Qt::Key_Up
                            : name == QLatin1String("Down")   ? Qt::Key_Down
                            : name == QLatin1String("Plus")   ? Qt::Key_Plus
                            : name == QLatin1String("Minus")  ? Qt::Key_Minus
                                                              : Qt::Key_Tab;
        if (key == Qt::Key_Enter) modifiers |= Qt::KeypadModifier;
        QTest::keyClick(KeyTarget(top), key, modifiers);
    } else if (command == QLatin1String("close")) {
        top->close();
    } else if (command == QLatin1String("settle")) {
        pause = words.value(1).toInt();
    } else if (command == QLatin1String("text")) {
        Print(QStringLiteral("text ") + label + QLatin1Char(' ') + TextAt(top, at));
    } else if (command == QLatin1String("wait-text")) {
        QElapsedTimer clock;
        clock.start();
        return WaitText(at, label, line.section(QLatin1Char(' '), 4), words.value(3).toInt(), clock, index + 1);
    } else if (command == QLatin1String("grab")) {
        top->grab().save(words.value(1), "PNG");
    } else if (command == QLatin1String("children")) {
        Print(QStringLiteral("children ") + QString::number(ChildProcessCount()));
    } else if (command == QLatin1String("mapped")) {
        QFile maps(QStringLiteral("/proc/self/maps"));
        const bool loaded = maps.open(QIODevice::ReadOnly) && maps.readAll().contains(words.value(1).toUtf8());
        Print(QStringLiteral("mapped ") + words.value(1) + (loaded ? QStringLiteral(" yes") : QStringLiteral(" no")));
    } else {
        Print(QStringLiteral("unknown command ") + command);
    }
    After(pause, index + 1);
}

void WaitForWindow() {
    if (TopWindow() == nullptr) {
        QTimer::singleShot(ROBOT_POLL_MS, qApp, WaitForWindow);
        return;
    }
    After(ROBOT_START_MS, 0);
}

void StartRobot() {
    // Only the program: the helper processes it starts (the browser's) are left alone and do
    // not get the robot either.
    qunsetenv("LD_PRELOAD");
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
    QFile file(qEnvironmentVariable("TAVRIN_ROBOT_SCRIPT"));
    if (!file.open(QIODevice::ReadOnly)) return;
    Script() = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QTimer::singleShot(0, qApp, WaitForWindow);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartRobot)
