// The probe screen that start-up prints, line for line, on a few machines.
#include "Harness.h"
#include "state/Seams.h"

#include <gtest/gtest.h>

namespace blx {
namespace {

TEST(ProbeScreen, ShowsWhatTheProbeFound)
{
    struct Case
    {
        int cpu;
        const char* svga;
        int kb;
        int mouse;
        Screen next;
        const char* screen; // the text screen while start-up waits, trailing blanks dropped
    };
    const Case cases[] = {
        {486, "vesa", 2048, 3, Screen::NewGame,
         "    COMPUTERTYP: 486\n  SUPER-VGA CARD FOUND\n   2048 KB VGA-MEMORY\nMOUSE WITH 3 BUTTONS "
         "FOUND!\n"},
        {386, "et3000", 256, 0, Screen::NewGame,
         "    COMPUTERTYP: 386\n  SUPER-VGA CARD FOUND\n   256 KB VGA-MEMORY\n"},
        {86, "code12", 768, 2, Screen::NewGame,
         "    COMPUTERTYP: 86\n  SUPER-VGA CARD FOUND\n   768 KB VGA-MEMORY\nMOUSE WITH 2 BUTTONS FOUND!\n"},
        {486, "none", 256, 3, Screen::End, "    COMPUTERTYP: 486\nNO SVGACARD!\n"},
        {286, "none", 256, 0, Screen::End, "    COMPUTERTYP: 286\nNO SVGACARD!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.svga) + " on a " + std::to_string(c.cpu));
        MachineConfig config;
        config.cpuClass = c.cpu;
        config.svga = c.svga;
        config.videoKb = c.kb;
        config.mouseButtons = c.mouse;
        test::TestMachine m(config);
        // Once the probe screen is complete, read it and press a key to go on.
        std::string shown;
        m.host.onRetrace = [&](Pc& pc, uint64_t) {
            if (!shown.empty() || pc.Text().ToUtf8().find("VGA-MEMORY") == std::string::npos)
                return;
            shown = pc.Text().ToUtf8();
            pc.Keys().Push(' ', scan::Space);
        };

        const Screen next = StartUp(m.g());
        EXPECT_EQ(next, c.next);
        if (next == Screen::End)
            shown = m.pc.Text().ToUtf8(); // the program ends with the screen as it is
        EXPECT_EQ(shown, c.screen);
    }
}

} // namespace
} // namespace blx
