// Input that arrives between retraces (pointer, buttons, keys), handed to the PC's drivers at the next
// retrace, as the window hosts deliver it. A button pressed and released in between still counts as
// down for that one retrace, so a quick click or tap is never lost.
#pragma once
#include "input/Keys.h"
#include "pc/Pc.h"
#include "picture/Layout.h"

#include <cstdint>
#include <vector>

namespace blx {

class InputQueue
{
public:
    void Move(Point p)
    {
        pointer_ = p;
        moved_ = true;
    }
    void Press(uint16_t button)
    {
        down_ |= button;
        pressedSince_ |= button;
    }
    void Release(uint16_t button) { down_ &= uint16_t(~button); }
    void Key(const KeyStroke& key) { keys_.push_back(key); }
    // Where the pointer goes at the next hand-over, if it moves.
    bool Moved() const { return moved_; }
    Point Pointer() const { return pointer_; }
    // A key or a click is waiting.
    bool Pending() const { return !keys_.empty() || pressedSince_ != 0; }
    // Forgets the keys and clicks not yet handed over.
    void Drop()
    {
        keys_.clear();
        pressedSince_ = 0;
    }

    void HandOver(Pc& pc)
    {
        if (moved_)
            pc.Mouse().SetPosition(pointer_.x, pointer_.y);
        moved_ = false;
        pc.Mouse().SetButtons(uint16_t(down_ | pressedSince_));
        pressedSince_ = 0;
        for (const auto& k : keys_)
            pc.Keys().Push(k.ascii, k.scan); // a full buffer drops the key, as the BIOS does
        keys_.clear();
    }

private:
    Point pointer_;
    bool moved_ = false;
    uint16_t down_ = 0, pressedSince_ = 0;
    std::vector<KeyStroke> keys_;
};

} // namespace blx
