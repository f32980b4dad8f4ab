// The picture's way to the window: the rectangle and the pointer mapping of each scaling choice (also
// on a high-DPI drawable), the changed boxes, and presentation by changed boxes against a whole redraw
// over a scripted session on SDL's window-less driver, for each choice and both presentation paths, and
// on a virtual X server for the X11 framebuffer.
#include "Harness.h"
#include "display/Palette.h"
#include "picture/Layout.h"
#include "picture/Picture.h"
#include "picture/Scaler.h"
#include "picture/Screen.h"
#include "picture/SdlScreen.h"
#include "screens/ScreenKit.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace blx {
namespace {

using test::TestMachine;

TEST(PictureRectChoices, EachScalingPlacesThePicture)
{
    struct Case
    {
        int w, h;
        Scaling scaling;
        int sourceW, sourceH;
        Rect rect;
    };
    const Case cases[] = {
        {960, 720, Scaling::Sharp, 320, 200, {0, 0, 960, 720}},
        {1000, 600, Scaling::Sharp, 320, 200, {100, 0, 800, 600}},
        {960, 720, Scaling::Integer, 320, 200, {0, 60, 960, 600}},       // 3 x 3: 4 x 3 would not fit
        {1280, 1000, Scaling::Integer, 320, 200, {0, 0, 1280, 1000}},    // 4 x 5, pixels 1.25 high
        {1920, 1080, Scaling::Integer, 320, 200, {160, 40, 1600, 1000}}, // 6 x 5 would be flatter than square
        {1000, 600, Scaling::Integer, 320, 200, {20, 0, 960, 600}},      // 3 x 3
        {640, 480, Scaling::Integer, 640, 400, {0, 40, 640, 400}},       // the text screen, 1 x 1
        {320, 240, Scaling::Integer, 640, 400, {0, 0, 320, 240}},        // smaller than it: as sharp
        {1000, 600, Scaling::Stretch, 320, 200, {0, 0, 1000, 600}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PictureRect(c.w, c.h, c.scaling, c.sourceW, c.sourceH), c.rect)
            << c.w << "x" << c.h << " choice " << int(c.scaling);
}

TEST(PictureRectChoices, ThePointerAtEveryCornerReadsTheWholeRange)
{
    // Window sizes, and drawables of the same size or twice it (a high-DPI screen).
    struct Case
    {
        int windowW, windowH, drawableW, drawableH;
    };
    const Case cases[] = {{960, 720, 960, 720},  {1000, 600, 1000, 600},  {500, 330, 500, 330},
                          {640, 480, 1280, 960}, {1000, 600, 2000, 1200}, {500, 330, 1000, 660}};
    for (const auto scaling : {Scaling::Sharp, Scaling::Integer, Scaling::Stretch})
        for (const auto& c : cases) {
            const Rect r = PictureRect(c.drawableW, c.drawableH, scaling, 320, 200);
            const int kx = c.drawableW / c.windowW, ky = c.drawableH / c.windowH;
            // The window pixels whose drawable blocks hold the picture's corner pixels, and the ones
            // just outside it.
            const int left = r.x / kx, right = (r.x + r.w - 1) / kx, top = r.y / ky,
                      bottom = (r.y + r.h - 1) / ky;
            const auto at = [&](int x, int y) {
                const Point d = WindowToDrawable(x, y, c.windowW, c.windowH, c.drawableW, c.drawableH);
                return PointerToMouse(r, d.x, d.y);
            };
            const std::string where = std::to_string(c.windowW) + "x" + std::to_string(c.windowH) + " at " +
                                      std::to_string(c.drawableW) + " choice " + std::to_string(int(scaling));
            EXPECT_EQ(at(left, top), (Point{0, 0})) << where;
            EXPECT_EQ(at(right, top), (Point{319, 0})) << where;
            EXPECT_EQ(at(left, bottom), (Point{0, 199})) << where;
            EXPECT_EQ(at(right, bottom), (Point{319, 199})) << where;
            EXPECT_EQ(at(0, 0), (Point{0, 0})) << where;
            EXPECT_EQ(at(c.windowW - 1, c.windowH - 1), (Point{319, 199})) << where;
            // The middle of the window is the middle of the picture.
            EXPECT_EQ(at(c.windowW / 2, c.windowH / 2), (Point{160, 100})) << where;
        }
}

TEST(ChangedBoxFinder, RunsOfChangedTilesAreBoxesShrunkToWhatChanged)
{
    ChangedBoxFinder finder; // one for all: what a call marks must not reach the next
    std::vector<uint8_t> before(320 * 200, 7), now = before;
    const auto fill = [&](int x, int y, int w, int h) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                now[size_t(j * 320 + i)] = 9;
    };
    const Size tile{16, 8};
    EXPECT_TRUE(finder.Find(now.data(), before.data(), 320, 200, tile, 8).empty());
    fill(150, 120, 5, 5);  // a ball: one tile
    fill(140, 183, 32, 6); // the paddle: three tiles across two tile rows
    fill(0, 0, 1, 1);      // the first byte
    fill(319, 199, 1, 1);  // the last byte
    fill(10, 121, 2, 2);   // in the ball's tile row, apart from it
    EXPECT_EQ(finder.Find(now.data(), before.data(), 320, 200, tile, 8),
              (std::vector<Rect>{
                  {0, 0, 1, 1}, {10, 121, 2, 2}, {150, 120, 5, 5}, {140, 183, 32, 6}, {319, 199, 1, 1}}));
    // Too many: each tile row from its first to its last change, then the neighbours whose joined box
    // adds least area (the paddle's and the last byte's).
    EXPECT_EQ(finder.Find(now.data(), before.data(), 320, 200, tile, 3),
              (std::vector<Rect>{{0, 0, 1, 1}, {10, 120, 145, 5}, {140, 183, 180, 17}}));
    EXPECT_EQ(finder.Find(now.data(), before.data(), 320, 200, tile, 1),
              (std::vector<Rect>{{0, 0, 320, 200}}));
    // Tiles that do not divide the grid are cut at its edges.
    std::vector<uint8_t> small(10 * 5, 0), changed = small;
    changed[48] = changed[39] = 1;
    EXPECT_EQ(finder.Find(changed.data(), small.data(), 10, 5, {4, 2}, 8), (std::vector<Rect>{{8, 3, 2, 2}}));
}

// Scattered changes, as of stars, in grids of every shape the pictures use and some they do not: every
// byte that differs lies in a box, and each box is tight, with a differing byte on each of its edges.
TEST(ChangedBoxFinder, EveryDifferenceIsInATightBox)
{
    ChangedBoxFinder finder; // one for all the grids and rounds, as a window keeps one
    struct Case
    {
        int width, height;
        Size tile;
        size_t maxBoxes;
    };
    const Case cases[] = {{320, 200, {8, 4}, 128}, {160, 25, {16, 1}, 128}, {320, 200, {8, 4}, 5},
                          {37, 11, {4, 2}, 8},     {64, 9, {1, 1}, 200},    {33, 7, {2, 3}, 1},
                          {63, 5, {8, 2}, 8}}; // a row ends where 64 bytes do
    uint32_t seed = 7;
    const auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245 + 12345;
        return (seed >> 8) % n;
    };
    for (const Case& c : cases)
        for (int round = 0; round < 20; ++round) {
            const size_t bytes = size_t(c.width) * size_t(c.height);
            std::vector<uint8_t> before(bytes), now;
            for (uint8_t& b : before)
                b = uint8_t(next(3));
            now = before;
            for (uint32_t k = next(150); k > 0; --k)
                now[next(uint32_t(bytes))] ^= uint8_t(1 + next(255));
            const auto boxes = finder.Find(now.data(), before.data(), c.width, c.height, c.tile, c.maxBoxes);
            const std::string where =
                std::to_string(c.width) + "x" + std::to_string(c.height) + " round " + std::to_string(round);
            const auto differs = [&](int x, int y) {
                return now[size_t(y * c.width + x)] != before[size_t(y * c.width + x)];
            };
            EXPECT_LE(boxes.size(), std::max<size_t>(c.maxBoxes, 1)) << where;
            for (const Rect& r : boxes) {
                bool left = false, right = false, top = false, bottom = false;
                for (int y = r.y; y < r.y + r.h; ++y)
                    for (int x = r.x; x < r.x + r.w; ++x)
                        if (differs(x, y)) {
                            left |= x == r.x;
                            right |= x == r.x + r.w - 1;
                            top |= y == r.y;
                            bottom |= y == r.y + r.h - 1;
                        }
                EXPECT_TRUE(left && right && top && bottom) << where;
            }
            const auto inABox = [&](int x, int y) {
                return std::any_of(boxes.begin(), boxes.end(), [&](const Rect& r) {
                    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
                });
            };
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x) {
                    EXPECT_TRUE(!differs(x, y) || inABox(x, y)) << where << " at " << x << "," << y;
                }
        }
}

TEST(ScreenPictureUpdates, NewColoursOrANewKindChangeTheWholePicture)
{
    std::vector<uint8_t> memory(64000, 1);
    ScreenState s;
    s.memory = memory.data();
    s.colours[1] = 0x123456;
    ScreenPicture p;
    EXPECT_EQ(p.Update(s), (std::vector<Rect>{{0, 0, 320, 200}}));
    EXPECT_EQ(p.Current().pixels[0], 0x123456u);
    EXPECT_TRUE(p.Update(s).empty());
    memory[321] = 2;
    EXPECT_EQ(p.Update(s), (std::vector<Rect>{{1, 1, 1, 1}}));
    s.colours[5] = 1; // a colour nothing shows still redraws: the DAC changed
    EXPECT_EQ(p.Update(s).size(), 1u);
    EXPECT_EQ(p.Update(s, true), (std::vector<Rect>{{0, 0, 320, 200}}));
    s.rows = 100; // rows from 100 down are black
    EXPECT_EQ(p.Update(s), (std::vector<Rect>{{0, 0, 320, 200}}));
    EXPECT_EQ(p.Current().pixels[100 * 320], 0u);

    // The text screen: cells 8 x 16 pixels; a changed attribute byte redraws its cell.
    std::vector<uint8_t> cells(4000, 0), font(2048, 0xFF);
    ScreenState text;
    text.kind = ScreenState::Text;
    text.memory = cells.data();
    text.font = font.data();
    EXPECT_EQ(p.Update(text), (std::vector<Rect>{{0, 0, 640, 400}}));
    cells[(2 * 80 + 5) * 2 + 1] = 0x0F;
    EXPECT_EQ(p.Update(text), (std::vector<Rect>{{40, 32, 8, 16}}));
}

// A graphics picture is coloured only when it is asked for: however many frames of changes came
// before, it is then what a picture made from the last frame alone is, and so is its view.
TEST(ScreenPictureUpdates, APictureAskedForLateShowsEveryChange)
{
    std::vector<uint8_t> memory(64000, 0);
    ScreenState s;
    s.memory = memory.data();
    for (size_t i = 0; i < 256; ++i)
        s.colours[i] = uint32_t(i * 0x010305) & 0xFFFFFF;
    s.rows = 190;
    ScreenPicture late;
    late.Update(s);
    uint32_t seed = 3;
    for (int frame = 0; frame < 12; ++frame) {
        for (int k = 0; k < 40; ++k) { // about 40 boxes a frame: more than are kept after a few frames
            seed = seed * 1103515245 + 12345;
            memory[(seed >> 8) % 64000] = uint8_t(seed >> 24);
        }
        late.Update(s);
        if (frame % 5 == 4) { // now and then asked for, in between
            ScreenPicture fresh;
            fresh.Update(s);
            EXPECT_TRUE(late.Current().pixels == fresh.Current().pixels) << "frame " << frame;
        }
    }
    ScreenPicture fresh;
    fresh.Update(s);
    EXPECT_TRUE(late.Current().pixels == fresh.Current().pixels);
    const PictureView view = late.View();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const size_t k = size_t(y * 320 + x);
            ASSERT_EQ(y < view.coloured ? view.colours[view.indices[k]] : 0u, fresh.Current().pixels[k]);
        }
}

// The PC's colours are made again only when its DAC may have changed: every way of changing an entry
// must show, and what changes none must not redraw.
TEST(ScreenPictureUpdates, EveryChangeOfThePcsColoursIsShown)
{
    const auto setMode = [](Pc& pc, uint16_t mode) {
        Regs r;
        r.ax = mode;
        pc.Interrupt(0x10, r);
    };
    // Levels through the ports from entry `index` on: red, green, blue, red, ...
    const auto writeLevels = [](Pc& pc, uint8_t index, std::initializer_list<uint8_t> levels) {
        pc.Out(0x3C8, index);
        for (const uint8_t level : levels)
            pc.Out(0x3C9, level);
    };
    const auto nothing = [](Pc&) {};
    struct Case
    {
        const char* what;
        std::function<void(Pc&)> before, change; // the picture is brought up to date between them
        bool redraws;
    };
    const Case cases[] = {
        {"a triple through the ports", nothing,
         [&](Pc& pc) {
             writeLevels(pc, 0, {63, 0, 0});
         },
         true},
        {"an entry set directly", nothing,
         [](Pc& pc) {
             pc.Video().SetDacEntry(0, {0, 63, 0});
         },
         true},
        {"a mode set",
         [&](Pc& pc) {
             writeLevels(pc, 0, {9, 9, 9});
         },
         [&](Pc& pc) { setMode(pc, 0x13); }, true},
        {"red and green only", nothing,
         [&](Pc& pc) {
             writeLevels(pc, 0, {63, 63});
         },
         false},
        {"the same colour again", nothing,
         [&](Pc& pc) {
             writeLevels(pc, 0, {0, 0, 0});
         },
         false},
        {"reading an entry", nothing,
         [](Pc& pc) {
             pc.Out(0x3C7, 0);
             for (int i = 0; i < 3; ++i)
                 pc.In(0x3C9);
         },
         false},
    };
    for (const Case& c : cases) {
        TestMachine m;
        setMode(m.pc, 0x13); // a cleared screen of colour 0
        ScreenPicture p;
        c.before(m.pc);
        p.Update(StateOf(m.pc));
        c.change(m.pc);
        EXPECT_EQ(!p.Update(StateOf(m.pc)).empty(), c.redraws) << c.what;
        EXPECT_EQ(p.Current().pixels[0], ColoursOfDac(m.pc.Video().Dac())[0]) << c.what;
    }
}

// SDL's window-less driver, for the presenter.
struct WindowLess : ::testing::Test
{
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        video = std::make_unique<SdlVideo>();
    }
    void TearDown() override { video.reset(); }
    std::unique_ptr<SdlVideo> video;

    // A presenter in a window of 500 x 330 (smooth remainders, a flat window for the 4:3 choices).
    static std::unique_ptr<SdlScreen> Open(Scaling scaling, bool renderer = false,
                                           std::ostream* notes = nullptr)
    {
        ScreenSettings settings;
        settings.scale = 1;
        settings.scaling = scaling;
        settings.renderer = renderer ? RendererChoice::Auto : RendererChoice::Software;
        settings.softwareRendererCounts = renderer;
        settings.notes = notes;
        auto screen = std::make_unique<SdlScreen>(settings);
        SDL_SetWindowSize(screen->Window(), 500, 330);
        return screen;
    }
};

TEST_F(WindowLess, TheRendererFallsBackToSoftwareWhereThereIsNoneWithOneLineOnlyWhenAsked)
{
    for (const auto choice : {RendererChoice::Auto, RendererChoice::Software, RendererChoice::Accelerated}) {
        std::ostringstream notes;
        ScreenSettings settings;
        settings.scale = 1;
        settings.renderer = choice;
        settings.notes = &notes;
        const SdlScreen screen(settings);
        EXPECT_FALSE(screen.Accelerated());
        EXPECT_EQ(notes.str(), choice == RendererChoice::Accelerated
                                   ? "blx: no accelerated renderer: drawing in software\n"
                                   : "")
            << int(choice);
    }
}

// Only a device that renders is worth loading OpenGL for: a display-only card (simpledrm) or no
// device at all (a virtual X server) means a software rasteriser, decided before it loads.
TEST(RenderingDevice, ARenderNodeOrNvidiasDriverCountsACardAloneDoesNot)
{
    const struct
    {
        std::vector<const char*> files;
        bool renders;
    } cases[] = {
        {{}, false},
        {{"dri/card0"}, false},
        {{"dri/card0", "dri/renderD128"}, true},
        {{"nvidiactl"}, true},
    };
    for (const auto& c : cases) {
        const auto dev = test::FreshFolder();
        std::filesystem::create_directories(dev / "dri");
        for (const char* file : c.files) {
            std::filesystem::create_directories((dev / file).parent_path());
            std::ofstream(dev / file).put('\0');
        }
        EXPECT_EQ(RenderingDevicePresent(dev), c.renders) << (c.files.empty() ? "none" : c.files.back());
        std::filesystem::remove_all(dev);
    }
}

TEST_F(WindowLess, ThePointerMapsThroughThePictureOfEachChoice)
{
    Picture picture{320, 200, std::vector<uint32_t>(64000, 0x808080)};
    for (const auto scaling : {Scaling::Sharp, Scaling::Integer, Scaling::Stretch}) {
        const auto screen = Open(scaling);
        screen->Present(picture, {});
        const Rect r = screen->PictureArea();
        EXPECT_EQ(screen->PointerAt(r.x, r.y), (Point{0, 0}));
        EXPECT_EQ(screen->PointerAt(r.x + r.w - 1, r.y + r.h - 1), (Point{319, 199}));
        EXPECT_EQ(screen->PointerAt(250, 165), (Point{160, 100}));
        EXPECT_FALSE(screen->OnPicture(r.x - 1, r.y));
        EXPECT_TRUE(screen->OnPicture(r.x, r.y));
    }
}

// What a whole redraw of the PC's picture shows in a drawable of the given size, worked out pixel by
// pixel from the taps: the colours of the graphics mode straight from video memory and the DAC,
// blended along the row first and then between the two rows.
Picture WholeRedraw(const Pc& pc, int w, int h, Scaling scaling)
{
    Picture picture, out{w, h, std::vector<uint32_t>(size_t(w) * size_t(h), 0)};
    if (ShowsGraphics(pc)) {
        picture = {320, 200, std::vector<uint32_t>(64000)};
        const auto& dac = pc.Video().Dac();
        for (size_t i = 0; i < 64000; ++i) {
            const auto& c = dac[pc.VideoMemory()[i]];
            picture.pixels[i] =
                uint32_t(WidenLevel(c[0])) << 16 | uint32_t(WidenLevel(c[1])) << 8 | WidenLevel(c[2]);
        }
    } else {
        RenderPicture(pc, picture);
    }
    const auto mix = [](uint32_t c0, uint32_t c1, int weight) {
        uint32_t m = 0;
        for (const int shift : {0, 8, 16}) {
            const uint32_t a = c0 >> shift & 0xFF, b = c1 >> shift & 0xFF;
            m |= ((a * uint32_t(256 - weight) + b * uint32_t(weight)) >> 8) << shift;
        }
        return m;
    };
    const Rect r = PictureRect(w, h, scaling, picture.width, picture.height);
    const auto columns = Scaler::Taps(picture.width, r.w), rows = Scaler::Taps(picture.height, r.h);
    const auto at = [&](int x, int y) {
        return picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)];
    };
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            const auto& cx = columns[size_t(x)];
            const auto& cy = rows[size_t(y)];
            const uint32_t top = mix(at(cx.a, cy.a), at(cx.b, cy.a), cx.weight);
            const uint32_t bottom = mix(at(cx.a, cy.b), at(cx.b, cy.b), cx.weight);
            out.pixels[size_t(r.y + y) * size_t(w) + size_t(r.x + x)] = mix(top, bottom, cy.weight);
        }
    return out;
}

// Presents what the PC shows through each presenter at every retrace, by its changed boxes, and
// compares each window's pixels with a whole redraw.
struct Comparison
{
    struct Path
    {
        std::unique_ptr<SdlScreen> screen;
        ScreenPicture picture;
        Scaling scaling;
    };
    std::vector<Path> paths;
    bool wholeToo = false; // whole redraws compared as well (they take a path of their own)
    int frames = 0, boxFrames = 0, failures = 0;

    void Frame(const Pc& pc)
    {
        ++frames;
        for (Path& p : paths) {
            const auto& boxes = p.picture.Update(StateOf(pc));
            if (!boxes.empty())
                p.screen->Present(p.picture.View(), boxes);
            if (!wholeToo && boxes.size() == 1 && boxes[0] == p.picture.Whole())
                continue; // a whole redraw already: nothing to compare
            boxFrames += &p == &paths[0] && !boxes.empty();
            const Picture shown = p.screen->Shown();
            const Picture want = WholeRedraw(pc, shown.width, shown.height, p.scaling);
            if (shown.pixels != want.pixels && failures++ < 5) {
                size_t k = 0;
                while (shown.pixels[k] == want.pixels[k])
                    ++k;
                ADD_FAILURE() << "frame " << frames << ", choice " << int(p.scaling) << ", renderer "
                              << p.screen->Accelerated() << ": pixel " << k % size_t(shown.width) << ","
                              << k / size_t(shown.width) << " is " << std::hex << shown.pixels[k] << ", not "
                              << want.pixels[k];
            }
        }
    }
};

// The scripted session: the title's fade and scroller, the options screen's stars, play with three
// balls and falling items, and the text screen.
void PlayScriptedSession(Comparison& check)
{
    test::ScreenMachine m;
    m.watch = [&] { check.Frame(m.pc); };
    Game& g = m.g();

    // The title: its fade from black, then the scroller.
    int titleFrames = 0;
    m.watch = [&] {
        check.Frame(m.pc);
        if (++titleFrames == 160)
            throw PowerOff{0};
    };
    m.Limit(1000);
    EXPECT_THROW((void)RunTitle(g), PowerOff);

    // The options screen's stars, the ball launched.
    int optionFrames = 0;
    m.watch = [&] {
        check.Frame(m.pc);
        if (++optionFrames == 25)
            m.Mouse(150, 100, 1);
        if (optionFrames == 80)
            throw PowerOff{0};
    };
    g.PaletteFileName = "pal.hok";
    LoadPalette(g);
    g.BrickSet = 1;
    CutLevelSprites(g);
    g.OptionsFromTitle = 1;
    m.Limit(1000);
    EXPECT_THROW((void)RunOptions(g), PowerOff);

    // Play with three balls and the falling items.
    m.watch = [&] { check.Frame(m.pc); };
    m.Mouse(0, 0, 0);
    m.EnterPlay();
    test::PutThreeBallsAndFallingItems(g);
    m.Mouse(120, 100);
    EXPECT_EQ(m.Frames(40), Screen::Continue);

    // The text screen, a few characters at a time.
    Regs r;
    r.ax = 0x03;
    m.pc.Interrupt(0x10, r);
    for (int i = 0; i < 12; ++i) {
        m.pc.TextMemory()[(i * 83 % 2000) * 2] = uint8_t('A' + i);
        m.pc.TextMemory()[(i * 83 % 2000) * 2 + 1] = uint8_t(0x1F + i);
        check.Frame(m.pc);
    }
    EXPECT_EQ(check.failures, 0);
    EXPECT_GT(check.boxFrames, 150) << "frames presented by their boxes";
}

TEST_F(WindowLess, PresentingByChangedBoxesEqualsAWholeRedrawOverAScriptedSession)
{
    Comparison check;
    for (const auto scaling : {Scaling::Sharp, Scaling::Integer, Scaling::Stretch})
        check.paths.push_back({Open(scaling), {}, scaling});
    check.paths.push_back({Open(Scaling::Sharp, true), {}, Scaling::Sharp});
    ASSERT_TRUE(check.paths.back().screen->Accelerated()) << "the renderer path";
    PlayScriptedSession(check);
}

} // namespace
} // namespace blx

// SDL's X11 video starts the system's D-Bus library, which keeps a buffer of its own until the process
// ends: not a leak of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

namespace blx {
namespace {

// A virtual X server of our own (Xvfb), for the X11 framebuffer: its pixels are read back from the
// server. Skipped where there is none.
struct OnXvfb : ::testing::Test
{
    void SetUp() override
    {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        server = fork();
        if (server == 0) {
            close(ready[0]);
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 1);
            dup2(null, 2);
            const std::string fd = std::to_string(ready[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x400x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        // The server writes its display number once it takes connections; nothing when it cannot start.
        char number[16] = {};
        ssize_t n = 0;
        for (ssize_t got; n < ssize_t(sizeof number - 1) && (got = read(ready[0], number + n, 1)) == 1;)
            if (number[n++] == '\n')
                break;
        close(ready[0]);
        if (n < 2)
            GTEST_SKIP() << "no Xvfb to test the X11 framebuffer on";
        setenv("DISPLAY", (":" + std::string(number, size_t(n - 1))).c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        video = std::make_unique<SdlVideo>();
    }
    void TearDown() override
    {
        video.reset();
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
        unsetenv("DISPLAY");
    }
    pid_t server = -1;
    std::unique_ptr<SdlVideo> video;
};

TEST_F(OnXvfb, TheFramebufferShowsWhatAWholeRedrawShowsOverAScriptedSession)
{
    Comparison check;
    check.wholeToo = true; // drawn in bands of a quarter of the window
    for (const auto scaling : {Scaling::Sharp, Scaling::Integer, Scaling::Stretch}) {
        check.paths.push_back({WindowLess::Open(scaling), {}, scaling});
        // Side by side: the server keeps no pixels of a window that another covers.
        SDL_SetWindowPosition(check.paths.back().screen->Window(), 520 * int(scaling), 0);
        ASSERT_NE(check.paths.back().screen->Framebuffer(), nullptr) << "the shared-memory framebuffer";
    }
    PlayScriptedSession(check);

    // Two seconds of rest let the buffer go back to a few rows, and a whole redraw after it (in
    // rounds through a quarter of the window) shows the same picture again.
    SdlScreen& screen = *check.paths[0].screen;
    const Picture before = screen.Shown();
    for (int i = 0; i < 300; ++i)
        screen.Flush();
    EXPECT_EQ(screen.Framebuffer()->BufferRows(), 16);
    screen.Invalidate();
    screen.Present(check.paths[0].picture.View(), {});
    EXPECT_EQ(screen.Framebuffer()->BufferRows(), X11Framebuffer::MostRows(330));
    EXPECT_EQ(screen.Shown().pixels, before.pixels);
}

} // namespace
} // namespace blx
