#include "pc/Pc.h"
#include "pc/Vga.h"

#include <cstring>

namespace blx {
namespace {

// A card with a VESA BIOS extension: functions 4F00h (controller information) and 4F01h (mode
// information), reporting 101h, 105h and 107h as supported as far as its memory holds them.
class VesaCard : public VideoCard {
public:
    explicit VesaCard(int kb) : kb_(kb) {}
    std::string_view Name() const override { return "vesa"; }

    bool Int10(Pc& pc, Regs& r) override
    {
        if (r.ah() != 0x4F)
            return false;
        uint8_t* buffer = pc.Linear(uint32_t(r.es) * 16 + r.di);
        switch (r.al()) {
        case 0x00: {
            std::memset(buffer, 0, 256);
            std::memcpy(buffer, "VESA", 4);
            buffer[4] = 0x02, buffer[5] = 0x01;  // version 1.2
            // The mode list lies in the ROM at C000:7F00.
            static constexpr uint16_t Modes[] = {0x100, 0x101, 0x103, 0x105, 0x107, 0xFFFF};
            uint8_t* list = pc.Linear(0xC7F00);
            std::memcpy(list, Modes, sizeof Modes);
            buffer[14] = 0x00, buffer[15] = 0x7F, buffer[16] = 0x00, buffer[17] = 0xC0;
            buffer[18] = uint8_t((kb_ / 64) & 0xFF), buffer[19] = uint8_t((kb_ / 64) >> 8);
            r.ax = 0x004F;
            return true;
        }
        case 0x01: {
            std::memset(buffer, 0, 256);
            const int needKb = NeedKb(r.cx);
            const bool supported = needKb > 0 && needKb <= kb_;
            buffer[0] = supported ? 0x1B : 0x1A;  // bit 0: the mode is supported by this card
            r.ax = needKb > 0 ? 0x004F : 0x014F;
            return true;
        }
        default:
            r.ax = 0x014F;
            return true;
        }
    }

private:
    // Video memory a 256-colour VESA mode needs.
    static int NeedKb(uint16_t mode)
    {
        switch (mode & 0x1FF) {
        case 0x100: return 256;   // 640 x 400
        case 0x101: return 512;   // 640 x 480
        case 0x103: return 512;   // 800 x 600
        case 0x105: return 1024;  // 1024 x 768
        case 0x107: return 2048;  // 1280 x 1024
        default: return 0;
        }
    }
    int kb_;
};

// A plain VGA: no Super-VGA extension of any kind.
class PlainVga : public VideoCard {
public:
    std::string_view Name() const override { return "none"; }
};

} // namespace

std::vector<std::string> VideoCardNames()
{
    return {"vesa", "none"};
}

std::unique_ptr<VideoCard> MakeVideoCard(std::string_view name, int videoKb)
{
    if (name == "vesa")
        return std::make_unique<VesaCard>(videoKb);
    if (name == "none")
        return std::make_unique<PlainVga>();
    return nullptr;
}

} // namespace blx
