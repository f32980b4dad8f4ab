// blxalt: the same game without the hardware layer, paced by calibrated busy loops.
#include "flow/Flow.h"
#include "programs/DataFiles.h"
#include "programs/HostMain.h"
#include "programs/PointerRange.h"
#include "state/StateDump.h"

#include <memory>

int main(int argc, char** argv)
{
    blx::ProgramEntry entry;
    entry.name = "blxalt";
    entry.about = "BLX, the brick-and-paddle ball game (the build without the hardware layer)";
    entry.dataSet = blx::GameDataSet;
    entry.saves = true;
    entry.savedFiles = blx::GameSavedFiles;
    entry.run = [](blx::ProgramRun& run) {
        // The dump shares the game, so it stays valid however long the host keeps it.
        const auto game = std::make_shared<blx::Game>(run.pc);
        run.stateDump = [game] { return blx::DumpState(*game); };
        run.pointerRange = [game] { return blx::PointerRangeOf(*game); };
        blx::RunGame(*game);
    };
    return blx::RunHosted(argc, argv, entry);
}
