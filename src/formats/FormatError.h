// A data file (or a tool's source for one) that does not hold its format: one line naming the file,
// and the line where there is one, and what is wrong ("intro.scr:3: unknown step 'fade'"). Control
// bytes in it are kept escaped.
#pragma once
#include <stdexcept>
#include <string_view>

namespace blx {

struct FormatError : std::runtime_error
{
    explicit FormatError(std::string_view message);
};

} // namespace blx
