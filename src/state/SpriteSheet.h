// A sprite sheet: n x k cells (4 bytes each unless stated) whose slot j (1..k) is the contiguous block
// of n cells. A sprite image is captured into, and drawn from, the start of a slot: a 16-bit width in
// bits (8 x pixels), a 16-bit height, then the rows of colour bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace blx {

class SpriteSheet
{
public:
    SpriteSheet(int cellsPerSlot, int slots, int cellBytes = 4)
        : slotBytes_(size_t(cellsPerSlot) * size_t(cellBytes)), slots_(slots),
          bytes_(slotBytes_ * size_t(slots), 0)
    {}

    int Slots() const { return slots_; }
    size_t SlotBytes() const { return slotBytes_; }
    // The bytes from the start of slot j to the end of the whole sheet; 0 for a slot outside it.
    size_t RoomFrom(int slot) const
    {
        return slot >= 1 && slot <= slots_ ? bytes_.size() - SlotOffset(slot) : 0;
    }
    uint8_t* Slot(int slot) { return bytes_.data() + SlotOffset(slot); }
    const uint8_t* Slot(int slot) const { return bytes_.data() + SlotOffset(slot); }
    // The header words of the image in a slot.
    int Width(int slot) const { return Word(slot, 0) / 8; }
    int Height(int slot) const { return Word(slot, 2); }

private:
    size_t SlotOffset(int slot) const { return size_t(slot - 1) * slotBytes_; }
    int Word(int slot, int at) const { return Slot(slot)[at] | Slot(slot)[at + 1] << 8; }

    size_t slotBytes_;
    int slots_;
    std::vector<uint8_t> bytes_;
};

} // namespace blx
