// The host options on any command line: the input is the arguments, each ended by a NUL byte.
#include "session/Options.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += char(data[i]);
    }
    try {
        blx::ParseHostOptions(args);
    } catch (const blx::OptionError&) {
    }
    blx::ParseTimeOfDay(args.front());
    return 0;
}
