// The ways a run stops early: a run-time failure with its one-line message, or the machine switched off.
#pragma once
#include <stdexcept>
#include <string>

namespace blx {

// A run-time failure: the program stops with this one-line message ("File not found: pal.hok").
struct Fatal : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The window was closed or the script host ended the run: the program stops at once, touching nothing.
struct PowerOff
{
    int exitCode = 0;
};

} // namespace blx
