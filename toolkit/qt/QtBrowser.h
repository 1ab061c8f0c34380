// The browser of a WebBrowser control: the WebEngine view from the browser module, loaded the
// first time one is created, or a plain rich-text view when the module is not there.
#pragma once

#include <memory>

#include "toolkit/qt/browser/BrowserView.h"

class QWidget;

namespace tavrin::ui {

// Where the module was found ("" before the first browser or when it was not).
QString BrowserModulePath();

// A new view under `parent`: the module's WebEngine view when it loads, else the rich-text view.
std::unique_ptr<IBrowserView> CreateBrowserView(QWidget* parent, BrowserViewEvents events);

// The rich-text view alone: shows html of our own; a web address it cannot load is reported
// as failed (from the event loop).
std::unique_ptr<IBrowserView> CreateTextBrowserView(QWidget* parent, BrowserViewEvents events);

}  // namespace tavrin::ui
