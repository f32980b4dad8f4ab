// The window host on SDL's window-less driver: input handed over at the retrace, closing, pacing.
#include "Harness.h"
#include "SdlEvents.h"
#include "picture/Layout.h"
#include "window/SdlHost.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace blx {
namespace {

using namespace test;

struct SdlHostFixture : WindowFixture
{
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Open();
    }
};

TEST_F(SdlHostFixture, KeysGoIntoTheBufferAtTheRetrace)
{
    Text("a+");
    KeyDown(SDLK_ESCAPE);
    KeyDown(SDLK_KP_ENTER);
    KeyDown(SDLK_RETURN, KMOD_LALT); // the window's fullscreen switch, no key for the game
    KeyDown(SDLK_BACKSPACE);
    KeyDown(SDLK_UP);
    KeyDown(SDLK_F10);
    Text("-7");
    EXPECT_TRUE(pc->Keys().Empty()) << "nothing before the retrace";
    NextRetrace();
    const std::string expected[] = {
        "a", "+", "\x1b", "\r", "\b", std::string("\0\x48", 2), std::string("\0\x44", 2), "-", "7"};
    for (const auto& k : expected)
        EXPECT_EQ(pc->Keys().Take(), k);
    EXPECT_TRUE(pc->Keys().Empty());
}

TEST_F(SdlHostFixture, PointerAndButtonsMapThroughThePicture)
{
    Motion(480, 360);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    NextRetrace();
    EXPECT_EQ(pc->Mouse().X(), 160);
    EXPECT_EQ(pc->Mouse().Y(), 100);
    EXPECT_EQ(pc->Mouse().Buttons(), 3);

    // A click that is over before the retrace still counts for one frame.
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE);
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE);
    Motion(959, 719);
    NextRetrace();
    EXPECT_EQ(pc->Mouse().Buttons(), 4);
    EXPECT_EQ(pc->Mouse().X(), 319);
    EXPECT_EQ(pc->Mouse().Y(), 199);
    NextRetrace();
    EXPECT_EQ(pc->Mouse().Buttons(), 0);
}

TEST_F(SdlHostFixture, ClosingTheWindowSwitchesOffAtOnce)
{
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    try {
        NextRetrace();
        FAIL() << "the PC ran on";
    } catch (const PowerOff& off) {
        EXPECT_EQ(off.exitCode, 0);
    }
}

TEST_F(SdlHostFixture, EmulatedTimeFollowsTheWallClock)
{
    // A program that only polls: seven frames take seven frames of wall time.
    const auto start = std::chrono::steady_clock::now();
    while (pc->FrameCount() < 7)
        pc->ReadKey();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(seconds, 6.5 / 70.086);
    EXPECT_LT(seconds, 1.0);

    // A program that runs ahead of the wall clock (busy loops) is held back at the retrace. First the
    // PC falls further behind than the host lets it lag, so that it slips to the wall clock, however
    // late a loaded machine ran the frames above: from there on the loop runs ahead by all of its time.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto busy = std::chrono::steady_clock::now();
    for (int i = 0; i < 40'000; ++i) // about 176 ms of emulated time, done in far less
        pc->DelayPass();
    const double held = std::chrono::duration<double>(std::chrono::steady_clock::now() - busy).count();
    EXPECT_GE(held, 0.06);
}

TEST_F(SdlHostFixture, AnOverlayIsDrawnOverThePictureWhileSet)
{
    const auto corner = [&] { return host->Screen().Shown().pixels[0]; };
    NextRetrace();
    const uint32_t plain = corner();
    host->SetOverlay([](Picture& p) { p.pixels[0] = 0xFF0000; });
    NextRetrace();
    EXPECT_EQ(corner(), 0xFF0000u);
    EXPECT_EQ(host->CurrentPicture().pixels[0], plain) << "the picture itself is left alone";
    host->SetOverlay({});
    NextRetrace();
    EXPECT_EQ(corner(), plain);
}

TEST_F(SdlHostFixture, NoWindowToHandOverWithoutX11)
{
    EXPECT_TRUE(host->ChildEnvironment().empty());
}

} // namespace
} // namespace blx
