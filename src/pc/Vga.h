// The VGA and its video BIOS: the colour table (DAC) at ports 3C7h..3C9h, and interrupt 10h's mode
// set, cursor, teletype and mode query. The register files, the ports of the card's own and the
// vendor BIOS functions are the card's (pc/CardModel.h); port 3DAh is the PC's, as it follows time.
#pragma once
#include "pc/CardModel.h"
#include "pc/Regs.h"

#include <array>
#include <cstdint>
#include <memory>

namespace blx {

class Pc;

class Vga
{
public:
    explicit Vga(std::unique_ptr<VideoCard> card) : card_(std::move(card)) {}

    VideoCard& Card() { return *card_; }

    // --- DAC: 256 entries of 6-bit red, green, blue.
    using Rgb = std::array<uint8_t, 3>;
    const std::array<Rgb, 256>& Dac() const { return dac_; }
    void SetDacEntry(int index, Rgb rgb)
    {
        dac_[index & 255] = rgb;
        ++dacChanges_;
    }
    void DacWriteIndex(uint8_t index) { writeIndex_ = index, writeComponent_ = 0; }
    void DacWriteData(uint8_t value);
    void DacReadIndex(uint8_t index) { readIndex_ = index, readComponent_ = 0, reading_ = true; }
    uint8_t DacReadData();
    uint8_t DacState() const { return reading_ ? 3 : 0; }
    uint8_t DacWriteIndexValue() const { return writeIndex_; }
    uint64_t DacWrites() const { return dacWrites_; }
    // Moves on at every call that may change an entry (a host whose colours were made at the same
    // count need not make them again); never 0.
    uint64_t DacChanges() const { return dacChanges_; }
    // Loads the colours a mode set gives.
    void LoadDefaultDac(uint8_t mode);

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
    uint64_t dacChanges_ = 1;
};

} // namespace blx
