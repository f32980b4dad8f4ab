// The intro player in the page: the same script run as aaplay's (blxintro), with the canvas as its
// sink, 70 frames a second on performance.now(); a key or a click ends it, as in the window.
#include "web/WebHost.h"

#include "formats/Message.h"
#include "intro/IntroPlayer.h"

#include <emscripten.h>

#include <cmath>
#include <filesystem>
#include <iostream>

namespace blx {
namespace {

constexpr double FrameMs = 1000.0 / 70.0;

class CanvasSink : public blx::IntroSink
{
public:
    CanvasSink(WebHost& host) : host_(host), input_(host.Input()), start_(emscripten_get_now()) {}

    bool Frame(const blx::IntroFrame& frame, bool changed) override
    {
        ++frame_;
        if (input_.Pending())
            return false;
        if (frame.picture && changed) {
            const auto& boxes = picture_.Update(
                GraphicsScreen(frame.picture->pixels.data(), frame.picture->rows, frame.levels));
            if (!boxes.empty())
                host_.Show(picture_.Current(), boxes);
        }
        // Paused, the intro stands still too, and its clock with it.
        if (host_.PauseAsked() && picture_.Whole().w > 0) {
            const double pausedAt = emscripten_get_now();
            host_.HoldWhilePaused(picture_.Current());
            start_ += emscripten_get_now() - pausedAt;
        }
        const double wait = start_ + double(frame_) * FrameMs - emscripten_get_now();
        emscripten_sleep(wait > 0 ? unsigned(std::lround(wait)) : 0);
        return !input_.Pending();
    }

private:
    WebHost& host_;
    InputQueue& input_;
    ScreenPicture picture_;
    double start_;
    long frame_ = 0;
};

} // namespace

std::optional<int> WebHost::RunProgram(Pc& pc, const std::vector<std::string>& words)
{
    if (words.empty() || words[0] != "aaplay")
        return std::nullopt;
    if (words.size() != 2) {
        Tell(std::cerr, "aaplay", "usage: aaplay SCRIPT");
        return 2;
    }
    // The program runs in the data folder, as the command interpreter starts it.
    std::error_code ec;
    const auto before = std::filesystem::current_path(ec);
    std::filesystem::current_path(pc.Config().dataDir, ec);
    int status = 0;
    try {
        const blx::Intro intro = blx::LoadIntro(words[1]);
        input_.Drop();
        CanvasSink sink(*this);
        EM_ASM({ postMessage({intro : 'playing'}); });
        blx::PlayIntro(intro, sink);
    } catch (const std::exception& e) {
        Tell(std::cerr, "aaplay", e.what());
        status = 1;
    }
    EM_ASM({ postMessage({intro : 'ended'}); });
    std::filesystem::current_path(before, ec);
    // What stopped the intro is not the game's, and the game's picture is drawn again whole.
    input_.Drop();
    Present(pc, true);
    pacer_.Start(emscripten_get_now() * 1e6, pc.Now());
    return status;
}

} // namespace blx
