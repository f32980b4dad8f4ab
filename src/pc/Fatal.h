// The ways a run stops early: a run-time failure with its one-line message, or the machine switched off.
#pragma once
#include "formats/Files.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace blx {

// A run-time failure: the program stops with this one-line message ("File not found: pal.hok").
// Control bytes in the message (from a file name, say) are kept escaped, so it stays one line and a
// NUL does not cut it short.
struct Fatal : std::runtime_error
{
    explicit Fatal(std::string_view message) : std::runtime_error(Printable(message)) {}
};

// The window was closed or the script host ended the run: the program stops at once, touching nothing.
struct PowerOff
{
    int exitCode = 0;
};

} // namespace blx
