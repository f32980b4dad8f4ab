// blxview PICTURE.ark PALETTE.hok: shows a picture under its palette, faded in from black, until a
// key or a mouse button, then fades it out. The picture author's viewer.
#include "display/Images.h"
#include "display/Palette.h"
#include "flow/Seams.h"
#include "hardware/Hardware.h"
#include "host/HostMain.h"

#include <memory>

int main(int argc, char** argv)
{
    blx::ProgramSpec spec;
    spec.name = "blxview";
    spec.arguments = "PICTURE.ark PALETTE.hok";
    spec.about = "shows a BLX picture under its palette";
    spec.argumentCount = 2;
    spec.run = [](blx::ProgramRun& run) {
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
    return blx::RunHosted(argc, argv, spec);
}
