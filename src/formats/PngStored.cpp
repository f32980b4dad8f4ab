// The PNG encoder without libpng, the browser build's EncodePng: the rows stored uncompressed in
// deflate's stored blocks, which every PNG reader takes. Built natively too, so its files are checked
// against libpng's reader.
#include "formats/Png.h"

#include <algorithm>

namespace blx {
namespace {

// Table-driven CRC-32, lowest bit first. It starts from all ones and returns the value without the
// final inversion, which Chunk applies.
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

// Highest byte first, as PNG stores its numbers: 320 becomes 00 00 01 40.
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

// The length counts the body alone, but the CRC covers the type as well, so both are joined before
// it is taken. `type` must have four characters.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body)
{
    Put32(out, uint32_t(body.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    Put32(out, Crc(typed.data(), typed.size()) ^ 0xFFFFFFFF);
}

// colourType 3 (indexed, with the palette), 2 (RGB) or 6 (RGBA).
std::vector<uint8_t> Encode(int width, int height, uint8_t colourType, int bytesPerPixel,
                            const uint8_t* pixels, const std::vector<std::array<uint8_t, 3>>& palette)
{
    // Each row: filter byte 0, then its pixels.
    const size_t rowBytes = size_t(width) * size_t(bytesPerPixel);
    std::vector<uint8_t> raw;
    raw.reserve(size_t(height) * (rowBytes + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), pixels + size_t(y) * rowBytes, pixels + size_t(y + 1) * rowBytes);
    }
    // The zlib header: deflate with a 32 KB window, and a second byte that makes 7801h = 30721 a
    // multiple of 31, as readers check.
    std::vector<uint8_t> z = {0x78, 0x01};
    // Adler-32 of the uncompressed rows, filter bytes included; it closes the zlib stream after
    // the last block.
    uint32_t a = 1, b = 0;
    for (const uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block's length has 16 bits, hence the steps of 65535. A 320 x 200 RGB picture has
    // 200 * 961 = 192200 bytes: two full blocks and one of 61130. The test for 0 gives empty data
    // its one final block.
    for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        // The lowest bit marks the last block; the zero bits above it mean "stored", and the block
        // then goes on at a whole byte.
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(uint8_t(n & 0xFF));
        z.push_back(uint8_t(n >> 8));
        // The length again with its bits inverted, low byte first, which a reader compares with
        // the length.
        z.push_back(uint8_t(~n & 0xFF));
        z.push_back(uint8_t((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + n));
        if (raw.empty())
            break;
    }
    Put32(z, b << 16 | a);

    std::vector<uint8_t> header;
    Put32(header, uint32_t(width));
    Put32(header, uint32_t(height));
    header.insert(header.end(), {8, colourType, 0, 0, 0}); // 8 bits, deflate, no filter, no interlace
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Chunk(png, "IHDR", header);
    if (!palette.empty()) {
        std::vector<uint8_t> plte;
        for (const auto& c : palette)
            plte.insert(plte.end(), c.begin(), c.end());
        Chunk(png, "PLTE", plte);
    }
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    return png;
}

} // namespace

std::vector<uint8_t> StoredPng(const IndexedImage& image)
{
    return Encode(image.width, image.height, 3, 1, image.pixels.data(), image.palette);
}

std::vector<uint8_t> StoredPng(const RgbImage& image)
{
    return Encode(image.width, image.height, 2, 3, image.rgb.data(), {});
}

std::vector<uint8_t> StoredPng(const RgbaImage& image)
{
    return Encode(image.width, image.height, 6, 4, image.rgba.data(), {});
}

#ifdef __EMSCRIPTEN__
// Defined for Emscripten only: natively Png.cpp defines the same functions, and two definitions
// would clash at link time.
std::vector<uint8_t> EncodePng(const IndexedImage& image)
{
    return StoredPng(image);
}
std::vector<uint8_t> EncodePng(const RgbImage& image)
{
    return StoredPng(image);
}
std::vector<uint8_t> EncodePng(const RgbaImage& image)
{
    return StoredPng(image);
}
#endif

} // namespace blx
