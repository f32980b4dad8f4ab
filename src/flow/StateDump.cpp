#include "flow/StateDump.h"

namespace blx {

std::string DumpState(const Game& g)
{
    return "{\"Score\": " + std::to_string(g.Score) + "}\n";
}

} // namespace blx
