// The VGA and its video BIOS: the colour table (DAC) at ports 3C7h..3C9h, the input status register
// 3DAh, the indexed register files, and interrupt 10h. What a particular Super-VGA card adds (its
// extra registers, vendor BIOS functions and ROM signatures) is a VideoCard.
#pragma once
#include "pc/Regs.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace blx {

class Pc;
class Vga;

// The register files of the VGA, each 256 indexed bytes.
enum class RegisterFile
{
    Sequencer,
    Graphics,
    Crtc,
    Attribute
};

// What one video card does beyond the plain VGA.
class VideoCard
{
public:
    virtual ~VideoCard() = default;
    virtual std::string_view Name() const = 0;
    // Lays the card's signatures into the video BIOS ROM (segment C000h, 32 KB).
    virtual void FillRom(std::span<uint8_t, 0x8000> /*rom*/) {}
    // Ports other than the DAC and the input status register.
    virtual uint8_t In(Vga& vga, uint16_t port);
    virtual void Out(Vga& vga, uint16_t port, uint8_t value);
    // Interrupt 10h functions other than mode set and get; false when the card has none by that number.
    virtual bool Int10(Pc& /*pc*/, Regs& /*r*/) { return false; }
    // Where a processor read or write (Pc::Peek/Poke) of video memory, A0000h..BFFFFh, lands.
    virtual uint32_t CpuAddress(uint32_t address) { return address; }
};

// The card names the hosts offer (`--svga NAME`), "none" being a plain VGA.
std::vector<std::string> VideoCardNames();
// Builds a card by name with the given video memory; nullptr for an unknown name.
std::unique_ptr<VideoCard> MakeVideoCard(std::string_view name, int videoKb);

class Vga
{
public:
    Vga(std::unique_ptr<VideoCard> card) : card_(std::move(card)) {}

    VideoCard& Card() { return *card_; }

    // --- DAC: 256 entries of 6-bit red, green, blue.
    using Rgb = std::array<uint8_t, 3>;
    const std::array<Rgb, 256>& Dac() const { return dac_; }
    void SetDacEntry(int index, Rgb rgb) { dac_[index & 255] = rgb; }
    void DacWriteIndex(uint8_t index) { writeIndex_ = index, writeComponent_ = 0; }
    void DacWriteData(uint8_t value);
    void DacReadIndex(uint8_t index) { readIndex_ = index, readComponent_ = 0, reading_ = true; }
    uint8_t DacReadData();
    uint8_t DacState() const { return reading_ ? 3 : 0; }
    uint8_t DacWriteIndexValue() const { return writeIndex_; }
    uint64_t DacWrites() const { return dacWrites_; }
    // Loads the colours a mode set gives.
    void LoadDefaultDac(uint8_t mode);

    // --- Register files as plain storage; cards give them their behaviour.
    uint8_t& Register(RegisterFile file, uint8_t index) { return files_[int(file)][index]; }
    uint8_t& Index(RegisterFile file) { return index_[int(file)]; }
    // The attribute controller's index/data flip-flop, reset by a read of the input status register.
    bool attributeFlipFlop = false;

    // --- Interrupt 10h.
    void Int10(Pc& pc, Regs& r);
    void SetMode(Pc& pc, uint8_t mode);

private:
    std::unique_ptr<VideoCard> card_;
    std::array<Rgb, 256> dac_{};
    uint8_t writeIndex_ = 0, writeComponent_ = 0, readIndex_ = 0, readComponent_ = 0;
    bool reading_ = false;
    Rgb pending_{};
    uint64_t dacWrites_ = 0;
    std::array<std::array<uint8_t, 256>, 4> files_{};
    std::array<uint8_t, 4> index_{};
};

} // namespace blx
