// The machine probe on emulated machines: every card with every size it comes with, the VESA BIOS
// before every register test, the cached result, the restored mode, and the processor classes.
#include "Harness.h"
#include "hardware/Hardware.h"
#include "pc/CardModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace blx {
namespace {

using test::TestMachine;

MachineConfig Machine(std::string svga, int kb, int cpu = 486)
{
    MachineConfig config;
    config.cpuClass = cpu;
    config.svga = std::move(svga);
    config.videoKb = kb;
    return config;
}

VideoCard& CardOf(TestMachine& m)
{
    // The reference points into the machine, so it is good only as long as m lives.
    return m.pc.Video().Card();
}

struct CardCase
{
    const char* card;
    // This can differ from found: a VESA card with 768 KB reports 512, because the sizes it
    // reports come from the modes that fit.
    int kb;    // video memory the card is built with
    Int code;  // what the probe finds
    Int found; // and the memory it reports
};

// One row for each card and size. The card "none" has 256 KB but expects code 0 and memory 0, as
// without a detected chipset no size is reported.
const CardCase CardCases[] = {
    {"vesa", 256, 16, 256},
    {"vesa", 512, 16, 512},
    {"vesa", 768, 16, 512},
    {"vesa", 1024, 16, 1024},
    {"vesa", 2048, 16, 2048},
    {"ati", 256, 2, 256},
    {"ati", 512, 2, 512},
    {"ati", 1024, 2, 1024},
    {"everex", 256, 7, 256},
    {"everex", 512, 7, 512},
    {"everex", 1024, 7, 1024},
    {"everex", 2048, 7, 2048},
    {"code9", 512, 9, 512},
    {"trident", 256, 13, 256},
    {"trident", 512, 13, 512},
    {"trident", 1024, 13, 1024},
    {"trident", 2048, 13, 2048},
    {"trident-old", 512, 13, 512},
    {"everex-trident", 256, 13, 256},
    {"everex-trident", 512, 13, 512},
    {"everex-trident", 1024, 13, 1024},
    {"everex-trident", 2048, 13, 2048},
    {"video7", 256, 17, 256},
    {"video7", 512, 17, 512},
    {"video7", 1024, 17, 1024},
    {"genoa", 512, 8, 512},
    {"paradise", 256, 11, 256},
    {"paradise", 512, 11, 512},
    {"paradise", 1024, 11, 1024},
    {"chips", 256, 5, 256},
    {"chips", 512, 5, 512},
    {"chips", 1024, 5, 1024},
    {"et4000", 256, 15, 256},
    {"et4000", 512, 15, 512},
    {"et4000", 1024, 15, 1024},
    {"et3000", 256, 14, 256},
    {"et3000", 512, 14, 512},
    {"ahead-a", 512, 3, 512},
    {"ahead-b", 512, 4, 512},
    {"cirrus", 256, 6, 256},
    {"cirrus", 512, 6, 512},
    {"cirrus", 1024, 6, 1024},
    {"cirrus", 2048, 6, 2048},
    {"cirrus-old", 256, 1, 256},
    {"cirrus-old", 512, 1, 512},
    {"cirrus-old", 1024, 1, 1024},
    {"oak", 256, 10, 256},
    {"oak", 512, 10, 512},
    {"oak", 1024, 10, 1024},
    {"code18", 256, 18, 256},
    {"code18", 512, 18, 512},
    {"code18", 1024, 18, 1024},
    {"code18", 2048, 18, 2048},
    {"code19", 256, 19, 256},
    {"code19", 512, 19, 512},
    {"code19", 1024, 19, 1024},
    {"code20", 1024, 20, 1024},
    {"code12", 256, 12, 256},
    {"code12", 512, 12, 512},
    {"code12", 768, 12, 768},
    {"code12", 1024, 12, 1024},
    {"code12", 2048, 12, 2048},
    {"none", 256, 0, 0},
};

TEST(Probe, EveryCardWithEverySizeGivesItsCodeAndMemory)
{
    for (const CardCase& c : CardCases) {
        SCOPED_TRACE(std::string(c.card) + " " + std::to_string(c.kb) + " KB");
        // Each row needs a new machine, since a successful probe is cached in the game state and
        // would answer for the next row.
        TestMachine m(Machine(c.card, c.kb));
        // Detection has to run first; the memory size is a result it stores, and reads 0 until
        // then.
        EXPECT_EQ(DetectSvgaChipset(m.g()), c.code);
        EXPECT_EQ(GetVideoMemoryKb(m.g()), c.found);
    }
}

TEST(Probe, TheCaseTableCoversEveryCardAndSize)
{
    std::set<std::pair<std::string, int>> covered;
    for (const CardCase& c : CardCases)
        covered.emplace(c.card, c.kb);
    // The names and sizes come from the card model, so a card or size added there without a row in
    // the table fails here.
    for (const std::string& name : VideoCardNames())
        for (const int kb : CardSizes(name))
            EXPECT_TRUE(covered.count({name, kb})) << name << " " << kb << " KB";
}

TEST(Probe, VesaBiosWinsOverEveryRegisterTest)
{
    for (const std::string& name : VideoCardNames()) {
        // The plain VESA card is left out because its name already stands for the VESA BIOS; the
        // other cards get it through the "+vesa" suffix.
        if (name == "vesa")
            continue;
        const std::vector<int> sizes = CardSizes(name);
        // The largest size lets the expected value reach as high a mode as the card allows.
        const int kb = *std::max_element(sizes.begin(), sizes.end());
        SCOPED_TRACE(name + "+vesa, " + std::to_string(kb) + " KB");
        TestMachine m(Machine(name + "+vesa", kb));
        // Code 16 must win although the card's own registers would still identify it, so the VESA
        // test has to stay ahead of the register tests.
        EXPECT_EQ(DetectSvgaChipset(m.g()), 16);
        // The largest of the modes 107h, 105h, 101h the memory holds; 256 KB holds none of them.
        const Int expected = kb >= 2048 ? 2048 : kb >= 1024 ? 1024 : kb >= 512 ? 512 : 256;
        EXPECT_EQ(GetVideoMemoryKb(m.g()), expected);
    }
}

TEST(Probe, SecondCallAfterSuccessKeepsTheResultWithoutTouchingTheCard)
{
    TestMachine m(Machine("code12", 768));
    ASSERT_EQ(DetectSvgaChipset(m.g()), 12);
    // Written after the first detection, whose mode set clears the screen. If the second call set
    // the mode again, the text would be gone.
    m.pc.Text().Write("KEPT");
    // The card's access counter and the machine's clock are noted here, so even a single port
    // access or interrupt in the second call would show.
    const uint64_t accesses = CardOf(m).Accesses();
    const uint64_t now = m.pc.Now();

    EXPECT_EQ(DetectSvgaChipset(m.g()), 12);
    EXPECT_EQ(GetVideoMemoryKb(m.g()), 768);
    EXPECT_EQ(CardOf(m).Accesses(), accesses);
    EXPECT_EQ(m.pc.Now(), now);               // no port, no interrupt: the mode was not set again either
    EXPECT_EQ(m.pc.Text().CharAt(0, 0), 'K'); // the screen was not cleared
}

TEST(Probe, SecondCallAfterFailureProbesAgain)
{
    TestMachine m(Machine("none", 256));
    EXPECT_EQ(DetectSvgaChipset(m.g()), 0);
    // The done flag stays 0 after a failure, and that is what lets the next call probe again.
    EXPECT_EQ(m.g().Probe.SvgaProbeDone, 0);
    const uint64_t accesses = CardOf(m).Accesses();
    EXPECT_GT(accesses, 0u);

    EXPECT_EQ(DetectSvgaChipset(m.g()), 0);
    // Exactly twice the count: the second probe goes through the same accesses as the first,
    // neither cut short nor starting from changed registers.
    EXPECT_EQ(CardOf(m).Accesses(), 2 * accesses);
    EXPECT_EQ(GetVideoMemoryKb(m.g()), 0);
}

TEST(Probe, VideoMemoryIsZeroBeforeAnyDetection)
{
    TestMachine m(Machine("vesa", 2048));
    EXPECT_EQ(GetVideoMemoryKb(m.g()), 0);
}

TEST(Probe, DetectionSetsTheKeptModeAgain)
{
    struct Case
    {
        const char* card;
        uint8_t mode;
    };
    // One card that is not found and one that is, each in text mode 03h and graphics mode 13h, so
    // both outcomes of the probe must set the mode again.
    for (const Case c :
         {Case{"none", 0x03}, Case{"none", 0x13}, Case{"et3000", 0x03}, Case{"et3000", 0x13}}) {
        SCOPED_TRACE(std::string(c.card) + " in mode " + std::to_string(c.mode));
        TestMachine m(Machine(c.card, 256));
        Regs set;
        // Interrupt 10h with AH = 0 sets the mode in AL. The mode numbers fit in a byte, so AH
        // stays 0.
        set.ax = c.mode;
        m.pc.Interrupt(0x10, set);
        // The marks go in after this mode set, which would otherwise wipe them. The text serves
        // the check in mode 03h and the byte at 1000 the one in mode 13h.
        m.pc.Text().Write("OLD");
        m.pc.VideoMemory()[1000] = 9;

        DetectSvgaChipset(m.g());
        EXPECT_EQ(m.pc.VideoMode(), c.mode);
        // The mode set clears the screen of that mode.
        if (c.mode == 0x03)
            EXPECT_EQ(m.pc.Text().ToUtf8(), "");
        else
            EXPECT_EQ(m.pc.VideoMemory()[1000], 0);
    }
}

TEST(Probe, RegistersAreLeftAsTheTestsLeaveThem)
{
    struct Case
    {
        const char* card;
        int kb;
        // Bank and index together name one register of the card, read after the probe has
        // finished.
        CardBank bank;
        uint8_t index;
        uint8_t expected;
        const char* why;
    };
    // Some tests put a register back and others leave their own value in it. Several rows watch a
    // register changed by a test for another chipset, as code18 does for the Oak test, so they
    // also depend on the order in which the tests run.
    const Case cases[] = {
        {"et3000", 256, CardBank::Attribute, 0x16, 0x00, "the memory test restores AR16h"},
        {"ahead-b", 512, CardBank::Graphics, 0x0F, 0x01, "the Ahead test writes the old GR0Fh back"},
        {"paradise", 512, CardBank::Graphics, 0x0F, 0x05, "the Paradise test leaves its unlock value"},
        {"cirrus-old", 512, CardBank::Sequencer, 0x06, 0x12, "the older Cirrus test leaves 12h in SR06h"},
        {"code18", 512, CardBank::Sequencer, 0x06, 0x5C, "the Oak test writes the kept SR06h back"},
        {"code19", 512, CardBank::Sequencer, 0xA7, 0x87, "the code-19 test leaves its key in SRA7h"},
        {"code12", 512, CardBank::Sequencer, 0xA7, 0x3C, "the code-20 test writes the kept SRA7h back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.card) + ": " + c.why);
        TestMachine m(Machine(c.card, c.kb));
        // Guards against a probe that found nothing, where the register would say little about the
        // path taken.
        ASSERT_NE(DetectSvgaChipset(m.g()), 0);
        EXPECT_EQ(CardOf(m).Get(c.bank, c.index), c.expected);
    }
}

TEST(Probe, MemoryRulesDecodeTheConfigurationBits)
{
    struct Case
    {
        const char* card;
        CardBank bank;
        uint8_t index;
        uint8_t value;
        Int kb;
    };
    // Raw configuration bits, each read through the rule of its chipset.
    const Case cases[] = {
        {"code12", CardBank::Crtc, 0x1E, 0x00, 256},
        {"code12", CardBank::Crtc, 0x1E, 0x01, 512},
        {"code12", CardBank::Crtc, 0x1E, 0x02, 768},
        {"code12", CardBank::Crtc, 0x1E, 0x03, 1024},
        {"paradise", CardBank::Graphics, 0x0B, 0x00, 256},
        {"paradise", CardBank::Graphics, 0x0B, 0x7F, 256},
        {"oak", CardBank::Extended, 0x0D, 0x40, 1024},
        {"oak", CardBank::Extended, 0x0D, 0x3F, 512},
        {"et4000", CardBank::Crtc, 0x37, 0xF8, 256},
        {"et4000", CardBank::Crtc, 0x37, 0x0E, 512},
        {"cirrus-old", CardBank::Sequencer, 0x0A, 0xFE, 1024},
        {"code19", CardBank::Sequencer, 0xC2, 0xFF, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.card) + " register " + std::to_string(c.index) + " = " +
                     std::to_string(c.value));
        // The card is built with 256 KB and the register is then overwritten, so a larger answer
        // can come only from the bits. This must happen before detection, which stores the size.
        TestMachine m(Machine(c.card, 256));
        CardOf(m).Set(c.bank, c.index, c.value);
        DetectSvgaChipset(m.g());
        EXPECT_EQ(GetVideoMemoryKb(m.g()), c.kb);
    }
    // The wide chips of code 12: k not zero doubles m = 2 and m = 3, and leaves m = 0 and m = 1.
    const std::pair<uint8_t, Int> wide[] = {{0x00, 256}, {0x01, 512}, {0x02, 1024}, {0x03, 2048}};
    // The top two bits of CR1Ah, each alone and both together: either one is enough. With them
    // set, m = 2 gives 1024, against 768 in the table above, where CR1Ah is left alone.
    for (const uint8_t k : {uint8_t(0x40), uint8_t(0x80), uint8_t(0xC0)})
        for (const auto& [m, kb] : wide) {
            SCOPED_TRACE("code12 m = " + std::to_string(m) + ", CR1Ah = " + std::to_string(k));
            TestMachine machine(Machine("code12", 256));
            CardOf(machine).Set(CardBank::Crtc, 0x1E, m);
            CardOf(machine).Set(CardBank::Crtc, 0x1A, k);
            DetectSvgaChipset(machine.g());
            EXPECT_EQ(GetVideoMemoryKb(machine.g()), kb);
        }
}

TEST(Probe, Et3000MemoryTestUsesTheSegmentGr06hSelects)
{
    // In the text mode the final mode set clears only B800h, so the test words stay where they went.
    const std::pair<uint8_t, uint16_t> cases[] = {{0x00, 0xA000}, {0x04, 0xA000}, {0x08, 0xB000}};
    // Bits 2 and 3 of GR06h choose the memory window: values 0 and 4 select A000h, and 8 selects
    // B000h. Writing to a fixed segment would miss the card's memory in one of these cases.
    for (const auto& [gr06, segment] : cases) {
        SCOPED_TRACE("GR06h = " + std::to_string(gr06));
        TestMachine m(Machine("et3000", 512));
        // Set before detection, as the memory test has to find the window in this state.
        CardOf(m).Set(CardBank::Graphics, 0x06, gr06);
        ASSERT_EQ(DetectSvgaChipset(m.g()), 14);
        EXPECT_EQ(GetVideoMemoryKb(m.g()), 512);
        // The segment is the one expected for this GR06h, so test words written through any other
        // window would not be found at these offsets.
        EXPECT_EQ(m.pc.PeekWord(segment, 1), 0x9C65);
        EXPECT_EQ(m.pc.PeekWord(segment, 3), 0x9C65);
    }
}

TEST(Probe, EachProcessorClassGivesItsNumberAndKeepsItsFlags)
{
    // 486 is the highest class reported, so a 586 gives 486 as well.
    const std::pair<int, Int> cases[] = {{86, 86}, {286, 286}, {386, 386}, {486, 486}, {586, 486}};
    for (const auto& [cpu, expected] : cases) {
        SCOPED_TRACE("class " + std::to_string(cpu));
        TestMachine m(Machine("vesa", 2048, cpu));
        m.pc.Processor().LoadFlags(0x0246);
        // The flags are read back and not compared with the loaded value, since processor classes
        // differ in which flag bits they hold fixed. The detection flips such bits to tell the
        // classes apart, so it has to put them back.
        const uint32_t flags = m.pc.Processor().Flags();
        EXPECT_EQ(DetectCpuClass(m.g()), expected);
        EXPECT_EQ(m.pc.Processor().Flags(), flags);
    }
}

} // namespace
} // namespace blx
