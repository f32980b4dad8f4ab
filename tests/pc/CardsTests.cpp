// The emulated video cards as a program sees them through the ports, the video BIOS and memory.
#include "Harness.h"
#include "pc/CardModel.h"
#include "pc/RomFont.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace blx {
namespace {

using test::TestMachine;

// Drives the emulated video cards from outside, through port reads and writes, interrupt 10h and
// video memory, and compares what each card answers. The register helpers select an index on one
// port and move the data through the next port up. ChangedBits builds on them to tell which bits
// of a register really take a write, which shows whether it is present, locked or partly fixed.
// Cases that change a card's state get a machine of their own, since an opened lock would carry
// over to the next case.
MachineConfig Card(std::string svga, int kb = 512)
{
    MachineConfig config;
    config.svga = std::move(svga);
    config.videoKb = kb;
    return config;
}

uint8_t ReadRegister(Pc& pc, uint16_t indexPort, uint8_t index)
{
    // With index port 3C4h the data port is 3C5h. The index stays selected afterwards.
    pc.Out(indexPort, index);
    return pc.In(uint16_t(indexPort + 1));
}

void WriteRegister(Pc& pc, uint16_t indexPort, uint8_t index, uint8_t value)
{
    pc.Out(indexPort, index);
    pc.Out(uint16_t(indexPort + 1), value);
}

// The bits of `mask` that a write to the register changes, found by writing all zeros then all ones.
uint8_t ChangedBits(Pc& pc, uint16_t indexPort, uint8_t index, uint8_t mask = 0xFF)
{
    // Kept so that the probe can put the register back; the lock tests probe the same register
    // twice.
    const uint8_t kept = ReadRegister(pc, indexPort, index);
    WriteRegister(pc, indexPort, index, uint8_t(kept & ~mask));
    const uint8_t low = ReadRegister(pc, indexPort, index);
    WriteRegister(pc, indexPort, index, uint8_t(kept | mask));
    const uint8_t high = ReadRegister(pc, indexPort, index);
    WriteRegister(pc, indexPort, index, kept);
    // A bit counts only if it read 0 after the zeros and 1 after the ones. A floating bus reads
    // FFh both times and gives 0, and so does a locked register that keeps its value.
    return uint8_t(~low & high & mask);
}

TEST(Cards, PlainVgaDecodesOnlyTheStandardRegisters)
{
    TestMachine m(Card("none", 256));
    struct Case
    {
        uint16_t indexPort;
        uint8_t index;
        bool present;
    };
    const Case cases[] = {
        {0x3C4, 0x04, true},  {0x3C4, 0x05, false}, {0x3C4, 0x06, false}, {0x3C4, 0xA7, false},
        {0x3CE, 0x08, true},  {0x3CE, 0x09, false}, {0x3CE, 0x0F, false}, {0x3D4, 0x18, true},
        {0x3D4, 0x19, false}, {0x3D4, 0x33, false}, {0x3DE, 0x0D, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.indexPort) + " register " + std::to_string(c.index));
        if (c.present) {
            EXPECT_EQ(ChangedBits(m.pc, c.indexPort, c.index), 0xFF);
        } else {
            // Zero is written because a stored FFh could not be told from the floating bus.
            WriteRegister(m.pc, c.indexPort, c.index, 0x00);
            EXPECT_EQ(ReadRegister(m.pc, c.indexPort, c.index), 0xFF); // the floating bus
        }
    }
    for (const uint16_t port : {0x3CD, 0x3D6, 0x3D7}) {
        m.pc.Out(port, 0x00);
        EXPECT_EQ(m.pc.In(port), 0xFF) << port;
    }
}

TEST(Cards, FactoryPicksTheNearestSizeAndAddsAVesaBios)
{
    // An unknown chipset, a suffix without a chipset and a doubled suffix give no card at all.
    EXPECT_EQ(MakeVideoCard("no-such-card", 512), nullptr);
    EXPECT_EQ(MakeVideoCard("+vesa", 512), nullptr);
    EXPECT_EQ(MakeVideoCard("trident+vesa+vesa", 512), nullptr);

    // 768 lies halfway between 512 and 1024 and goes down to 512, while 1600 is nearer to 2048
    // than to 1024. The plain vesa card takes 768 as it is.
    const std::tuple<const char*, int, int> sizes[] = {
        {"genoa", 2048, 512},  {"trident", 700, 512}, {"trident", 768, 512}, {"trident", 1600, 2048},
        {"code12", 900, 1024}, {"et3000", 64, 256},   {"vesa", 768, 768},
    };
    for (const auto& [name, asked, built] : sizes)
        EXPECT_EQ(MakeVideoCard(name, asked)->Kb(), built) << name << " " << asked;

    // With "+vesa" the chipset keeps its registers and gains the VESA BIOS.
    TestMachine m(Card("cirrus+vesa", 1024));
    EXPECT_EQ(m.pc.Video().Card().Name(), "cirrus");
    Regs r;
    // Function 4F00h asks for the VESA controller information and writes it to the buffer at
    // ES:DI, here in ordinary memory. AX comes back as 004Fh: 4Fh in AL for a supported function,
    // 0 in AH for success.
    r.ax = 0x4F00;
    r.es = 0x8000;
    m.pc.Interrupt(0x10, r);
    EXPECT_EQ(r.ax, 0x004F);
    // The Cirrus unlock value reads back, so the chipset's own registers still answer beside the
    // VESA BIOS.
    WriteRegister(m.pc, 0x3C4, 0x06, 0x12);
    EXPECT_EQ(ReadRegister(m.pc, 0x3C4, 0x06), 0x12);
}

TEST(Cards, LocksOpenOnlyWithTheirKeys)
{
    struct Case
    {
        const char* card;
        const char* what;
        std::function<void(Pc&)> key;
        uint16_t indexPort;
        uint8_t index;
        uint8_t locked, open; // the bits a write changes before and after the key
    };
    // Rows with 00h in both columns use a wrong value or the wrong order, and the register has to
    // stay shut. The 3Fh for SR1Eh means that its top two bits do not change even when it is open.
    // In the last row the key takes bits 4 and 5 away: FFh less 30h is CFh.
    const Case cases[] = {
        {"et4000", "03h to 3BFh, A0h to 3D8h", [](Pc& pc) { pc.Out(0x3BF, 0x03), pc.Out(0x3D8, 0xA0); },
         0x3D4, 0x33, 0x00, 0xFF},
        {"et4000", "the key halves the wrong way round",
         [](Pc& pc) { pc.Out(0x3D8, 0xA0), pc.Out(0x3BF, 0x03); }, 0x3D4, 0x33, 0x00, 0x00},
        {"cirrus", "12h to SR06h", [](Pc& pc) { WriteRegister(pc, 0x3C4, 0x06, 0x12); }, 0x3C4, 0x1E, 0x00,
         0x3F},
        {"cirrus", "another value to SR06h", [](Pc& pc) { WriteRegister(pc, 0x3C4, 0x06, 0x13); }, 0x3C4,
         0x1E, 0x00, 0x00},
        {"paradise", "x5h to GR0Fh", [](Pc& pc) { WriteRegister(pc, 0x3CE, 0x0F, 0x15); }, 0x3CE, 0x09, 0x00,
         0xFF},
        {"code9", "01h to SR05h", [](Pc& pc) { WriteRegister(pc, 0x3C4, 0x05, 0x01); }, 0x3C4, 0x10, 0x00,
         0xFF},
        {"code9", "00h to SR05h", [](Pc& pc) { WriteRegister(pc, 0x3C4, 0x05, 0x00); }, 0x3C4, 0x10, 0x00,
         0x00},
        {"code19", "87h to SRA7h", [](Pc& pc) { WriteRegister(pc, 0x3C4, 0xA7, 0x87); }, 0x3C4, 0xC5, 0x00,
         0xFF},
        // The older Cirrus chips work the other way: bit 4 of SR06h write-protects SR09h bits 4..5.
        {"cirrus-old", "12h to SR06h", [](Pc& pc) { WriteRegister(pc, 0x3C4, 0x06, 0x12); }, 0x3C4, 0x09,
         0xFF, 0xCF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.card) + ": " + c.what);
        TestMachine m(Card(c.card));
        // Probing before the key also shows that the probe itself does not open the lock.
        EXPECT_EQ(ChangedBits(m.pc, c.indexPort, c.index), c.locked);
        c.key(m.pc);
        EXPECT_EQ(ChangedBits(m.pc, c.indexPort, c.index), c.open);
    }
}

TEST(Cards, CirrusUnlockRegisterReadsBackItsState)
{
    TestMachine m(Card("cirrus"));
    EXPECT_EQ(ReadRegister(m.pc, 0x3C4, 0x06), 0x0F);
    WriteRegister(m.pc, 0x3C4, 0x06, 0x12);
    EXPECT_EQ(ReadRegister(m.pc, 0x3C4, 0x06), 0x12);
    // The register reports the state of the lock and not the byte written: any read while locked
    // gives 0Fh, so the 00h written here does not come back.
    WriteRegister(m.pc, 0x3C4, 0x06, 0x00);
    EXPECT_EQ(ReadRegister(m.pc, 0x3C4, 0x06), 0x0F);
}

TEST(Cards, TridentInvertsBit1OfEveryWriteToSr0Eh)
{
    TestMachine m(Card("trident"));
    // 00h reads back as 02h, 02h as 00h and 8Fh as 8Dh.
    for (const uint8_t value : {0x00, 0x02, 0x8F}) {
        WriteRegister(m.pc, 0x3C4, 0x0E, value);
        EXPECT_EQ(ReadRegister(m.pc, 0x3C4, 0x0E), value ^ 0x02) << int(value);
    }
}

TEST(Cards, AheadRevisionBitsAreFixed)
{
    for (const auto& [name, revision] : {std::pair{"ahead-a", 0x00}, std::pair{"ahead-b", 0x01}}) {
        TestMachine m(Card(name));
        WriteRegister(m.pc, 0x3CE, 0x0F, 0xFF);
        // The upper four bits take the ones written, and the lower four keep the revision: F1h for
        // ahead-b.
        EXPECT_EQ(ReadRegister(m.pc, 0x3CE, 0x0F), 0xF0 | revision) << name;
    }
}

TEST(Cards, Et3000With256KbPairsEvenAndOddBytesWhileAr16hBit4IsSet)
{
    struct Case
    {
        const char* card;
        int kb;
        uint8_t ar16;
        uint16_t readBack; // the word at offset 2 after 9C65h went to offsets 1 and 3
    };
    // The words are stored low byte first, so offsets 1 to 4 receive 65h, 9Ch, 65h, 9Ch and the
    // word at 2 is 659Ch. When offsets 2 and 3 share a byte, the later 65h for offset 3 replaces
    // the 9Ch at 2, and the word reads 6565h.
    const Case cases[] = {
        {"et3000", 256, 0x10, 0x6565},
        {"et3000", 256, 0x00, 0x659C},
        {"et3000", 512, 0x10, 0x659C},
        {"et4000", 256, 0x10, 0x659C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.card) + " " + std::to_string(c.kb) +
                     " KB, AR16h = " + std::to_string(c.ar16));
        TestMachine m(Card(c.card, c.kb));
        // Reading 3DAh makes port 3C0h expect an index next; without it the two writes could be
        // taken in the wrong roles. 36h is index 16h with bit 5 set, which keeps the display on.
        m.pc.In(0x3DA);
        m.pc.Out(0x3C0, 0x36);
        m.pc.Out(0x3C0, c.ar16);
        EXPECT_EQ(m.pc.Video().Card().Get(CardBank::Attribute, 0x16), c.ar16);
        m.pc.PokeWord(0xA000, 1, 0x9C65);
        m.pc.PokeWord(0xA000, 3, 0x9C65);
        EXPECT_EQ(m.pc.PeekWord(0xA000, 2), c.readBack);
    }
}

TEST(Cards, VesaBiosSupportsTheModesItsMemoryHolds)
{
    // At one byte a pixel, 640 x 480 (101h) needs 300 KB, 1024 x 768 (105h) 768 KB and 1280 x 1024
    // (107h) 1280 KB.
    const std::tuple<int, uint16_t, bool> cases[] = {
        {256, 0x101, false}, {512, 0x101, true},   {512, 0x105, false},
        {1024, 0x105, true}, {1024, 0x107, false}, {2048, 0x107, true},
    };
    for (const auto& [kb, mode, supported] : cases) {
        TestMachine m(Card("vesa", kb));
        Regs r;
        r.ax = 0x4F01;
        r.cx = mode;
        r.es = 0x8000;
        m.pc.Interrupt(0x10, r);
        // The query succeeds even for a mode that does not fit. Only bit 0 of the first byte in
        // the returned block tells whether the mode can be used.
        EXPECT_EQ(r.ax, 0x004F);
        EXPECT_EQ(m.pc.Peek(0x8000, 0) & 1, supported ? 1 : 0) << kb << " KB, mode " << mode;
    }
}

TEST(Cards, RomMarksLeaveTheCharacterShapesAlone)
{
    for (const std::string& name : VideoCardNames()) {
        TestMachine m(Card(name, 512));
        // 256 characters of 8 bytes each. Whatever a card places in its ROM to be recognised must
        // stay clear of them.
        EXPECT_EQ(std::memcmp(m.pc.RomFont(), &RomFont8x8[0][0], 256 * 8), 0) << name;
        // The bytes 55h, AAh that open a BIOS extension ROM, read as a low-byte-first word.
        EXPECT_EQ(m.pc.PeekWord(0xC000, 0), 0xAA55) << name;
    }
}

} // namespace
} // namespace blx
