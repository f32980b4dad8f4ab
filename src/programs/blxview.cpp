// blxview PICTURE.ark PALETTE.hok: shows a picture under its palette, faded in from black, until a
// key or a mouse button, then fades it out. The picture author's viewer.
#include "display/Images.h"
#include "display/Palette.h"
#include "hardware/Hardware.h"
#include "programs/HostMain.h"
#include "state/Seams.h"

#include <filesystem>
#include <memory>

namespace {

// The two arguments are paths (from the current folder, or from the --data folder when one is
// given): the PC's data folder becomes the picture's folder and the program sees plain names. A
// palette from another folder is served beside the picture.
void PrepareFiles(blx::MachineConfig& config, std::vector<std::string>& args, bool dataGiven)
{
    namespace fs = std::filesystem;
    const fs::path base = dataGiven ? config.dataDir : fs::current_path();
    const fs::path picture = base / args.at(0), palette = base / args.at(1);
    for (const auto& [path, arg] : {std::pair{picture, args[0]}, std::pair{palette, args[1]}}) {
        std::error_code ec;
        if (!fs::is_regular_file(path, ec))
            throw blx::Fatal("File not found: " + arg);
    }
    std::error_code ec;
    config.dataDir = picture.parent_path().empty() ? fs::path(".") : picture.parent_path();
    if (!fs::equivalent(palette.parent_path().empty() ? fs::path(".") : palette.parent_path(), config.dataDir,
                        ec))
        config.extraFiles.push_back(palette);
    args[0] = picture.filename().string();
    args[1] = palette.filename().string();
}

} // namespace

int main(int argc, char** argv)
{
    blx::ProgramEntry entry;
    entry.name = "blxview";
    entry.arguments = "PICTURE.ark PALETTE.hok";
    entry.about =
        "Shows a BLX picture under its palette, faded in from black, until a key or a mouse button.";
    entry.argumentCount = 2;
    entry.prepare = PrepareFiles;
    entry.run = [](blx::ProgramRun& run) {
        auto game = std::make_unique<blx::Game>(run.pc);
        blx::Game& g = *game;
        blx::DetectMouse(g);
        blx::InitMouse(g);
        blx::SetGraphicsMode(g);
        g.PaletteFileName = run.arguments.at(1);
        blx::LoadPalette(g);
        blx::BlackOutDac(g);
        blx::LoadScreenImage(g, run.arguments.at(0));
        blx::FadeInFromBlack(g);
        for (;;) {
            if (!g.pc.ReadKey().empty())
                break;
            blx::ReadMouse(g, g.MouseX, g.MouseY, g.MouseButtons);
            if (g.MouseButtons != 0)
                break;
        }
        blx::FadeOutToBlack(g);
    };
    return blx::RunHosted(argc, argv, entry);
}
