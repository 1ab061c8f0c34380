// The main window over the headless backend, with the embedded skin, and the input a person
// would give it, delivered as the message loop delivers it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/window/TavrinCx.h"
#include "base/Utf.h"
#include "skin/ProgramResources.h"
#include "toolkit/headless/HeadlessBackend.h"
#include "toolkit/resources/ResourceRegistry.h"

namespace tavrin::test {

inline ui::Point CentreOf(const ui::CControl& control) {
    const ui::Rect& r = control.Pos();
    return ui::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A created window at 500 x 400; it deletes itself when destroyed, and the fixture destroys
// it at the end unless a test already did.
class CWindowFixture {
public:
    // With stores, the window reads and keeps its settings and history there; textEditors:
    // the backend hands out the result box's editor.
    explicit CWindowFixture(const ProgramStores& stores = {}, bool textEditors = false) {
        backend.textEditorShowsText = textEditors;
        window = new CTavrinCx(backend, resources, &deleted);
        window->UseStores(stores);
        created = window->Create(TavrinWindowParams());
        window->UpdateLayout();
    }
    ~CWindowFixture() {
        if (!deleted) window->Destroy();
    }
    CWindowFixture(const CWindowFixture&) = delete;
    CWindowFixture& operator=(const CWindowFixture&) = delete;

    // One message as the loop hands it over: PreTranslate first, the layout brought up to
    // date as before a paint.
    void Deliver(const ui::WindowMessage& message) {
        if (deleted) return;
        window->UpdateLayout();
        ui::DeliverMessage(*window, message);
    }
    void Click(ui::Point at) {
        Deliver(ui::WindowMessage::Pointer(ui::MessageKind::PointerMove, at));
        Deliver(ui::WindowMessage::Pointer(ui::MessageKind::PointerDown, at));
        Deliver(ui::WindowMessage::Pointer(ui::MessageKind::PointerUp, at));
    }
    void Click(const std::string& name) {
        window->UpdateLayout();
        ui::CControl* control = window->FindControl(name);
        ASSERT_NE(control, nullptr) << name;
        Click(CentreOf(*control));
    }
    void Press(ui::Key key) { Deliver(ui::WindowMessage::KeyPress(key)); }
    // Messages the window posted to the loop (quit, close), in order.
    std::vector<ui::MessageKind> Posted() const {
        std::vector<ui::MessageKind> kinds;
        for (const ui::WindowMessage& m : backend.queue) kinds.push_back(m.kind);
        return kinds;
    }

    ui::CHeadlessBackend backend;
    ui::CResourceRegistry resources{skin::ProgramResources()};
    bool deleted = false;
    bool created = false;
    CTavrinCx* window = nullptr;
};

}  // namespace tavrin::test
