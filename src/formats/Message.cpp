#include "formats/Message.h"

#include "formats/Files.h"

#include <cstdint>

namespace blx {
namespace {

constexpr std::string_view Ellipsis = "...";

// The text escaped, of at most `limit` bytes: when it does not fit, whole characters (a byte, an
// escape or a UTF-8 sequence) up to `limit - 3` bytes and "...".
std::string EscapedUpTo(std::string_view text, size_t limit)
{
    if (std::string whole = Printable(text); whole.size() <= limit)
        return whole;
    std::string out;
    for (size_t i = 0; i < text.size();) {
        size_t end = i + 1;
        if (uint8_t(text[i]) >= 0xC0) // a UTF-8 lead byte takes its continuation bytes along
            while (end < text.size() && end - i < 4 && (uint8_t(text[end]) & 0xC0) == 0x80)
                ++end;
        const std::string piece = Printable(text.substr(i, end - i));
        if (out.size() + piece.size() > limit - Ellipsis.size())
            break;
        out += piece;
        i = end;
    }
    return out + std::string(Ellipsis);
}

} // namespace

std::string Shown(std::string_view value)
{
    return EscapedUpTo(value, ShownValueLimit);
}

std::string PlayerLine(std::string_view program, std::string_view text)
{
    std::string line = program.empty() ? std::string(text) : std::string(program) + ": " + std::string(text);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back(); // the line end is the caller's, never an escaped "\n" at the end
    return EscapedUpTo(line, PlayerLineLimit);
}

void Tell(std::ostream& to, std::string_view program, std::string_view text)
{
    to << PlayerLine(program, text) << '\n' << std::flush;
}

} // namespace blx
