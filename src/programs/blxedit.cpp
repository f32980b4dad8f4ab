// blxedit: the level editor. Draws levels on the game's own board, plays them at once in the game's
// play loop, lets a bot play them through, and saves them into a pack folder (--levels DIR) that
// blxmain --levels DIR plays.
#include "editor/Editor.h"
#include "programs/DataFiles.h"
#include "programs/HostMain.h"
#include "session/Folders.h"

#include <memory>

int main(int argc, char** argv)
{
    blx::ProgramEntry entry;
    entry.name = "blxedit";
    entry.about = "The BLX level editor: draw a level, play it, let the bot play it, save it in a pack "
                  "(--levels DIR)";
    entry.dataSet = blx::GameDataSet;
    entry.makesPack = true;
    entry.run = [](blx::ProgramRun& run) {
        const auto& config = run.pc.Config();
        blx::EditorSetup setup;
        setup.packFolder = config.packDir;
        // In a window without --levels the levels go to the player's own pack; headless runs keep
        // them for the run.
        if (!setup.packFolder && !run.headless)
            if (const auto mine = blx::PlayerSaveFolder("levels"))
                setup.packFolder = *mine;
        if (config.packDir)
            setup.pictureFolders.push_back(*config.packDir);
        setup.pictureFolders.push_back(config.dataDir);
        setup.dataFolder = config.dataDir;
        setup.botMachine = config;
        const auto game = std::make_shared<blx::Game>(run.pc);
        const auto editor = std::make_shared<blx::Editor>(*game, std::move(setup));
        // The dump shares the editor, so it stays valid however long the host keeps it.
        run.stateDump = [game, editor] { return editor->Dump(); };
        editor->Run();
    };
    return blx::RunHosted(argc, argv, entry);
}
