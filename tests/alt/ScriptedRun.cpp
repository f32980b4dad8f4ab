// blxalt run headless from a script: from the title into play, to the options screen and back, then
// to the options screen again and out through the quit question to the exit text.
#include "AltGame.h"

#include <fstream>
#include <png.h>
#include <sys/wait.h>

namespace blx {
namespace {

using test::FreshFolder;

struct Snapshot
{
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

Snapshot ReadSnapshot(const std::filesystem::path& file)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Snapshot s;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        return s;
    image.format = PNG_FORMAT_RGB;
    s.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, s.rgb.data(), 0, nullptr))
        return {};
    s.width = int(image.width);
    s.height = int(image.height);
    return s;
}

// The share of pixels in which two pictures differ.
double Difference(const Snapshot& a, const Snapshot& b)
{
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty())
        return 1.0;
    size_t differ = 0;
    for (size_t p = 0; p < a.rgb.size(); p += 3)
        differ += a.rgb[p] != b.rgb[p] || a.rgb[p + 1] != b.rgb[p + 1] || a.rgb[p + 2] != b.rgb[p + 2];
    return double(differ) / double(a.rgb.size() / 3);
}

constexpr const char* Session = R"(# the title has faded in: the play button
wait 120
mouse 150 140
wait 2
buttons 1
wait 2
buttons 0
wait 200
snap play1.png
# the options screen by key, and back with the right button
key O
wait 150
snap options.png
buttons 2
wait 5
buttons 0
wait 100
snap play2.png
# again, and the ball shot at the quit target; YES, and the left button takes it
key O
wait 150
mouse 250 100
wait 3
buttons 1
wait 2
buttons 0
wait 40
snap quit.png
buttons 2
wait 2
buttons 0
wait 10
buttons 1
wait 3
buttons 0
wait 100
)";

TEST(ScriptedRun, TitlePlayOptionsAndBackThenQuit)
{
    const auto dir = FreshFolder();
    const auto data = dir / "data";
    test::MakeDataSet(data);
    std::ofstream(dir / "session.txt") << Session;
    const std::string command = "cd '" + dir.string() + "' && '" + BLX_BUILD_DIR +
                                "/blxalt' --script session.txt" + " --data data > out.txt 2> errors.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "ended by the confirmed quit";

    std::ifstream out(dir / "out.txt");
    const std::string exitText((std::istreambuf_iterator<char>(out)), {});
    EXPECT_NE(exitText.find("Your Score today was: 0 !"), std::string::npos) << exitText;

    const Snapshot play1 = ReadSnapshot(dir / "play1.png"), play2 = ReadSnapshot(dir / "play2.png");
    const Snapshot options = ReadSnapshot(dir / "options.png"), quit = ReadSnapshot(dir / "quit.png");
    ASSERT_EQ(play1.width, 320);
    EXPECT_LT(Difference(play1, play2), 0.01) << "play came back to the same board";
    EXPECT_GT(Difference(play1, options), 0.5) << "the options screen was shown";
    EXPECT_LT(Difference(options, quit), 0.2) << "the options screen was shown again";
    std::filesystem::remove_all(dir);
}

// Without a mouse driver every read gives zeros: the pointer stays in the corner, a click does
// nothing, and the title is left with Esc.
TEST(ScriptedRun, WithoutAMouseDriverTheTitleWaitsForEsc)
{
    const auto dir = FreshFolder();
    test::MakeDataSet(dir / "data");
    std::ofstream(dir / "session.txt") << "wait 120\nmouse 150 140 1\nwait 60\nkey Esc\nwait 20\n";
    const std::string command = "cd '" + dir.string() + "' && '" + BLX_BUILD_DIR +
                                "/blxalt' --mouse 0 --script session.txt --data data > out.txt 2> errors.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "ended by Esc on the title: the click did not start play";
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace blx
