// tavrin-cli cases: the case library on the command line.
#pragma once

#include "app/cli/OutputStream.h"

namespace tavrin {

// Runs `tavrin-cli cases ARGS…` (argv[0] is the word "cases"): add, list, find, show, note,
// tag, delete, export, import, backup. Answers the exit status: 0 done, 1 for a message (no
// such case, nothing found, a line without a chart), 2 for a failure (bad arguments, the
// library busy, unreadable or unwritable).
int RunCasesCommand(int argc, const char* const* argv, COutputStream& out);

// The usage text of tavrin-cli cases.
const char* CasesHelpText();

}  // namespace tavrin
