// The Super-VGA chipsets the PC can be built with, each as much of the real card as a program that
// looks for it can see: the extension registers with their writable bits and locks, the vendor
// BIOS functions and the ROM marks; and the cards by name, as the hosts' `--svga NAME` chooses them.
#include "pc/CardModel.h"

#include "pc/Pc.h"

#include <cstdlib>
#include <functional>

namespace blx {
namespace {

using S = CardBank;

// Memory size codes in two bits: 256, 512, 1024, 2048 KB as 0..3.
uint8_t SizeCode(int kb)
{
    return kb >= 2048 ? 3 : kb >= 1024 ? 2 : kb >= 512 ? 1 : 0;
}

// Vendor BIOS of the Everex boards: 7000h, BX = 0 returns AL = 70h, CH bits 6..7 the memory size
// code and DX the board number in bits 4..15.
bool EverexBios(Regs& r, uint16_t board, int kb)
{
    if (r.ax != 0x7000 || r.bx != 0)
        return false;
    r.setAl(0x70);
    r.setCh(uint8_t(SizeCode(kb) << 6));
    r.dx = board;
    return true;
}

// A card whose only mark is its vendor BIOS function.
class BiosCard : public VideoCard
{
public:
    using Function = std::function<bool(Regs&, int kb)>;
    BiosCard(std::string name, int kb, Function bios) : VideoCard(std::move(name), kb), bios_(std::move(bios))
    {}

protected:
    bool Bios(Pc&, Regs& r) override { return bios_(r, Kb()); }

private:
    Function bios_;
};

// ATI: "761295520" at C000:0031h; interrupt 10h AH = 12h, BX = 5506h answers for a mode the BIOS
// can set by returning BP as the offset of its parameter table (BP = FFFFh stays for none).
class AtiCard : public VideoCard
{
public:
    AtiCard(int kb) : VideoCard("ati", kb) { RomBytes(0x31, "761295520"); }

protected:
    bool Bios(Pc&, Regs& r) override
    {
        if (r.ah() != 0x12 || r.bx != 0x5506)
            return false;
        const uint8_t mode = r.al();
        const int needKb = mode == 0x62 ? 512 : mode == 0x64 ? 1024 : mode == 0x61 ? 256 : 0;
        if (needKb > 0 && needKb <= Kb())
            r.bp = uint16_t(0x0300 + mode * 0x40);
        return true;
    }
};

// A card with an extension key: SR05h takes any value; SR10h takes writes only while SR05h holds 01h.
class KeyedCard : public VideoCard
{
public:
    static constexpr uint8_t Unlock = 0x01;
    KeyedCard(int kb) : VideoCard("code9", kb)
    {
        Define(S::Sequencer, 0x05, 0x00);
        Define(S::Sequencer, 0x10, 0x5A);
    }

protected:
    uint8_t Writable(CardBank bank, uint8_t index) const override
    {
        if (bank == S::Sequencer && index == 0x10)
            return Get(S::Sequencer, 0x05) == Unlock ? 0xFF : 0x00;
        return VideoCard::Writable(bank, index);
    }
};

// Trident: SR0Bh the chip version (read-only), SR0Ch bits 5..6 the memory size code from version 3
// on (the older chips leave them 0 and come with 512 KB), SR0Eh with bit 1 inverted by every write
// (as the chips in their new mode do).
class TridentCard : public VideoCard
{
public:
    TridentCard(std::string name, int kb, uint8_t version) : VideoCard(std::move(name), kb)
    {
        Define(S::Sequencer, 0x0B, version, 0x00);
        Define(S::Sequencer, 0x0C, uint8_t(0x81 | (version >= 3 ? SizeCode(kb) << 5 : 0)), 0x00);
        Define(S::Sequencer, 0x0D, 0x00);
        Define(S::Sequencer, 0x0E, 0x02);
    }

protected:
    void Write(CardBank bank, uint8_t index, uint8_t value) override
    {
        if (bank == S::Sequencer && index == 0x0E)
            value ^= 0x02;
        VideoCard::Write(bank, index, value);
    }
};

// A Trident board with the Everex BIOS: the board number tells a program it is not an Everex chip.
class EverexTridentCard : public TridentCard
{
public:
    EverexTridentCard(int kb) : TridentCard("everex-trident", kb, 0x33) {}

protected:
    bool Bios(Pc&, Regs& r) override { return EverexBios(r, 0x6785, Kb()); }
};

// Genoa: the word at C000:0037h points to 77h, a board byte, then the word 6699h.
class GenoaCard : public VideoCard
{
public:
    GenoaCard(int kb) : VideoCard("genoa", kb)
    {
        RomBytes(0x37, std::string_view("\x70\x00", 2));
        RomBytes(0x70, std::string_view("\x77\x11\x99\x66", 4));
    }
};

// Western Digital / Paradise: "VGA=" at C000:007Dh; GR09h..GR0Eh take writes only while GR0Fh
// holds x5h in its low three bits; GR0Bh bits 6..7 tell the memory (01 256 KB, 10 512 KB, 11 1 MB).
class ParadiseCard : public VideoCard
{
public:
    ParadiseCard(int kb) : VideoCard("paradise", kb)
    {
        RomBytes(0x7D, "VGA=");
        Define(S::Graphics, 0x09, 0x00);
        Define(S::Graphics, 0x0A, 0x00);
        const uint8_t memory = kb >= 1024 ? 3 : kb >= 512 ? 2 : 1;
        Define(S::Graphics, 0x0B, uint8_t(memory << 6 | 0x08), 0x3F);
        Define(S::Graphics, 0x0C, 0x00);
        Define(S::Graphics, 0x0D, 0x00);
        Define(S::Graphics, 0x0E, 0x00);
        Define(S::Graphics, 0x0F, 0x00, 0x1F);
    }

protected:
    uint8_t Writable(CardBank bank, uint8_t index) const override
    {
        if (bank == S::Graphics && index >= 0x09 && index <= 0x0E && (Get(S::Graphics, 0x0F) & 0x07) != 0x05)
            return 0x00;
        return VideoCard::Writable(bank, index);
    }
};

// Tseng Labs: 3CDh the segment select. The ET4000 has extended CRT registers 32h..37h (CR33h bits 0..3
// the extended start address, CR37h the memory configuration) that take writes only after the key
// (03h to 3BFh, then A0h to 3D8h). The ET3000 has none of them; on a 256 KB board, AR16h bit 4 pairs
// the processor's even and odd bytes (address bit 0 is not decoded), which 512 KB keeps apart.
class TsengCard : public VideoCard
{
public:
    TsengCard(std::string name, int kb, bool et4000) : VideoCard(std::move(name), kb), et4000_(et4000)
    {
        DefinePort(0x3CD, 0x00, et4000 ? 0xFF : 0x7F);
        DefinePort(0x3BF, 0x00, 0x00); // write-only: the key and Hercules compatibility
        DefinePort(0x3D8, 0x00, 0x00);
        Define(S::Attribute, 0x16, 0x00);
        if (et4000) {
            for (int i = 0x32; i <= 0x36; ++i)
                Define(S::Crtc, uint8_t(i), 0x00);
            // CR37h: bits 0..1 the memory chips, bit 3 the bus width; AND 0Bh is 09h, 0Ah, 0Bh.
            const uint8_t memory = kb >= 1024 ? 0x0B : kb >= 512 ? 0x0A : 0x09;
            Define(S::Crtc, 0x37, uint8_t(0x74 | memory), 0x00);
        }
    }

    uint32_t CpuAddress(uint32_t address) override
    {
        if (!et4000_ && Kb() < 512 && (Get(S::Attribute, 0x16) & 0x10))
            return address & ~1u;
        return address;
    }

protected:
    uint8_t Writable(CardBank bank, uint8_t index) const override
    {
        if (bank == S::Crtc && index >= 0x32 && index <= 0x37 && !keyOpen_)
            return 0x00;
        return VideoCard::Writable(bank, index);
    }
    void WritePort(uint16_t port, uint8_t value) override
    {
        // The key: 03h to 3BFh, then A0h to 3D8h; 3BFh written with anything else closes it.
        if (port == 0x3BF) {
            keyHalf_ = value == 0x03;
            if (!keyHalf_)
                keyOpen_ = false;
        } else if (port == 0x3D8 && et4000_) {
            if (keyHalf_ && value == 0xA0)
                keyOpen_ = true;
            keyHalf_ = false;
        }
        VideoCard::WritePort(port, value);
    }

private:
    bool et4000_;
    bool keyHalf_ = false, keyOpen_ = false;
};

// Ahead: GR0Fh bits 0..3 the chip revision (0 model A, 1 model B), bits 4..7 the enable bits.
class AheadCard : public VideoCard
{
public:
    AheadCard(std::string name, int kb, uint8_t revision) : VideoCard(std::move(name), kb)
    {
        Define(S::Graphics, 0x0F, revision, 0xF0);
        Define(S::Graphics, 0x0C, 0x00);
        Define(S::Graphics, 0x0D, 0x00);
    }
};

// Cirrus Logic: SR06h the unlock register, reading 12h when unlocked by 12h and 0Fh after any other
// value; SR1Eh bits 0..5 and CR1Bh take writes only when unlocked; SR0Ah bits 3..4 the memory size code.
class CirrusCard : public VideoCard
{
public:
    CirrusCard(int kb) : VideoCard("cirrus", kb)
    {
        Define(S::Sequencer, 0x06, 0x0F);
        Define(S::Sequencer, 0x0A, uint8_t(0x81 | SizeCode(kb) << 3), 0xE7);
        Define(S::Sequencer, 0x1E, 0x00, 0x3F);
        Define(S::Crtc, 0x1B, 0x00);
    }

protected:
    uint8_t Writable(CardBank bank, uint8_t index) const override
    {
        const bool extension = (bank == S::Sequencer && index >= 0x07) || (bank == S::Crtc && index >= 0x19);
        if (extension && Get(S::Sequencer, 0x06) != 0x12)
            return 0x00;
        return VideoCard::Writable(bank, index);
    }
    void Write(CardBank bank, uint8_t index, uint8_t value) override
    {
        if (bank == S::Sequencer && index == 0x06) {
            Set(S::Sequencer, 0x06, value == 0x12 ? 0x12 : 0x0F);
            return;
        }
        VideoCard::Write(bank, index, value);
    }
};

// The older Cirrus Logic chips: SR06h the extension control (bit 4 set write-protects SR09h bits
// 4..5), SR09h a scratch register, SR0Ah bits 0..1 the memory size (0 256 KB, 1 512 KB, 3 1 MB).
class OldCirrusCard : public VideoCard
{
public:
    OldCirrusCard(int kb) : VideoCard("cirrus-old", kb)
    {
        Define(S::Sequencer, 0x06, 0x00);
        Define(S::Sequencer, 0x09, 0x00);
        const uint8_t memory = kb >= 1024 ? 3 : kb >= 512 ? 1 : 0;
        Define(S::Sequencer, 0x0A, uint8_t(0xA4 | memory), 0x00);
    }

protected:
    uint8_t Writable(CardBank bank, uint8_t index) const override
    {
        if (bank == S::Sequencer && index == 0x09 && (Get(S::Sequencer, 0x06) & 0x10))
            return 0xCF;
        return VideoCard::Writable(bank, index);
    }
};

// Oak: its own register file at 3DEh/3DFh; register 0Dh bits 0..5 configuration, bits 6..7 the
// memory (bit 6 1 MB, else bit 7 clear 512 KB, else 256 KB).
class OakCard : public VideoCard
{
public:
    OakCard(int kb) : VideoCard("oak", kb)
    {
        const uint8_t memory = kb >= 1024 ? 0xC0 : kb >= 512 ? 0x00 : 0x80;
        Define(S::Extended, 0x0D, uint8_t(memory | 0x05), 0x3F);
        Define(S::Extended, 0x11, 0x00);
        Define(S::Extended, 0x12, 0x00);
    }
};

// Code-18 card: SR06h a scratch register, CR19h a full register, CR1Ah bits 0..5 configuration,
// CR1Eh bits 0..1 the memory size code.
class Code18Card : public VideoCard
{
public:
    Code18Card(int kb) : VideoCard("code18", kb)
    {
        Define(S::Sequencer, 0x06, 0x5C); // a scratch register
        Define(S::Crtc, 0x19, 0x00);
        Define(S::Crtc, 0x1A, 0x00, 0x3F);
        Define(S::Crtc, 0x1E, uint8_t(0x10 | SizeCode(kb)), 0x00);
    }
};

// Code-19 card: SRA7h the key (87h opens, anything else closes); SRC5h takes writes only while open;
// SRC2h bits 2..3 the memory size code (0 256 KB, 1 512 KB, 2 1 MB).
class Code19Card : public VideoCard
{
public:
    Code19Card(int kb) : VideoCard("code19", kb)
    {
        Define(S::Sequencer, 0xA7, 0x00);
        Define(S::Sequencer, 0xC2, uint8_t(0x41 | SizeCode(kb) << 2), 0x00);
        Define(S::Sequencer, 0xC5, 0x00);
    }

protected:
    uint8_t Writable(CardBank bank, uint8_t index) const override
    {
        if (bank == S::Sequencer && index == 0xC5 && Get(S::Sequencer, 0xA7) != 0x87)
            return 0x00;
        return VideoCard::Writable(bank, index);
    }
};

// Code-20 card: GR3Dh bits 0..5 and the ports 3D6h and 3D7h bits 0..4 writable.
class Code20Card : public VideoCard
{
public:
    Code20Card(int kb) : VideoCard("code20", kb)
    {
        Define(S::Graphics, 0x3D, 0x00, 0x3F);
        DefinePort(0x3D6, 0x00, 0x1F);
        DefinePort(0x3D7, 0x00, 0x1F);
    }
};

// Code-12 card: SRA7h a scratch register, CR1Fh bits 0..5 writable, the ports 3D6h and 3D7h bits
// 0..3. The memory is told by CR1Eh bits 0..1 (m, the banks) and CR1Ah bits 6..7 (k, nonzero for the
// wide chips): 256 KB m = 0, 512 KB m = 1, 768 KB m = 2, 1 MB m = 3, 2 MB m = 3 with k = 1.
class Code12Card : public VideoCard
{
public:
    Code12Card(int kb) : VideoCard("code12", kb)
    {
        Define(S::Sequencer, 0xA7, 0x3C); // a scratch register
        Define(S::Crtc, 0x1F, 0x00, 0x3F);
        DefinePort(0x3D6, 0xA0, 0x0F);
        DefinePort(0x3D7, 0xA0, 0x0F);
        const uint8_t m = kb >= 1024 ? 3 : kb >= 768 ? 2 : kb >= 512 ? 1 : 0;
        const uint8_t k = kb >= 2048 ? 1 : 0;
        Define(S::Crtc, 0x1A, uint8_t(k << 6), 0x3F);
        Define(S::Crtc, 0x1E, uint8_t(0x04 | m), 0x00);
    }
};

struct CardKind
{
    std::string_view name;
    std::vector<int> sizes; // empty: any size
    std::function<std::unique_ptr<VideoCard>(int kb)> make;
};

const std::vector<CardKind>& CardKinds()
{
    static const std::vector<CardKind> kinds = {
        {"vesa",
         {},
         [](int kb) {
             auto card = std::make_unique<VideoCard>("vesa", kb);
             card->AddVesaBios();
             return card;
         }},
        {"ati", {256, 512, 1024}, [](int kb) { return std::make_unique<AtiCard>(kb); }},
        {"everex",
         {256, 512, 1024, 2048},
         [](int kb) {
             return std::make_unique<BiosCard>("everex", kb,
                                               [](Regs& r, int size) { return EverexBios(r, 0x1230, size); });
         }},
        {"code9", {512}, [](int kb) { return std::make_unique<KeyedCard>(kb); }},
        {"trident",
         {256, 512, 1024, 2048},
         [](int kb) { return std::make_unique<TridentCard>("trident", kb, 0x33); }},
        {"trident-old", {512}, [](int kb) { return std::make_unique<TridentCard>("trident-old", kb, 0x02); }},
        {"everex-trident",
         {256, 512, 1024, 2048},
         [](int kb) { return std::make_unique<EverexTridentCard>(kb); }},
        {"video7",
         {256, 512, 1024},
         [](int kb) {
             // Video Seven BIOS: 6F00h returns BX = 5637h ("V7"); 6F07h returns AH = memory in
             // 256 KB units, bit 7 set for video RAM.
             return std::make_unique<BiosCard>("video7", kb, [](Regs& r, int size) {
                 if (r.ax == 0x6F00 && r.bx == 0)
                     r.bx = 0x5637;
                 else if (r.ax == 0x6F07)
                     r.ax = uint16_t((0x80 | size / 256) << 8 | 0x01);
                 else
                     return false;
                 return true;
             });
         }},
        {"genoa", {512}, [](int kb) { return std::make_unique<GenoaCard>(kb); }},
        {"paradise", {256, 512, 1024}, [](int kb) { return std::make_unique<ParadiseCard>(kb); }},
        {"chips",
         {256, 512, 1024},
         [](int kb) {
             // Chips and Technologies BIOS: 5F00h returns AL = 5Fh, BH the memory size code, BL the chip.
             return std::make_unique<BiosCard>("chips", kb, [](Regs& r, int size) {
                 if (r.ax != 0x5F00 || r.bx != 0)
                     return false;
                 r.setAl(0x5F);
                 r.bx = uint16_t(SizeCode(size) << 8 | 0x30);
                 return true;
             });
         }},
        {"et4000", {256, 512, 1024}, [](int kb) { return std::make_unique<TsengCard>("et4000", kb, true); }},
        {"et3000", {256, 512}, [](int kb) { return std::make_unique<TsengCard>("et3000", kb, false); }},
        {"ahead-a", {512}, [](int kb) { return std::make_unique<AheadCard>("ahead-a", kb, 0x00); }},
        {"ahead-b", {512}, [](int kb) { return std::make_unique<AheadCard>("ahead-b", kb, 0x01); }},
        {"cirrus", {256, 512, 1024, 2048}, [](int kb) { return std::make_unique<CirrusCard>(kb); }},
        {"cirrus-old", {256, 512, 1024}, [](int kb) { return std::make_unique<OldCirrusCard>(kb); }},
        {"oak", {256, 512, 1024}, [](int kb) { return std::make_unique<OakCard>(kb); }},
        {"code18", {256, 512, 1024, 2048}, [](int kb) { return std::make_unique<Code18Card>(kb); }},
        {"code19", {256, 512, 1024}, [](int kb) { return std::make_unique<Code19Card>(kb); }},
        {"code20", {1024}, [](int kb) { return std::make_unique<Code20Card>(kb); }},
        {"code12", {256, 512, 768, 1024, 2048}, [](int kb) { return std::make_unique<Code12Card>(kb); }},
        {"none", {256}, [](int kb) { return std::make_unique<VideoCard>("none", kb); }},
    };
    return kinds;
}

const CardKind* FindKind(std::string_view name)
{
    for (const CardKind& kind : CardKinds())
        if (kind.name == name)
            return &kind;
    return nullptr;
}

// The size a card comes with nearest to the one asked for; the smaller of two as near.
int NearestSize(const std::vector<int>& sizes, int kb)
{
    int best = sizes.front();
    for (const int size : sizes)
        if (std::abs(size - kb) < std::abs(best - kb))
            best = size;
    return best;
}

} // namespace

std::vector<std::string> VideoCardNames()
{
    std::vector<std::string> names;
    for (const CardKind& kind : CardKinds())
        names.emplace_back(kind.name);
    return names;
}

std::vector<int> CardSizes(std::string_view name)
{
    const CardKind* kind = FindKind(name);
    return kind ? kind->sizes : std::vector<int>{};
}

std::unique_ptr<VideoCard> MakeVideoCard(std::string_view name, int kb)
{
    constexpr std::string_view WithVesa = "+vesa";
    const bool vesa = name.size() > WithVesa.size() && name.ends_with(WithVesa);
    if (vesa)
        name.remove_suffix(WithVesa.size());
    const CardKind* kind = FindKind(name);
    if (!kind)
        return nullptr;
    auto card = kind->make(kind->sizes.empty() ? kb : NearestSize(kind->sizes, kb));
    if (vesa)
        card->AddVesaBios();
    return card;
}

} // namespace blx
