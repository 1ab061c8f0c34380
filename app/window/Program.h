// The program's run from start to end, on whichever window backend the entry hands it.
#pragma once

#include "toolkit/resources/ResourceRegistry.h"
#include "toolkit/window/WindowBackend.h"

namespace tavrin {

// Prepares the backend, creates the main window from the skin in `resources`, centres and
// shows it, runs the loop until the program ends and shuts down. Answers 0, also when the
// apartment or the window cannot be had; a skin whose layout cannot be built has then already
// asked the backend to end the process with the toolkit's exit code.
int RunTavrin(ui::IWindowBackend& backend, const ui::CResourceRegistry& resources);

}  // namespace tavrin
