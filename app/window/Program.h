// The program's run from start to end, on whichever window backend the entry hands it.
#pragma once

#include "app/QueryFlow.h"
#include "app/window/TavrinCx.h"
#include "app/window/WindowOptions.h"
#include "toolkit/resources/ResourceRegistry.h"
#include "toolkit/window/WindowBackend.h"

namespace tavrin {

// Creates the main window from the skin in `resources`, its settings and history read from
// stores and its queries on the saved settings with the options' query arguments over them,
// places it where it was (centred the first time
// or when that place is off the screen) and shows it, runs the loop until the program ends and
// destroys the window. Answers 0, also when the window cannot be had; a skin whose layout
// cannot be built has then already asked the backend to end the process with the toolkit's
// exit code.
int RunTavrin(ui::IWindowBackend& backend, const ui::CResourceRegistry& resources,
              const WindowOptions& options = {}, const ProgramStores& stores = {});

// RunTavrin from the window object on, for a window made on the heap by the caller (a measuring
// subclass): `deleted` is the flag the window's destructor sets.
int RunWindow(ui::IWindowBackend& backend, CTavrinCx& window, const bool& deleted);

}  // namespace tavrin
