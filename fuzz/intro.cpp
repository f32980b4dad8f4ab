// The intro player's script parser on any text.
#include "formats/FormatError.h"
#include "formats/IntroScript.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Refusing the text with a FormatError is a pass; any other exception escapes.
    try {
        blx::ParseIntroScript(std::string(reinterpret_cast<const char*>(data), size), "intro.scr");
    } catch (const blx::FormatError& e) {
        // The message must be one line, so a line break traps.
        for (const char* c = e.what(); *c; ++c)
            if (*c == '\n' || *c == '\r')
                __builtin_trap();
    }
    return 0;
}
