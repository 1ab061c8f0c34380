#include "toolkit/qt/QtNativeParts.h"

#include <QApplication>
#include <QTimer>

#include "toolkit/controls/Edit.h"
#include "toolkit/controls/WebBrowser.h"
#include "toolkit/qt/QtBrowser.h"
#include "toolkit/qt/QtText.h"

namespace tavrin::ui {

CQtNativeParts::CQtNativeParts(CQtWindow& window, bool webEngine) : window(window), webEngine(webEngine) {}

CQtNativeParts::~CQtNativeParts() {
    for (auto& entry : lineEditors) Dispose(entry.second);
    for (auto& entry : textEditors) Dispose(entry.second);
    browsers.clear();  // each view deletes its widget
}

void CQtNativeParts::Dispose(QWidget* widget) {
    if (widget == nullptr) return;
    // The keyboard must not stay with a widget that is going.
    if (widget->hasFocus()) window.setFocus(Qt::OtherFocusReason);
    widget->hide();
    widget->deleteLater();
}

void CQtNativeParts::HandBackKey(const WindowMessage& message, QWidget* editor, const CControl& owner) {
    QPointer<QWidget> alive(editor);
    window.Deliver(message);
    if (alive && alive->hasFocus() && !owner.IsFocused()) window.setFocus(Qt::TabFocusReason);
}

// --- The line editor of an Edit ---------------------------------------------------------------

void CQtNativeParts::OpenLineEditor(CEdit& owner, const LineEditorSettings& settings) {
    CloseLineEditor(owner);
    auto* editor = new CQtLineEditor(&window, settings, window.Fonts());
    QPointer<CQtLineEditor> guard(editor);
    editor->handBack = [this, guard, &owner](const WindowMessage& message) {
        HandBackKey(message, guard, owner);
    };
    editor->onEdited = [&owner](const QString& text) { owner.OnEditorTextChanged(ToU16(text)); };
    editor->onFocusLost = [this, &owner] {
        // Gone from the map first: the owner's reaction must not find it again.
        auto it = lineEditors.find(&owner);
        if (it == lineEditors.end()) return;
        QPointer<CQtLineEditor> editor = it->second;
        lineEditors.erase(it);
        Dispose(editor);
        owner.OnEditorClosed();
    };
    lineEditors[&owner] = editor;
    editor->show();
    editor->selectAll();
    editor->setFocus(Qt::OtherFocusReason);
}

void CQtNativeParts::PlaceLineEditor(CEdit& owner, const Rect& area) {
    if (CQtLineEditor* editor = LineEditorOf(owner)) editor->setGeometry(ToQRect(area));
}

void CQtNativeParts::SetLineEditorText(CEdit& owner, const std::u16string& text) {
    if (CQtLineEditor* editor = LineEditorOf(owner)) editor->SetTextQuietly(ToQString(text));
}

void CQtNativeParts::CloseLineEditor(CEdit& owner) {
    auto it = lineEditors.find(&owner);
    if (it == lineEditors.end()) return;
    QPointer<CQtLineEditor> editor = it->second;
    lineEditors.erase(it);
    if (editor) editor->onFocusLost = nullptr;  // closed by the toolkit: nothing to report
    Dispose(editor);
}

CQtLineEditor* CQtNativeParts::LineEditorOf(const CEdit& owner) const {
    auto it = lineEditors.find(&owner);
    return it != lineEditors.end() ? it->second.data() : nullptr;
}

// --- The text editor of a RichEdit ------------------------------------------------------------

void CQtNativeParts::OnFirstFrame() {
    framed = true;
    std::map<const CRichEdit*, PendingTextEditor> pending;
    pending.swap(pendingTextEditors);
    for (auto& [key, editor] : pending) {
        MakeTextEditor(*editor.owner, editor.settings);
        ScrollTextEditor(*editor.owner, editor.offset);
        if (editor.focus) FocusTextEditor(*editor.owner);
    }
}

bool CQtNativeParts::CreateTextEditor(CRichEdit& owner, const TextEditorSettings& settings) {
    DestroyTextEditor(owner);
    if (framed) {
        MakeTextEditor(owner, settings);
    } else {
        pendingTextEditors[&owner] = PendingTextEditor{&owner, settings, Point{}, false};
    }
    return true;
}

void CQtNativeParts::MakeTextEditor(CRichEdit& owner, const TextEditorSettings& settings) {
    auto* editor = new CQtTextEditor(&window, settings, window.Fonts());
    QPointer<CQtTextEditor> guard(editor);
    editor->handBack = [this, guard, &owner](const WindowMessage& message) {
        HandBackKey(message, guard, owner);
    };
    editor->onEdited = [&owner](const QString& text) { owner.OnEditorTextChanged(ToU16(text)); };
    editor->onScrolled = [&owner](Point offset) { owner.OnEditorScrolled(offset); };
    editor->onFocused = [&owner] { owner.OnEditorFocused(); };
    // The extent changes while the editor lays out its text, which may be inside its own
    // paint: the toolkit hears of it from the loop.
    std::weak_ptr<char> alive = lifetime;
    editor->onContentSize = [this, alive, guard, &owner](Size) {
        QTimer::singleShot(0, guard.data(), [this, alive, guard, &owner] {
            // Only while the editor still belongs to its owner.
            if (!alive.expired() && guard && TextEditorOf(owner) == guard) {
                owner.SetContentSize(guard->ContentSize());
            }
        });
    };
    textEditors[&owner] = editor;
    owner.SetContentSize(editor->ContentSize());
}

void CQtNativeParts::PlaceTextEditor(CRichEdit& owner, const Rect& area) {
    if (auto it = pendingTextEditors.find(&owner); it != pendingTextEditors.end()) it->second.settings.area = area;
    if (CQtTextEditor* editor = TextEditorOf(owner)) editor->setGeometry(ToQRect(area));
}

void CQtNativeParts::ShowTextEditor(CRichEdit& owner, bool visible) {
    if (auto it = pendingTextEditors.find(&owner); it != pendingTextEditors.end()) it->second.settings.visible = visible;
    CQtTextEditor* editor = TextEditorOf(owner);
    if (editor == nullptr) return;
    if (!visible && editor->hasFocus()) window.setFocus(Qt::OtherFocusReason);
    editor->setVisible(visible);
}

void CQtNativeParts::ScrollTextEditor(CRichEdit& owner, Point offset) {
    if (auto it = pendingTextEditors.find(&owner); it != pendingTextEditors.end()) it->second.offset = offset;
    if (CQtTextEditor* editor = TextEditorOf(owner)) editor->ScrollQuietly(offset);
}

void CQtNativeParts::SetTextEditorText(CRichEdit& owner, const std::u16string& text) {
    if (auto it = pendingTextEditors.find(&owner); it != pendingTextEditors.end()) it->second.settings.text = text;
    if (CQtTextEditor* editor = TextEditorOf(owner)) editor->SetTextQuietly(ToQString(text));
}

void CQtNativeParts::FocusTextEditor(CRichEdit& owner) {
    if (auto it = pendingTextEditors.find(&owner); it != pendingTextEditors.end()) it->second.focus = true;
    CQtTextEditor* editor = TextEditorOf(owner);
    if (editor != nullptr && editor->isVisible() && !editor->hasFocus()) {
        editor->setFocus(Qt::TabFocusReason);
    }
}

void CQtNativeParts::DestroyTextEditor(CRichEdit& owner) {
    pendingTextEditors.erase(&owner);
    auto it = textEditors.find(&owner);
    if (it == textEditors.end()) return;
    QPointer<CQtTextEditor> editor = it->second;
    textEditors.erase(it);
    if (editor) {
        editor->onEdited = nullptr;
        editor->onScrolled = nullptr;
        editor->onFocused = nullptr;
        editor->onContentSize = nullptr;
        editor->handBack = nullptr;
    }
    Dispose(editor);
}

CQtTextEditor* CQtNativeParts::TextEditorOf(const CRichEdit& owner) const {
    auto it = textEditors.find(&owner);
    return it != textEditors.end() ? it->second.data() : nullptr;
}

// --- The browser of a WebBrowser --------------------------------------------------------------

void CQtNativeParts::CreateBrowser(CWebBrowser& owner, const Rect& area, bool visible) {
    DestroyBrowser(owner);
    // The view reports from the loop; a report for a browser given back meanwhile is dropped.
    std::weak_ptr<char> alive = lifetime;
    auto report = [this, alive, &owner](bool failed) {
        return [this, alive, &owner, failed](const QUrl& url) {
            if (alive.expired() || browsers.find(&owner) == browsers.end()) return;
            const std::u16string address = ToU16(url.toString());
            failed ? owner.OnLoadFailed(address) : owner.OnLoadFinished(address);
        };
    };
    BrowserViewEvents events{report(false), report(true)};
    std::unique_ptr<IBrowserView> view = webEngine ? CreateBrowserView(&window, std::move(events))
                                                   : CreateTextBrowserView(&window, std::move(events));
    QWidget* widget = view->Widget();
    widget->setGeometry(ToQRect(area));
    widget->setVisible(visible);
    browsers[&owner] = std::move(view);
}

void CQtNativeParts::PlaceBrowser(CWebBrowser& owner, const Rect& area) {
    if (QWidget* widget = BrowserOf(owner)) widget->setGeometry(ToQRect(area));
}

void CQtNativeParts::ShowBrowser(CWebBrowser& owner, bool visible) {
    QWidget* widget = BrowserOf(owner);
    if (widget == nullptr) return;
    if (!visible && widget->isAncestorOf(QApplication::focusWidget())) window.setFocus(Qt::OtherFocusReason);
    widget->setVisible(visible);
}

void CQtNativeParts::NavigateBrowser(CWebBrowser& owner, const std::u16string& url) {
    auto it = browsers.find(&owner);
    if (it != browsers.end()) it->second->Navigate(QUrl(ToQString(url)));
}

void CQtNativeParts::SetBrowserHtml(CWebBrowser& owner, const std::u16string& html) {
    auto it = browsers.find(&owner);
    if (it != browsers.end()) it->second->SetHtml(ToQString(html));
}

void CQtNativeParts::DestroyBrowser(CWebBrowser& owner) {
    auto it = browsers.find(&owner);
    if (it == browsers.end()) return;
    std::unique_ptr<IBrowserView> view = std::move(it->second);
    browsers.erase(it);
    QWidget* widget = view->Widget();
    if (widget != nullptr && widget->isAncestorOf(QApplication::focusWidget())) {
        window.setFocus(Qt::OtherFocusReason);
    }
}

QWidget* CQtNativeParts::BrowserOf(const CWebBrowser& owner) const {
    auto it = browsers.find(&owner);
    return it != browsers.end() ? it->second->Widget() : nullptr;
}

}  // namespace tavrin::ui
