// The processor, as far as the program can see it: the flags register and how its class treats the
// bits that tell the classes apart (bits 12..15 and the alignment-check bit 18).
#pragma once
#include <cstdint>

namespace blx {

class Cpu
{
public:
    explicit Cpu(int cpuClass = 486) : class_(cpuClass) {}

    int Class() const { return class_; }
    // PUSHF: the flags as the processor holds them.
    uint32_t Flags() const { return flags_; }
    // POPF: loads the flags; bits the class does not have read back as that class fixes them.
    void LoadFlags(uint32_t value);

private:
    int class_;
    uint32_t flags_ = 0x0002;
};

} // namespace blx
