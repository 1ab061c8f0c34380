// The native parts of one window, one per owner control: the line editor of the Edit being
// edited, the text editors of RichEdits and the browsers of WebBrowsers. They are children of
// the window, created and placed only from layouts and event handlers, and deleted later than
// the call that gives them back, since that call may come from inside their own events.
#pragma once

#include <QPointer>

#include <map>
#include <memory>

#include "toolkit/controls/ControlHooks.h"
#include "toolkit/qt/QtEditors.h"
#include "toolkit/qt/QtWindow.h"
#include "toolkit/qt/browser/BrowserView.h"

namespace tavrin::ui {

class CQtNativeParts {
public:
    // Browsers are WebEngine views when `webEngine` and the module loads, else rich-text views.
    CQtNativeParts(CQtWindow& window, bool webEngine);
    ~CQtNativeParts();
    CQtNativeParts(const CQtNativeParts&) = delete;
    CQtNativeParts& operator=(const CQtNativeParts&) = delete;

    void OpenLineEditor(CEdit& owner, const LineEditorSettings& settings);
    void PlaceLineEditor(CEdit& owner, const Rect& area);
    void SetLineEditorText(CEdit& owner, const std::u16string& text);
    void CloseLineEditor(CEdit& owner);

    bool CreateTextEditor(CRichEdit& owner, const TextEditorSettings& settings);
    void PlaceTextEditor(CRichEdit& owner, const Rect& area);
    void ShowTextEditor(CRichEdit& owner, bool visible);
    void ScrollTextEditor(CRichEdit& owner, Point offset);
    void SetTextEditorText(CRichEdit& owner, const std::u16string& text);
    void FocusTextEditor(CRichEdit& owner);
    void DestroyTextEditor(CRichEdit& owner);

    void CreateBrowser(CWebBrowser& owner, const Rect& area, bool visible);
    void PlaceBrowser(CWebBrowser& owner, const Rect& area);
    void ShowBrowser(CWebBrowser& owner, bool visible);
    void NavigateBrowser(CWebBrowser& owner, const std::u16string& url);
    void SetBrowserHtml(CWebBrowser& owner, const std::u16string& html);
    void DestroyBrowser(CWebBrowser& owner);

    // The window's first frame is out: text editors asked for before it are made now. The
    // first frame shows no editor text (a window starts with empty result boxes), and making
    // the first QTextEdit is part of the start-up's cost.
    void OnFirstFrame();

    // For tests: the native widget of an owner, or null.
    CQtLineEditor* LineEditorOf(const CEdit& owner) const;
    CQtTextEditor* TextEditorOf(const CRichEdit& owner) const;
    QWidget* BrowserOf(const CWebBrowser& owner) const;

private:
    // A text editor asked for before the first frame, with what was asked of it since.
    struct PendingTextEditor {
        CRichEdit* owner;
        TextEditorSettings settings;
        Point offset;
        bool focus = false;
    };

    void MakeTextEditor(CRichEdit& owner, const TextEditorSettings& settings);
    // A key an editor gave back reaches the window; when the toolkit's focus then left the
    // editor's owner, the keyboard goes back to the window too.
    void HandBackKey(const WindowMessage& message, QWidget* editor, const CControl& owner);
    void Dispose(QWidget* widget);

    CQtWindow& window;
    bool webEngine;
    // Reports that come back from the loop check it: once the parts are gone, they are dropped.
    std::shared_ptr<char> lifetime = std::make_shared<char>(0);
    std::map<const CEdit*, QPointer<CQtLineEditor>> lineEditors;
    std::map<const CRichEdit*, QPointer<CQtTextEditor>> textEditors;
    std::map<const CRichEdit*, PendingTextEditor> pendingTextEditors;
    bool framed = false;
    std::map<const CWebBrowser*, std::unique_ptr<IBrowserView>> browsers;
};

}  // namespace tavrin::ui
