// The program's run from start to end, on whichever window backend the entry hands it.
#pragma once

#include "app/QueryFlow.h"
#include "toolkit/resources/ResourceRegistry.h"
#include "toolkit/window/WindowBackend.h"

namespace tavrin {

// Creates the main window from the skin in `resources`, its queries on `query`, centres and
// shows it, runs the loop until the program ends and destroys the window. Answers 0, also when
// the window cannot be had; a skin whose layout cannot be built has then already asked the
// backend to end the process with the toolkit's exit code.
int RunTavrin(ui::IWindowBackend& backend, const ui::CResourceRegistry& resources,
              const QueryOptions& query = {});

class CTavrinCx;

// RunTavrin from the window object on, for a window made on the heap by the caller (a measuring
// subclass): `deleted` is the flag the window's destructor sets.
int RunWindow(ui::IWindowBackend& backend, CTavrinCx& window, const bool& deleted);

}  // namespace tavrin
