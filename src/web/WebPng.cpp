// Pictures as PNG files without libpng (the browser build has none): the rows stored uncompressed in
// deflate's stored blocks, which every PNG reader takes.
#include "picture/Picture.h"

#include <array>
#include <fstream>
#include <stdexcept>
#include <string>

namespace blx {
namespace {

// Returns the running CRC without its final inversion, so a result can be passed back in as `crc`
// to go on over more data; Chunk inverts it at the end.
uint32_t Crc(const uint8_t* data, size_t size, uint32_t crc = 0xFFFFFFFF)
{
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320 ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

void Put32(std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char(v >> shift);
}

void Chunk(std::string& out, const char* type, const std::string& body)
{
    Put32(out, uint32_t(body.size()));
    // The CRC covers the type and the body but not the length, so the two are joined before it is
    // taken.
    const std::string typed = std::string(type, 4) + body;
    out += typed;
    Put32(out, Crc(reinterpret_cast<const uint8_t*>(typed.data()), typed.size()) ^ 0xFFFFFFFF);
}

} // namespace

void WritePng(const std::filesystem::path& path, const Picture& picture)
{
    // Each row: filter byte 0, then RGB.
    std::string raw;
    raw.reserve(size_t(picture.height) * (size_t(picture.width) * 3 + 1));
    for (int y = 0; y < picture.height; ++y) {
        raw += char(0);
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t p = picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)];
            raw += char(p >> 16);
            raw += char(p >> 8);
            raw += char(p);
        }
    }
    std::string z = "\x78\x01";
    uint32_t a = 1, b = 0;
    for (const char c : raw) {
        a = (a + uint8_t(c)) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block holds at most 65535 bytes, as its length has 16 bits. A picture of 320 by 200
    // gives 200 * 961 = 192200 bytes: blocks of 65535, 65535 and 61130, with the flag 1 on the
    // last alone. An empty `raw` still gets one final block, of length 0.
    for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        z += char(at + n == raw.size() ? 1 : 0);
        z += char(n & 0xFF);
        z += char(n >> 8);
        z += char(~n & 0xFF);
        z += char((~n >> 8) & 0xFF);
        z.append(raw, at, n);
        if (raw.empty())
            break;
    }
    Put32(z, b << 16 | a);

    std::string header;
    Put32(header, uint32_t(picture.width));
    Put32(header, uint32_t(picture.height));
    // The length 5 is given because the literal holds zero bytes, at which the plain constructor
    // would stop.
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", "");

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << png;
    out.close();
    // Closing writes out what is still buffered, so a write that fails as late as that shows here
    // too.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace blx
