// Numeric text as the game reads it, in level fields and in its text files: leading blanks skipped,
// then an optional sign, digits and a decimal fraction for as far as they form a number; whatever
// follows is ignored, so "7x" reads 7, and a blank text, or one that starts with anything else,
// reads 0. The value rounds to the nearest integer, halves to even.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace blx {

struct NumberRead
{
    double value = 0; // rounded, halves to even
    size_t end = 0;   // where the number ends (after the leading blanks and the number)
    int digits = 0;   // how many digits it has, before and after the point
};

NumberRead ReadNumberText(std::string_view text);
// The rounded value of a numeric text.
double NumberValue(std::string_view text);
// True when the text is all blanks, or one number with only blanks around it: what a tool writes.
bool IsPlainNumber(std::string_view text);
// A number as the game writes it, on the screen and into its files: a blank or a minus sign, the
// digits, one blank (1234 gives " 1234 ").
std::string NumberText(int n);

// A rounded value as a 16-bit integer of the game; nothing outside -32768..32767 (an overflow).
std::optional<int16_t> Int16Value(double rounded);

} // namespace blx
