// The host options of every program.
#include "pc/Vga.h"
#include "session/Options.h"

#include <gtest/gtest.h>

#include <cmath>

namespace blx {
namespace {

// Checks how command-line arguments become HostOptions, and how wrong ones are refused.
// ParseHostOptions is run with no arguments, with a full set and with one faulty option at a time,
// where the OptionError text has to contain a given phrase. ParseTimeOfDay is also tested
// directly; it gives seconds since midnight, or an empty result for text it does not accept.
TEST(Options, DefaultsWithoutOptions)
{
    const HostOptions o = ParseHostOptions({});
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.script);
    EXPECT_FALSE(o.dataDir);
    EXPECT_FALSE(o.startSeconds);
    EXPECT_EQ(o.cpuClass, 486);
    EXPECT_EQ(o.svga, "vesa");
    EXPECT_EQ(o.videoKb, 2048);
    EXPECT_EQ(o.mouseButtons, 3);
    EXPECT_EQ(o.scale, 0);
    EXPECT_EQ(o.scaling, "sharp");
    EXPECT_EQ(o.renderer, "auto");
    EXPECT_TRUE(o.vsync);
}

TEST(Options, EachOptionReachesItsField)
{
    // The folder has to exist, since --data refuses a missing one.
    const auto dir = std::filesystem::temp_directory_path().string();
    // Values are given both as the next argument and after an equals sign, so both spellings are
    // covered.
    const HostOptions o = ParseHostOptions(
        {"--script", "s.txt",        "--data=" + dir, "--time",    "01:02:03.45", "--scale",
         "4",        "--fullscreen", "--cpu",         "286",       "--svga",      "none",
         "--vram",   "512",          "--mouse=0",     "--scaling", "integer",     "--renderer=software",
         "--vsync",  "off",          "PIC.ARK",       "--",        "--odd-name"});
    // No --headless is passed; --script alone sets the field.
    EXPECT_TRUE(o.headless) << "a script runs headless";
    EXPECT_EQ(*o.script, "s.txt");
    EXPECT_EQ(*o.dataDir, dir);
    // 1 * 3600 + 2 * 60 + 3.45 = 3723.45.
    EXPECT_NEAR(*o.startSeconds, 3723.45, 1e-9);
    EXPECT_EQ(o.scale, 4);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.cpuClass, 286);
    EXPECT_EQ(o.svga, "none");
    EXPECT_EQ(o.videoKb, 512);
    EXPECT_EQ(o.mouseButtons, 0);
    EXPECT_EQ(o.scaling, "integer");
    EXPECT_EQ(o.renderer, "software");
    EXPECT_FALSE(o.vsync);
    // After the bare "--", an argument starting with dashes is positional; the "--" itself is
    // dropped.
    EXPECT_EQ(o.positional, (std::vector<std::string>{"PIC.ARK", "--odd-name"}));
}

TEST(Options, EveryCardNameIsTaken)
{
    // The names come from the program's own list, so a card added there is tested here too.
    for (const auto& name : VideoCardNames())
        EXPECT_EQ(ParseHostOptions({"--svga", name}).svga, name);
}

TEST(Options, BadOptionsNameWhatIsWrong)
{
    struct Case
    {
        std::vector<std::string> args;
        const char* mentions;
    };
    const Case cases[] = {
        {{"--frobnicate"}, "--frobnicate"},
        {{"--cpu", "586"}, "--cpu"},
        {{"--cpu"}, "needs a value"},
        {{"--mouse", "4"}, "--mouse"},
        {{"--svga", "hercules"}, "hercules"},
        {{"--vram", "lots"}, "--vram"},
        {{"--time", "25:00:00"}, "--time"},
        {{"--scale", "0"}, "--scale"},
        {{"--headless=yes"}, "no value"},
        {{"--data", "/no/such/folder/here"}, "no such folder"},
        {{"--scaling", "smooth"}, "takes sharp, integer or stretch, not 'smooth'"},
        {{"--renderer", "gpu"}, "takes auto, software or accelerated"},
        {{"--vsync", "yes"}, "takes on or off"},
    };
    for (const auto& c : cases) {
        try {
            ParseHostOptions(c.args);
            // Reached only when nothing was thrown; the failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "taken: " << c.args[0];
        } catch (const OptionError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

TEST(Options, TimeOfDay)
{
    // A fraction of one or two digits is accepted: ".4" is four tenths, giving 3723.4.
    const std::pair<const char*, double> good[] = {
        {"00:00:00", 0}, {"12:00:00.00", 43200}, {"23:59:59.99", 86399.99}, {"01:02:03.4", 3723.4}};
    for (const auto& [text, seconds] : good) {
        const auto t = ParseTimeOfDay(text);
        ASSERT_TRUE(t) << text;
        EXPECT_NEAR(*t, seconds, 1e-9) << text;
    }
    // Hours stop at 23, minutes and seconds at 59, and the hour needs both digits.
    for (const char* bad : {"24:00:00", "12:60:00", "12:00:60", "1:00:00", "12:00", "12:00:00.",
                            "12:00:00.123", "ab:cd:ef", "-1:00:00", "12:00:00,50"})
        EXPECT_FALSE(ParseTimeOfDay(bad)) << bad;
}

} // namespace
} // namespace blx
