// blxmain's start-up: the intro player, the machine probe and its screen, then the game's own set-up.
#include "display/Images.h"
#include "flow/Flow.h"
#include "hardware/Hardware.h"
#include "state/Seams.h"

namespace blx {

Screen StartUp(Game& g)
{
    g.pc.Shell("aaplay intro.scr");

    const Int ProbeCpu = DetectCpuClass(g);
    const Int ProbeSvga = DetectSvgaChipset(g);
    const Int ProbeVideoKb = GetVideoMemoryKb(g);
    const Int ProbeMouseButtons = DetectMouse(g);

    // The probe screen, in the text mode the intro player left.
    MoveTextCursor(g, 1, 1);
    PrintText(g, "    COMPUTERTYP:");
    PrintNumber(g, ProbeCpu, true);
    if (ProbeSvga <= 0) {
        PrintText(g, "NO SVGACARD!", true);
        return Screen::End;
    }
    MoveTextCursor(g, 2, 1);
    PrintText(g, "  SUPER-VGA CARD FOUND", true);
    PrintText(g, "  ");
    PrintNumber(g, ProbeVideoKb);
    PrintText(g, "KB VGA-MEMORY", true);
    if (DetectMouse(g) > 0) {
        PrintText(g, "MOUSE WITH");
        PrintNumber(g, ProbeMouseButtons);
        PrintText(g, "BUTTONS FOUND!", true);
    }
    InitMouse(g);

    // Only a key, or a button value of 2 or more, goes on: the left button alone does not.
    for (;;) {
        if (!g.pc.ReadKey().empty())
            break;
        ReadMouse(g, g.MouseX, g.MouseY, g.MouseButtons);
        if (g.MouseButtons >= 2)
            break;
    }

    FillPasswordTable(g);
    g.StarLayerSize = ToInt(75.0f / 3.0f);
    g.StarCount = Int(3 * g.StarLayerSize);
    g.FloorTimer = 870;
    // The arrays of the game object were created with it, every element 0 or empty.
    ClearScreen(g);
    g.SoundMode = 0;
    ClearScreen(g);
    return Screen::NewGame;
}

} // namespace blx
