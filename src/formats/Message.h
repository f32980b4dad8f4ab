// Lines for the player. Every message a program, tool or front end prints goes through PlayerLine, so
// each starts with the program's name, shows control bytes escaped (a name or a header from a shared
// file cannot retitle a terminal or add lines), keeps an overlong value short and stays one line.
#pragma once
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace blx {

// The most bytes of one value (a path, an option, a line of a file) a message shows, and of a whole
// message line; past them the text is cut and ends in "...".
inline constexpr size_t ShownValueLimit = 240;
inline constexpr size_t PlayerLineLimit = 1000;

// A value for a message: control bytes escaped as Printable shows them, cut with "..." past
// ShownValueLimit bytes (never inside an escape or a UTF-8 character).
std::string Shown(std::string_view value);

// "PROGRAM: TEXT", without a line end: control bytes in either part escaped, cut with "..." past
// PlayerLineLimit bytes. An empty program name gives the text alone.
std::string PlayerLine(std::string_view program, std::string_view text);

// Writes PlayerLine(program, text) and a line end, and flushes.
void Tell(std::ostream& to, std::string_view program, std::string_view text);

} // namespace blx
