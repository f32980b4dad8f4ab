// The headless host's script parser on any text.
#include "script/Script.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        blx::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const blx::ScriptError& e) {
        // A message is one line.
        for (const char* c = e.what(); *c; ++c)
            if (*c == '\n' || *c == '\r')
                __builtin_trap();
    }
    return 0;
}
