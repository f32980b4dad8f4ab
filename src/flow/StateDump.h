// The game's program-wide variables as one JSON object, each under its own name, arrays from their
// lower bound; for the script host's `state` command.
#pragma once
#include "flow/Game.h"

#include <string>

namespace blx {

// Returns the text by value, so the caller owns it and later play does not change it. The
// VisitVariables templates below supply the variables: each calls back with a name and a reference
// to the member itself, copying nothing.
std::string DumpState(const Game& g);

} // namespace blx
