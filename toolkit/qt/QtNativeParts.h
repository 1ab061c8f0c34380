// The native parts of one window: the line editor of an Edit being edited, the text editors of
// RichEdits and the browsers of WebBrowsers, handed out to the controls that own them. Their
// widgets are children of the window, created and placed only from layouts and event handlers,
// and deleted from the loop after their part goes, since the part may go from inside their own
// events.
#pragma once

#include <memory>

#include "toolkit/controls/ControlHooks.h"
#include "toolkit/qt/QtEditors.h"
#include "toolkit/qt/QtWindow.h"

class QWidget;

namespace tavrin::ui {

class CQtNativeParts {
public:
    // Browsers are WebEngine views when `webEngine` and the module loads, else rich-text views.
    CQtNativeParts(CQtWindow& window, bool webEngine);
    ~CQtNativeParts();
    CQtNativeParts(const CQtNativeParts&) = delete;
    CQtNativeParts& operator=(const CQtNativeParts&) = delete;

    std::unique_ptr<ILineEditorPart> OpenLineEditor(ILineEditorOwner& owner, const LineEditorSettings& settings);
    std::unique_ptr<ITextEditorPart> CreateTextEditor(ITextEditorOwner& owner, const TextEditorSettings& settings);
    // A rich-text kind is always a rich-text view: the engine's module is not even loaded.
    std::unique_ptr<IBrowserPart> CreateBrowser(IBrowserOwner& owner, const Rect& area, bool visible,
                                                BrowserKind kind);

    // The window's first frame is out: text editors asked for before it are made now. The
    // first frame shows no editor text (a window starts with empty result boxes), and making
    // the first QTextEdit is part of the start-up's cost.
    void OnFirstFrame();

    // For tests: the widget behind a part a Qt backend handed out, or null.
    static CQtLineEditor* WidgetOf(const ILineEditorPart* part);
    static CQtTextEditor* WidgetOf(const ITextEditorPart* part);
    static QWidget* WidgetOf(const IBrowserPart* part);

    // What the parts share with the window's parts, and keep while they live.
    struct Shared;

private:
    std::shared_ptr<Shared> shared;
};

}  // namespace tavrin::ui
