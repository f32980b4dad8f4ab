// The emulated video card: the VGA's register files with only the registers the card decodes (a
// missing one reads FFh, as the floating bus gives, and ignores writes), which bits of each a write
// can change, the card's own ports, its video BIOS functions and its ROM marks. A plain VGA is this
// class as it stands; the Super-VGA chipsets (SvgaCards.cpp) add their locks and quirks by overriding
// the hooks.
#pragma once
#include "pc/Regs.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace blx {

class Pc;

// The indexed register files a card may decode; Extended is the index/data pair at 3DEh/3DFh.
enum class CardBank
{
    Sequencer,
    Graphics,
    Crtc,
    Attribute,
    Extended
};

class VideoCard
{
public:
    VideoCard(std::string name, int kb);
    virtual ~VideoCard() = default;
    VideoCard(const VideoCard&) = delete;
    VideoCard& operator=(const VideoCard&) = delete;

    std::string_view Name() const { return name_; }
    int Kb() const { return kb_; }
    // Lays the card's marks into the video BIOS ROM (segment C000h, 32 KB).
    void FillRom(std::span<uint8_t, 0x8000> rom) const;
    // Ports other than the DAC and the input status register; a port the card does not decode
    // reads FFh.
    uint8_t In(uint16_t port);
    void Out(uint16_t port, uint8_t value);
    // A read of the input status register sends the attribute controller's port 3C0h back to taking
    // an index.
    void ResetAttributeFlipFlop() { attributeData_ = false; }
    // Interrupt 10h functions other than mode set and get; false when the card has none by that number.
    bool Int10(Pc& pc, Regs& r);
    // Where a processor read or write (Pc::Peek/Poke) of video memory, A0000h..BFFFFh, lands.
    virtual uint32_t CpuAddress(uint32_t address) { return address; }

    // Adds a VESA BIOS extension (functions 4F00h and 4F01h) in front of the card's own BIOS.
    void AddVesaBios() { vesa_ = true; }
    // Port reads and writes and vendor BIOS calls that reached the card since power-on.
    uint64_t Accesses() const { return accesses_; }
    // A register as the card holds it; Set stores past any write protection (fixtures for tests).
    uint8_t Get(CardBank bank, uint8_t index) const { return Cell(bank, index).value; }
    void Set(CardBank bank, uint8_t index, uint8_t value) { Cell(bank, index).value = value; }

protected:
    struct Register
    {
        bool present = false;
        uint8_t value = 0xFF;
        uint8_t writable = 0; // the bits a write changes
    };

    // --- Set-up, used by the chipsets' constructors.
    void Define(CardBank bank, uint8_t index, uint8_t value, uint8_t writable = 0xFF);
    void DefinePort(uint16_t port, uint8_t value, uint8_t writable = 0xFF);
    void RomBytes(uint16_t offset, std::string_view bytes);

    // --- Hooks for locks and quirks.
    // The bits of a present register that a write changes now.
    virtual uint8_t Writable(CardBank bank, uint8_t index) const { return Cell(bank, index).writable; }
    // A write to a register; by default the writable bits take the value.
    virtual void Write(CardBank bank, uint8_t index, uint8_t value);
    // A write to one of the card's plain ports; by default as for registers.
    virtual void WritePort(uint16_t port, uint8_t value);
    // Vendor interrupt 10h functions; false when the card has none by that number.
    virtual bool Bios(Pc& /*pc*/, Regs& /*r*/) { return false; }

    Register& Cell(CardBank bank, uint8_t index) { return banks_[size_t(bank)][index]; }
    const Register& Cell(CardBank bank, uint8_t index) const { return banks_[size_t(bank)][index]; }
    uint8_t Read(CardBank bank, uint8_t index) const;
    Register* Port(uint16_t port);

private:
    bool VesaBios(Pc& pc, Regs& r);

    static constexpr uint16_t VesaModeList = 0x7F00; // offset in the ROM

    std::string name_;
    int kb_;
    bool vesa_ = false;
    bool extended_ = false;          // the card decodes 3DEh/3DFh
    std::array<uint8_t, 5> index_{}; // the index register of each bank
    bool attributeData_ = false;     // port 3C0h takes data next, not an index
    uint64_t accesses_ = 0;
    std::array<std::array<Register, 256>, 5> banks_{};
    std::map<uint16_t, Register> ports_;
    std::vector<std::pair<uint16_t, std::string>> rom_;
};

// The card names the hosts offer (`--svga NAME`), "none" being a plain VGA.
std::vector<std::string> VideoCardNames();
// A card by name ("none", "vesa", "trident", ... as VideoCardNames() lists them; "NAME+vesa" adds a
// VESA BIOS to any of them), its memory the size nearest to `kb` that the card comes with; nullptr for
// an unknown name.
std::unique_ptr<VideoCard> MakeVideoCard(std::string_view name, int kb);
// The sizes in KB a card by that name comes with; empty for an unknown name or for "vesa" (any size).
std::vector<int> CardSizes(std::string_view name);

} // namespace blx
