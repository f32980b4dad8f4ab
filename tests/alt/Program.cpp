// The linked blxalt: it carries blxalt's own layer and nothing of blxmain's hardware layer.
#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Returns the demangled names that nm lists, or an empty string if nm cannot be run, since its
// error text is thrown away.
std::string DefinedSymbols(const std::filesystem::path& program)
{
    const std::string command = "nm -C --defined-only '" + program.string() + "' 2>/dev/null";
    // pclose runs on each way out, but not for a null pipe.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    if (!pipe)
        return out;
    std::array<char, 4096> buffer;
    for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;)
        out.append(buffer.data(), n);
    return out;
}

TEST(Program, BlxaltLinksNoneOfTheHardwareLayer)
{
    const std::filesystem::path program = std::filesystem::path(BLX_BUILD_DIR) / "blxalt";
    ASSERT_TRUE(std::filesystem::exists(program)) << program << " is not built";
    const std::string symbols = DefinedSymbols(program);
    // These names must be found first: an empty list would pass each of the absence checks below.
    // The open bracket ends the function name, so a longer name that starts the same way does not
    // match.
    for (const char* own : {"blx::StartUp(", "blx::CalibrateSpeed(", "blx::HalfDelay("})
        EXPECT_NE(symbols.find(own), std::string::npos) << own << " missing: is nm at work?";
    for (const char* hardware : {"blx::DetectCpuClass(", "blx::DetectSvgaChipset(", "blx::GetVideoMemoryKb(",
                                 "blx::DetectMouse(", "blx::InitMouse(", "blx::WaitRetrace("})
        EXPECT_EQ(symbols.find(hardware), std::string::npos) << hardware << " is linked into blxalt";
}

} // namespace
