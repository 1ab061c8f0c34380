#include "toolkit/qt/QtNativeParts.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <vector>

#include "toolkit/qt/QtBrowser.h"
#include "toolkit/qt/QtText.h"
#include "toolkit/qt/browser/BrowserView.h"

namespace tavrin::ui {

class CQtTextEditorPart;
class CQtLineEditorPart;

struct CQtNativeParts::Shared {
    QPointer<CQtWindow> window;
    bool webEngine = false;
    bool framed = false;                      // the first frame is out
    std::vector<CQtTextEditorPart*> waiting;  // text editors to make after it
    std::vector<CQtLineEditorPart*> waitingLines;  // line editors, the same
};

namespace {

// Hides a widget that is going and deletes it from the loop. The keyboard must not stay with it.
void Dispose(QWidget* widget, CQtWindow* window) {
    if (widget == nullptr) return;
    if (window != nullptr && widget->hasFocus()) window->setFocus(Qt::OtherFocusReason);
    widget->hide();
    widget->deleteLater();
}

// A key an editor gave back reaches the window; when the toolkit's focus then left the editor's
// owner, the keyboard goes back to the window too. The owner is asked only while the editor
// still has the keyboard: a window that closed meanwhile (Escape) took its editors away first.
template <typename Owner>
void HandBackKey(const QPointer<CQtWindow>& window, const WindowMessage& message, const QPointer<QWidget>& editor,
                 const Owner& owner) {
    if (!window) return;
    window->Deliver(message);
    if (window && editor && editor->hasFocus() && !owner.OwnerHasFocus()) window->setFocus(Qt::TabFocusReason);
}

}  // namespace

// Opened before the window's first frame (the input box focused at start), the editor is made
// after it, from what was asked of it meanwhile; until then the Edit draws its own text.
class CQtLineEditorPart final : public ILineEditorPart {
public:
    CQtLineEditorPart(std::shared_ptr<CQtNativeParts::Shared> shared, ILineEditorOwner& owner,
                      const LineEditorSettings& settings)
        : shared(std::move(shared)), owner(owner), settings(settings) {
        if (this->shared->framed) {
            Make();
        } else {
            this->shared->waitingLines.push_back(this);
        }
    }
    ~CQtLineEditorPart() override {
        std::erase(shared->waitingLines, this);
        if (widget) widget->Detach();
        Dispose(widget, shared->window);
    }
    void Make() {
        if (widget || !shared->window) return;
        CQtWindow& window = *shared->window;
        widget = new CQtLineEditor(&window, settings, window.Fonts());
        const QPointer<CQtWindow> win(&window);
        const QPointer<QWidget> guard(widget.data());
        ILineEditorOwner& editorOwner = owner;
        widget->handBack = [win, guard, &editorOwner](const WindowMessage& message) {
            HandBackKey(win, message, guard, editorOwner);
        };
        widget->onEdited = [&editorOwner](const QString& text) { editorOwner.OnEditorTextChanged(ToU16(text)); };
        // The owner lets this part go in its answer: the widget is detached from then on.
        widget->onFocusLost = [&editorOwner] { editorOwner.OnEditorClosed(); };
        widget->show();
        widget->selectAll();
        widget->setFocus(Qt::OtherFocusReason);
    }
    void Place(const Rect& area) override {
        settings.area = area;
        if (widget) widget->setGeometry(ToQRect(area));
    }
    void SetText(const std::u16string& text) override {
        settings.text = text;
        if (widget) widget->SetTextQuietly(ToQString(text));
    }
    void SetCompletions(const std::vector<std::u16string>& entries, CompletionMode mode) override {
        settings.completions = entries;
        settings.completionMode = mode;
        if (widget) widget->SetCompletions(entries, mode);
    }
    bool ShowsText() const override { return widget != nullptr; }
    CQtLineEditor* Widget() const { return widget.data(); }

private:
    std::shared_ptr<CQtNativeParts::Shared> shared;
    ILineEditorOwner& owner;
    LineEditorSettings settings;  // until the widget is made, and what it was made with
    QPointer<CQtLineEditor> widget;
};


// Asked for before the window's first frame, the editor is made after it, from what was asked
// of it meanwhile.
class CQtTextEditorPart final : public ITextEditorPart {
public:
    CQtTextEditorPart(std::shared_ptr<CQtNativeParts::Shared> shared, ITextEditorOwner& owner,
                      const TextEditorSettings& settings)
        : shared(std::move(shared)), owner(owner), settings(settings) {
        if (this->shared->framed) {
            Make();
        } else {
            this->shared->waiting.push_back(this);
        }
    }
    ~CQtTextEditorPart() override {
        std::erase(shared->waiting, this);
        if (!widget) return;
        widget->Detach();
        Dispose(widget, shared->window);
    }

    void Make() {
        if (widget || !shared->window) return;
        CQtWindow& window = *shared->window;
        widget = new CQtTextEditor(&window, settings, window.Fonts());
        settings.text.clear();  // the widget holds it now
        const QPointer<CQtWindow> win(&window);
        const QPointer<QWidget> guard(widget.data());
        widget->handBack = [win, guard, this](const WindowMessage& message) { HandBackKey(win, message, guard, owner); };
        widget->onEdited = [this](const QString& text) { owner.OnEditorTextChanged(ToU16(text)); };
        widget->onScrolled = [this](Point at) { owner.OnEditorScrolled(at); };
        widget->onFocused = [this] { owner.OnEditorFocused(); };
        // The extent changes while the editor lays out its text, which may be inside its own
        // paint: the toolkit hears of it from the loop, while this part still lives.
        std::weak_ptr<char> alive = lifetime;
        widget->onContentSize = [this, alive](Size) {
            QTimer::singleShot(0, widget.data(), [this, alive] {
                if (!alive.expired() && widget) owner.SetContentSize(widget->ContentSize());
            });
        };
        owner.SetContentSize(widget->ContentSize());
        widget->ScrollQuietly(offset);
        if (focusWanted) Focus();
    }

    void Place(const Rect& area) override {
        if (widget) {
            widget->setGeometry(ToQRect(area));
        } else {
            settings.area = area;
        }
    }
    void Show(bool visible) override {
        if (!widget) {
            settings.visible = visible;
            return;
        }
        if (!visible && widget->hasFocus() && shared->window) shared->window->setFocus(Qt::OtherFocusReason);
        widget->setVisible(visible);
    }
    void Scroll(Point at) override {
        offset = at;
        if (widget) widget->ScrollQuietly(at);
    }
    void SetText(const std::u16string& text) override {
        if (widget) {
            widget->SetTextQuietly(ToQString(text));
        } else {
            settings.text = text;
            settings.colors.clear();
        }
    }
    void SetColors(const std::vector<TextColorRun>& runs) override {
        if (widget) {
            widget->SetColorsQuietly(runs);
        } else {
            settings.colors = runs;
        }
    }
    void SetFont(const FontStyle& font) override {
        settings.font = font;
        if (widget && shared->window) widget->setFont(shared->window->Fonts().FontFor(font));
    }
    void SetWrapFromLine(size_t line) override {
        if (widget) {
            widget->SetWrapFromLineQuietly(line);
        } else {
            settings.wrapFrom = line;
        }
    }
    void Focus() override {
        focusWanted = !widget;
        if (widget && widget->isVisible() && !widget->hasFocus()) widget->setFocus(Qt::TabFocusReason);
    }
    CQtTextEditor* Widget() const { return widget.data(); }

private:
    std::shared_ptr<CQtNativeParts::Shared> shared;
    ITextEditorOwner& owner;
    TextEditorSettings settings;  // until the widget is made
    Point offset;
    bool focusWanted = false;
    QPointer<CQtTextEditor> widget;
    // Reports that come back from the loop check it: once the part is gone, they are dropped.
    std::shared_ptr<char> lifetime = std::make_shared<char>(0);
};

namespace {

class CQtBrowserPart final : public IBrowserPart {
public:
    CQtBrowserPart(CQtWindow& window, bool webEngine, IBrowserOwner& owner, const Rect& area, bool visible)
        : window(&window) {
        // The view reports from the loop; a report for a part that went meanwhile is dropped.
        std::weak_ptr<char> alive = lifetime;
        auto report = [alive, &owner](bool failed) {
            return [alive, &owner, failed](const QUrl& url) {
                if (alive.expired()) return;
                const std::u16string address = ToU16(url.toString());
                failed ? owner.OnLoadFailed(address) : owner.OnLoadFinished(address);
            };
        };
        BrowserViewEvents events{report(false), report(true)};
        view = webEngine ? CreateBrowserView(&window, std::move(events))
                         : CreateTextBrowserView(&window, std::move(events));
        QWidget* widget = view->Widget();
        widget->setGeometry(ToQRect(area));
        widget->setVisible(visible);
    }
    ~CQtBrowserPart() override {
        // The keyboard must not stay inside a view that is going; the view deletes its widget.
        QWidget* widget = view->Widget();
        if (window && widget != nullptr && widget->isAncestorOf(QApplication::focusWidget())) {
            window->setFocus(Qt::OtherFocusReason);
        }
    }
    void Place(const Rect& area) override {
        if (QWidget* widget = view->Widget()) widget->setGeometry(ToQRect(area));
    }
    void Show(bool visible) override {
        QWidget* widget = view->Widget();
        if (widget == nullptr) return;
        if (!visible && window && widget->isAncestorOf(QApplication::focusWidget())) {
            window->setFocus(Qt::OtherFocusReason);
        }
        widget->setVisible(visible);
    }
    void Navigate(const std::u16string& url) override { view->Navigate(QUrl(ToQString(url))); }
    void SetHtml(const std::u16string& html) override { view->SetHtml(ToQString(html)); }
    QWidget* Widget() const { return view->Widget(); }

private:
    QPointer<CQtWindow> window;
    std::unique_ptr<IBrowserView> view;
    std::shared_ptr<char> lifetime = std::make_shared<char>(0);
};

}  // namespace

CQtNativeParts::CQtNativeParts(CQtWindow& window, bool webEngine) : shared(std::make_shared<Shared>()) {
    shared->window = &window;
    shared->webEngine = webEngine;
}

CQtNativeParts::~CQtNativeParts() {
    // Parts that outlive the window's parts do nothing more: their widgets go with the window.
    shared->window = nullptr;
}

std::unique_ptr<ILineEditorPart> CQtNativeParts::OpenLineEditor(ILineEditorOwner& owner,
                                                                const LineEditorSettings& settings) {
    if (!shared->window) return nullptr;
    return std::make_unique<CQtLineEditorPart>(shared, owner, settings);
}

std::unique_ptr<ITextEditorPart> CQtNativeParts::CreateTextEditor(ITextEditorOwner& owner,
                                                                  const TextEditorSettings& settings) {
    if (!shared->window) return nullptr;
    return std::make_unique<CQtTextEditorPart>(shared, owner, settings);
}

std::unique_ptr<IBrowserPart> CQtNativeParts::CreateBrowser(IBrowserOwner& owner, const Rect& area, bool visible,
                                                            BrowserKind kind) {
    if (!shared->window) return nullptr;
    const bool engine = shared->webEngine && kind == BrowserKind::BROWSER_WEB;
    return std::make_unique<CQtBrowserPart>(*shared->window, engine, owner, area, visible);
}

void CQtNativeParts::OnFirstFrame() {
    shared->framed = true;
    std::vector<CQtLineEditorPart*> lines;
    lines.swap(shared->waitingLines);
    for (CQtLineEditorPart* part : lines) part->Make();
    std::vector<CQtTextEditorPart*> waiting;
    waiting.swap(shared->waiting);
    for (CQtTextEditorPart* part : waiting) part->Make();
}

CQtLineEditor* CQtNativeParts::WidgetOf(const ILineEditorPart* part) {
    const auto* qt = dynamic_cast<const CQtLineEditorPart*>(part);
    return qt != nullptr ? qt->Widget() : nullptr;
}

CQtTextEditor* CQtNativeParts::WidgetOf(const ITextEditorPart* part) {
    const auto* qt = dynamic_cast<const CQtTextEditorPart*>(part);
    return qt != nullptr ? qt->Widget() : nullptr;
}

QWidget* CQtNativeParts::WidgetOf(const IBrowserPart* part) {
    const auto* qt = dynamic_cast<const CQtBrowserPart*>(part);
    return qt != nullptr ? qt->Widget() : nullptr;
}

}  // namespace tavrin::ui
