/*
 * Reads and writes the game's numeric text; ReadNumberText does the scanning, and the other
 * readers build on its value, end and digit count.
 */
#include "formats/Numbers.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace blx {

NumberRead ReadNumberText(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    std::string number;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        number += text[i++];
    int digits = 0;
    const auto takeDigits = [&] {
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
            number += text[i];
    };
    takeDigits();
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        takeDigits();
    }
    // strtod reads the decimal text correctly rounded; a lone sign or point reads 0.
    return {std::nearbyint(std::strtod(number.c_str(), nullptr)), i, digits};
}

double NumberValue(std::string_view text)
{
    return ReadNumberText(text).value;
}

bool IsPlainNumber(std::string_view text)
{
    const NumberRead n = ReadNumberText(text);
    // A blank text has no digits, so it must be accepted before the digit test below, which
    // refuses a lone "-".
    if (text.find_first_not_of(' ') == std::string_view::npos)
        return true;
    return n.digits > 0 && text.find_first_not_of(' ', n.end) == std::string_view::npos;
}

std::string NumberText(int n)
{
    // Widened to 64 bits before negating, since the lowest int has no positive counterpart.
    return (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -int64_t(n) : int64_t(n)) + " ";
}

std::optional<int16_t> Int16Value(double rounded)
{
    // Written as a negated range test so that NaN also gives nothing; the check must precede the
    // cast.
    if (!(rounded >= -32768 && rounded <= 32767))
        return std::nullopt;
    return int16_t(rounded);
}

} // namespace blx
