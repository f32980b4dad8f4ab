/*
 * Holds the keys in a ring: head_ is the oldest, count_ the number waiting, and Take() is Peek()
 * plus a step of head_.
 */
#include "pc/Keyboard.h"

namespace blx {

bool Keyboard::Push(uint8_t ascii, uint8_t scan)
{
    if (count_ == Capacity)
        return false;
    // With head_ 13 and count_ 4, the key goes to slot 17 % 15 = 2.
    keys_[(head_ + count_) % Capacity] = uint16_t(scan << 8 | ascii);
    ++count_;
    return true;
}

std::string Keyboard::Peek() const
{
    if (count_ == 0)
        return {};
    const uint16_t key = keys_[head_];
    const auto ascii = char(key & 0xFF);
    if (ascii == 0 || uint8_t(ascii) == 0xE0)
        return std::string{'\0', char(key >> 8)};
    return std::string(1, ascii);
}

std::string Keyboard::Take()
{
    std::string key = Peek();
    if (count_ > 0) {
        head_ = (head_ + 1) % Capacity;
        --count_;
    }
    return key;
}

} // namespace blx
