// The BIOS keyboard buffer: 15 keys, each an ASCII code and a scan code.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace blx {

class Keyboard
{
public:
    static constexpr int Capacity = 15;

    // A key arrives from the keyboard; a full buffer drops it, as the BIOS does.
    bool Push(uint8_t ascii, uint8_t scan);
    // Takes one key without waiting: "" when none, one character, or a zero byte and the scan code for
    // an extended key (ASCII code 0 or E0h).
    std::string Take();
    // The key Take() would give, left in the buffer.
    std::string Peek() const;
    bool Empty() const { return count_ == 0; }
    int Count() const { return count_; }
    void Clear() { head_ = count_ = 0; }

private:
    std::array<uint16_t, Capacity> keys_{};
    int head_ = 0;
    int count_ = 0;
};

// Scan codes of the keys the hosts deliver.
namespace scan {
inline constexpr uint8_t Esc = 0x01, Backspace = 0x0E, Tab = 0x0F, Enter = 0x1C, Space = 0x39;
inline constexpr uint8_t F1 = 0x3B; // F1..F10 are 3Bh..44h
inline constexpr uint8_t Up = 0x48, Left = 0x4B, Right = 0x4D, Down = 0x50;
inline constexpr uint8_t Home = 0x47, End = 0x4F, PageUp = 0x49, PageDown = 0x51, Insert = 0x52,
                         Delete = 0x53;
} // namespace scan

} // namespace blx
