#include "web/WebHost.h"

#include "input/Keys.h"
#include "picture/Layout.h"
#include "picture/Picture.h"
#include "session/Pause.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace blx {
namespace {

// The longest the program goes without handing control to the browser while the PC is behind.
constexpr double MaxBusyMs = 50;
// The shortest wait the program sleeps for: the browser's timers in a chain of timers fire 4 ms apart
// at the least, so a shorter sleep overshoots and only adds a wake-up. The PC runs ahead by less instead.
constexpr double MinSleepMs = 4;
// While the picture changed within this many retraces, the program waits for the page's display frames
// rather than for timers (see KeepPace).
constexpr int MovingRetraces = 8;
// A touch that ends within this time, without moving further than this, is a tap.
constexpr double TapMs = 300;
constexpr double TapSlopCss = 12;

// The size of the canvas's frame on the page (its parent): in device pixels, and in CSS pixels for the
// pointer. The page posts it at the start and each time the frame or the window changes size.
EM_JS(void, blx_frame_size, (int* w, int* h, double* cssW, double* cssH), {
    const size = Module['blxFrameSize'] || [ 1, 1, 1, 1, 1 ];
    HEAP32[w >> 2] = size[0];
    HEAP32[h >> 2] = size[1];
    HEAPF64[cssW >> 3] = size[2];
    HEAPF64[cssH >> 3] = size[3];
});

// The canvas (handed over by the page) holds the picture as the PC shows it, w x h pixels (320 x 200,
// or 640 x 400 for the text screen); the browser enlarges it to the picture rectangle of its frame
// (the page places it there, crisp), so the cost does not grow with the size of the window. `rgba` is
// the whole picture, of which the box (bx, by, bw, bh) changed; the worker draws it (worker.js).
EM_JS(void, blx_show, (const uint8_t* rgba, int w, int h, int bx, int by, int bw, int bh),
      { Module['blxShow'](rgba, w, h, bx, by, bw, bh); });

// Waits for the page's next display frame (worker.js), which goes on with the program first and then
// draws what the retraces due by then changed. Kept alive and woken as emscripten_sleep's timer is.
EM_JS(void, blx_next_frame, (), {
    Asyncify.handleSleep(function(wakeUp) {
        runtimeKeepalivePush();
        Module['blxNextFrame'](function() {
            runtimeKeepalivePop();
            callUserCallback(wakeUp);
        });
    });
});

// The speaker's tones go to the page, which plays them through WebAudio.
EM_JS(void, blx_tone, (double hz, double seconds, double amplitude, double rampSeconds), {
    postMessage({tone : [ hz, seconds, amplitude, rampSeconds ]});
});

// The page is paused (hidden, blurred, or by the player): worker.js keeps what the page posts.
EM_JS(int, blx_paused, (), { return Module['blxPaused'] ? 1 : 0; });

// Tells the page a state of the program it shows around the picture: "paused", "typing", "textScreen".
EM_JS(void, blx_state, (const char* name, int on), { postMessage({[UTF8ToString(name)] : !!on}); });

// The page's step mode (for its tests): with Module.blxHold set, the PC stops at each retrace past that
// frame until the test moves it on; the page hears where it is (only in this mode).
EM_JS(int, blx_held, (double frame), {
    const hold = Module['blxHold'];
    if (typeof hold != 'number')
        return 0;
    if (Module['blxFrame'] != frame) {
        Module['blxFrame'] = frame;
        postMessage({frame : frame});
    }
    return frame >= hold ? 1 : 0;
});

uint16_t ButtonBit(int button)
{
    switch (button) {
    case 0:
        return 1;
    case 1:
        return 4;
    case 2:
        return 2;
    default:
        return 0;
    }
}

struct TouchState
{
    double startMs = 0;
    double startX = 0, startY = 0;
    int most = 0; // the most fingers down at once during this touch
    bool moved = false;
};
TouchState touch;

// The host the page's events go to, while there is one.
WebHost* active = nullptr;

// Where the page writes what an event carries: a key's name (UTF-8), a touch's points.
char keyText[64];
double touchPoints[3 * 16];

} // namespace

// The page's events, posted to the program and passed on by its script (worker.js). Positions are in
// CSS pixels from the frame's corner.
extern "C" {

EMSCRIPTEN_KEEPALIVE char* blx_key_text()
{
    return keyText;
}

EMSCRIPTEN_KEEPALIVE double* blx_touch_points()
{
    return touchPoints;
}

// kind: 0 a move, 1 a button pressed, 2 a button released.
EMSCRIPTEN_KEEPALIVE void blx_pointer(int kind, double x, double y, int button)
{
    if (!active)
        return;
    active->PointerAt(x, y);
    if (kind == 1)
        active->Input().Press(ButtonBit(button));
    else if (kind == 2)
        active->Input().Release(ButtonBit(button));
}

// A button pressed (`down`) or released by a key (Left Ctrl is the left button): 0 left, 1 middle, 2 right.
EMSCRIPTEN_KEEPALIVE void blx_button(int down, int button)
{
    if (!active)
        return;
    if (down)
        active->Input().Press(ButtonBit(button));
    else
        active->Input().Release(ButtonBit(button));
}

// An arrow key that moves the pointer held down or let go: -1 left, 1 right; 0 lets both go.
EMSCRIPTEN_KEEPALIVE void blx_arrow(int direction, int down)
{
    if (!active)
        return;
    auto& controls = active->Controls();
    if (direction < 0)
        controls.KeyLeft(down != 0);
    else if (direction > 0)
        controls.KeyRight(down != 0);
    else
        controls.Release();
}

// Where the mouse driver has the pointer (axis 0: x, 1: y), for the page's tests.
EMSCRIPTEN_KEEPALIVE int blx_mouse(int axis)
{
    return active ? active->Mouse(axis) : -1;
}

// The retraces the PC has passed, for the page's tests (-1 before the start).
EMSCRIPTEN_KEEPALIVE double blx_frames()
{
    return active ? active->Frames() : -1;
}

// A key the page did not keep for itself (KeyboardEvent.key, `length` bytes in keyText).
EMSCRIPTEN_KEEPALIVE void blx_key(int length)
{
    if (!active || length < 0 || length >= int(sizeof keyText))
        return;
    if (const auto key = BrowserKey(std::string_view(keyText, size_t(length))))
        active->Input().Key(*key);
}

// kind: 0 start, 1 move, 2 end, 3 cancel; `count` points in touchPoints as x, y and whether the point
// changed in this event; `ms` the event's time.
EMSCRIPTEN_KEEPALIVE void blx_touch(int kind, int count, double ms)
{
    if (!active)
        return;
    auto& host = *active;
    int down = 0;
    const double* first = nullptr;
    const bool ended = kind == 2 || kind == 3;
    for (int i = 0; i < std::min(count, 16); ++i) {
        const double* t = &touchPoints[3 * i];
        if (ended && t[2] != 0)
            continue;
        ++down;
        if (!first)
            first = t;
    }
    if (kind == 0) {
        if (touch.most == 0 && first)
            touch = {ms, first[0], first[1], 0, false};
        touch.most = std::max(touch.most, down);
    }
    // One finger moves the pointer; a second one makes the touch a right-button tap, wherever it goes.
    if (first && touch.most == 1) {
        if (std::hypot(first[0] - touch.startX, first[1] - touch.startY) > TapSlopCss)
            touch.moved = true;
        host.PointerAt(first[0], first[1]);
    }
    if (kind == 2 && down == 0 && touch.most > 0) {
        if (!touch.moved && ms - touch.startMs <= TapMs) {
            const uint16_t button = touch.most >= 2 ? 2 : 1;
            host.Input().Press(button);
            host.Input().Release(button);
        }
        touch.most = 0;
    }
    if (kind == 3 && down == 0)
        touch.most = 0;
}

} // extern "C"

std::optional<KeyStroke> BrowserKey(std::string_view key)
{
    struct Named
    {
        std::string_view name;
        KeyStroke key;
    };
    static const Named named[] = {
        {"Enter", CharacterKey(13)},    {"Escape", CharacterKey(27)},     {"Backspace", CharacterKey(8)},
        {"Tab", CharacterKey(9)},       {"ArrowUp", {0, scan::Up}},       {"ArrowDown", {0, scan::Down}},
        {"ArrowLeft", {0, scan::Left}}, {"ArrowRight", {0, scan::Right}}, {"Home", {0, scan::Home}},
        {"End", {0, scan::End}},        {"PageUp", {0, scan::PageUp}},    {"PageDown", {0, scan::PageDown}},
        {"Insert", {0, scan::Insert}},  {"Delete", {0, scan::Delete}},
    };
    for (const auto& n : named)
        if (key == n.name)
            return n.key;
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
        const int n = std::atoi(std::string(key.substr(1)).c_str());
        if (n >= 1 && n <= 10)
            return KeyStroke{0, uint8_t(scan::F1 + (n - 1))};
    }
    // One character: anything longer is a named key the game has no use for.
    if (const auto bytes = Utf8ToCp437(key); bytes && bytes->size() == 1)
        return CharacterKey((*bytes)[0]);
    return std::nullopt;
}

WebHost::WebHost(Settings)
{
    active = this;
}

WebHost::~WebHost()
{
    active = nullptr;
}

void WebHost::PointerAt(double cssX, double cssY)
{
    int deviceW = 0, deviceH = 0;
    double w = 0, h = 0;
    blx_frame_size(&deviceW, &deviceH, &w, &h);
    // The rectangle in CSS pixels: the same layout as the drawn one, at the page's scale.
    const Rect rect = PictureRect(int(std::lround(w)), int(std::lround(h)));
    input_.Move(PointerToMouse(rect, int(std::floor(cssX)), int(std::floor(cssY))));
}

double WebHost::Frames() const
{
    return pc_ ? double(pc_->FrameCount()) : -1;
}

int WebHost::Mouse(int axis) const
{
    return !pc_ ? -1 : axis == 0 ? pc_->Mouse().X() : pc_->Mouse().Y();
}

void WebHost::Start(Pc& pc)
{
    pc_ = &pc;
    Present(pc, true);
    pacer_.Start(emscripten_get_now() * 1e6, pc.Now());
    lastYield_ = emscripten_get_now();
}

void WebHost::KeepPace(uint64_t emulatedNs)
{
    if (blx_paused())
        WaitWhilePaused(emulatedNs);
    // While the picture moves, the program wakes at the display's frames: the retraces due by a frame
    // run in it and what they changed is drawn in it, one wake-up a frame. Otherwise it sleeps until
    // the retrace is due.
    const bool moving = stillRetraces_ < MovingRetraces;
    for (;;) {
        const double now = emscripten_get_now();
        const double waitMs = pacer_.WaitNs(now * 1e6, emulatedNs) / 1e6;
        if (waitMs < MinSleepMs && now - lastYield_ <= MaxBusyMs)
            return;
        // A frame may come before the retrace is due: then the next one is waited for.
        const bool toFrame = moving && waitMs >= MinSleepMs;
        if (toFrame)
            blx_next_frame();
        else
            emscripten_sleep(unsigned(std::floor(waitMs)));
        lastYield_ = emscripten_get_now();
        if (!toFrame)
            return;
    }
}

void WebHost::WaitWhilePaused(uint64_t emulatedNs)
{
    HoldWhilePaused(picture_.Current());
    pacer_.Start(emscripten_get_now() * 1e6, emulatedNs); // the time paused is not the PC's
    lastYield_ = emscripten_get_now();
}

bool WebHost::PauseAsked() const
{
    return blx_paused() != 0;
}

void WebHost::HoldWhilePaused(const Picture& shown)
{
    Picture dimmed = shown;
    DrawPauseOverlay(dimmed);
    const Rect whole{0, 0, shown.width, shown.height};
    Show(dimmed, {whole});
    blx_state("paused", 1);
    while (blx_paused())
        emscripten_sleep(50);
    // What went on is not the game's.
    input_.Drop();
    controls_.Release();
    blx_state("paused", 0);
    Show(shown, {whole});
}

void WebHost::Watch(const Pc& pc)
{
    const bool keysOnly = pc.KeyReads() != keyReads_ && pc.MouseReads() == mouseReads_;
    keyReads_ = pc.KeyReads();
    mouseReads_ = pc.MouseReads();
    // A few retraces in a row, so that a screen's passing moment without the mouse is no line.
    keysOnly_ = keysOnly ? keysOnly_ + 1 : 0;
    if (const bool typing = keysOnly_ >= 3; typing != typing_) {
        typing_ = typing;
        blx_state("typing", typing);
    }
    if (const bool text = !ShowsGraphics(pc); text != textScreen_) {
        textScreen_ = text;
        blx_state("textScreen", text);
    }
}

void WebHost::Retrace(Pc& pc)
{
    KeepPace(pc.Now());
    if (!input_.Moved() && controls_.Active()) {
        Point p{pc.Mouse().X(), pc.Mouse().Y()};
        if (controls_.Step(p.x, p.y))
            input_.Move(p);
    }
    input_.HandOver(pc);
    stillRetraces_ = Present(pc) ? 0 : std::min(stillRetraces_ + 1, MovingRetraces);
    Watch(pc);
    while (blx_held(double(pc.FrameCount())))
        if (blx_paused())
            WaitWhilePaused(pc.Now());
        else
            emscripten_sleep(2);
}

void WebHost::Idle(Pc& pc, uint64_t until)
{
    while (pc.Now() < until) {
        const uint64_t next = std::min(until, pc.NextRetraceStart());
        KeepPace(next);
        pc.AdvanceTo(next);
    }
}

void WebHost::ToneStarted(Pc&, const Tone& tone)
{
    blx_tone(tone.hz, double(tone.durationNs) / 1e9, 0.2, 0.003);
}

bool WebHost::ChildRunning(Pc&)
{
    emscripten_sleep(20);
    input_.Drop();
    return true;
}

void WebHost::ShowUntilDismissed(Pc& pc)
{
    Present(pc, true);
}

bool WebHost::Present(const Pc& pc, bool full)
{
    const std::vector<Rect>& boxes = picture_.Update(StateOf(pc), full);
    if (boxes.empty())
        return false;
    Show(picture_.Current(), boxes);
    return true;
}

void WebHost::Show(const Picture& picture, const std::vector<Rect>& boxes)
{
    // The picture kept in RGBA (in memory order: red first), box by box.
    rgba_.resize(picture.pixels.size());
    for (const Rect& b : boxes) {
        for (int y = b.y; y < b.y + b.h; ++y) {
            const size_t at = size_t(y) * size_t(picture.width) + size_t(b.x);
            const uint32_t* in = &picture.pixels[at];
            uint32_t* out = &rgba_[at];
            for (int x = 0; x < b.w; ++x) {
                const uint32_t c = in[x];
                out[x] = 0xFF000000u | (c >> 16 & 0xFFu) | (c & 0xFF00u) | (c & 0xFFu) << 16;
            }
        }
        blx_show(reinterpret_cast<const uint8_t*>(rgba_.data()), picture.width, picture.height, b.x, b.y, b.w,
                 b.h);
    }
}

} // namespace blx
