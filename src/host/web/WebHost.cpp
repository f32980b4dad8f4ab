#include "host/web/WebHost.h"

#include "host/Keys.h"
#include "host/Layout.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace blx {
namespace {

constexpr const char* CanvasId = "#canvas";
// The canvas's frame on the page: the pointer is followed over all of it, as over the window.
constexpr const char* FrameId = "#screen";
// The longest the page goes without handing control to the browser while the PC is behind.
constexpr double MaxBusyMs = 50;
// The shortest wait the page sleeps for: the browser's timers in a chain of timers fire 4 ms apart at
// the least, so a shorter sleep overshoots and only adds a wake-up. The PC runs ahead by less instead.
constexpr double MinSleepMs = 4;
// A touch that ends within this time, without moving further than this, is a tap.
constexpr double TapMs = 300;
constexpr double TapSlopCss = 12;

// The size of the canvas's frame on the page (its parent), in device pixels. It is measured again only
// after the frame or the window has changed size, so that no retrace makes the browser lay the page out.
EM_JS(void, blx_frame_size, (int* w, int* h), {
    let size = Module['blxFrameSize'];
    if (!size) {
        const frame = Module['canvas'].parentElement;
        if (!Module['blxFrameWatched']) {
            Module['blxFrameWatched'] = true;
            const changed = function()
            {
                Module['blxFrameSize'] = null;
            };
            window.addEventListener('resize', changed);
            if (window.ResizeObserver)
                new ResizeObserver(changed).observe(frame);
        }
        const ratio = window.devicePixelRatio || 1;
        size = Module['blxFrameSize'] = [
            Math.max(1, Math.round(frame.clientWidth * ratio)),
            Math.max(1, Math.round(frame.clientHeight * ratio))
        ];
    }
    HEAP32[w >> 2] = size[0];
    HEAP32[h >> 2] = size[1];
});

// The canvas holds the picture enlarged by whole factors (w x h pixels) and covers the picture
// rectangle of its frame (x, y, rw, rh in device pixels): the browser smooths the rest of the way, as
// the window's scaler does. `rgba` holds the box (bx, by, bw, bh) of it that changed.
EM_JS(void, blx_show,
      (const uint8_t* rgba, int w, int h, int bx, int by, int bw, int bh, int x, int y, int rw, int rh), {
          const canvas = Module['canvas'];
          if (canvas.width != w || canvas.height != h) {
              canvas.width = w;
              canvas.height = h;
          }
          const ratio = window.devicePixelRatio || 1;
          const style = canvas.style;
          const place = [ x / ratio + 'px', y / ratio + 'px', rw / ratio + 'px', rh / ratio + 'px' ];
          if (style.left != place[0] || style.top != place[1] || style.width != place[2] ||
              style.height != place[3]) {
              style.left = place[0];
              style.top = place[1];
              style.width = place[2];
              style.height = place[3];
          }
          // Opaque, and drawn straight to the screen rather than through the page's frames: a picture
          // that changes at every retrace then costs the page's main thread no frame of its own.
          if (!Module['blxContext'])
              Module['blxContext'] = canvas.getContext('2d', {alpha : false, desynchronized : true});
          const pixels = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, bw * bh * 4), bw, bh);
          Module['blxContext'].putImageData(pixels, bx, by);
          if (Module['onPicture'])
              Module['onPicture']();
      });

// The speaker through WebAudio: one square-wave oscillator that runs all the time (so the phase
// carries over from tone to tone) behind a gain that rises and falls over the same few milliseconds as
// the window's sound, and stays up between tones that follow each other without a gap. Silent until
// the page has had a click or a key (the browser's rule); a backlog of more than a quarter second is
// dropped.
EM_JS(void, blx_tone, (double hz, double seconds, double amplitude, double rampSeconds), {
    let a = Module['blxAudio'];
    if (!a) {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context)
            return;
        a = Module['blxAudio'] = {ctx : new Context(), end : 0};
        a.osc = a.ctx.createOscillator();
        a.osc.type = 'square';
        a.gain = a.ctx.createGain();
        a.gain.gain.value = 0;
        a.osc.connect(a.gain).connect(a.ctx.destination);
        a.osc.start();
    }
    const ctx = a.ctx;
    if (ctx.state != 'running')
        return;
    const now = ctx.currentTime + 0.02;
    const g = a.gain.gain;
    if (a.end - now > 0.25) {
        g.cancelScheduledValues(now);
        g.setValueAtTime(0, now);
        a.end = now;
    }
    const start = Math.max(a.end, now);
    const audible = hz >= 20 && hz < ctx.sampleRate / 2;
    g.cancelScheduledValues(start);
    if (start > a.end)
        g.setValueAtTime(0, start);
    else
        g.setValueAtTime(a.level || 0, start);
    if (audible)
        a.osc.frequency.setValueAtTime(hz, start);
    const level = audible ? amplitude : 0;
    g.linearRampToValueAtTime(level, start + rampSeconds);
    a.end = start + seconds;
    a.level = level;
    g.setValueAtTime(level, a.end);
    g.linearRampToValueAtTime(0, a.end + rampSeconds);
});

// The page's step mode (for its tests): with Module.blxHold set, the PC stops at each retrace past that
// frame until the test moves it on; Module.blxFrame tells where it is.
EM_JS(int, blx_held, (double frame), {
    Module['blxFrame'] = frame;
    const hold = Module['blxHold'];
    return typeof hold == 'number' && frame >= hold ? 1 : 0;
});

EM_JS(void, blx_resume_audio, (), {
    const a = Module['blxAudio'];
    if (a && a.ctx.state == 'suspended')
        a.ctx.resume();
});

uint16_t ButtonBit(unsigned short button)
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

EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* e, void* self)
{
    static_cast<WebHost*>(self)->PointerAt(e->targetX, e->targetY);
    return EM_FALSE;
}

EM_BOOL OnMouseButton(int type, const EmscriptenMouseEvent* e, void* self)
{
    auto& host = *static_cast<WebHost*>(self);
    host.PointerAt(e->targetX, e->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        host.Input().Press(ButtonBit(e->button));
        blx_resume_audio();
    } else {
        host.Input().Release(ButtonBit(e->button));
    }
    return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self)
{
    auto& host = *static_cast<WebHost*>(self);
    int down = 0;
    const EmscriptenTouchPoint* first = nullptr;
    for (int i = 0; i < e->numTouches; ++i) {
        const auto& t = e->touches[i];
        const bool ended = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
        if (ended && t.isChanged)
            continue;
        ++down;
        if (!first)
            first = &t;
    }
    const double now = emscripten_get_now();
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
        blx_resume_audio();
        if (touch.most == 0 && first) {
            touch = {now, double(first->targetX), double(first->targetY), 0, false};
        }
        touch.most = std::max(touch.most, down);
    }
    // One finger moves the pointer; a second one makes the touch a right-button tap, wherever it goes.
    if (first && touch.most == 1) {
        if (std::hypot(first->targetX - touch.startX, first->targetY - touch.startY) > TapSlopCss)
            touch.moved = true;
        host.PointerAt(first->targetX, first->targetY);
    }
    if (type == EMSCRIPTEN_EVENT_TOUCHEND && down == 0 && touch.most > 0) {
        if (!touch.moved && now - touch.startMs <= TapMs) {
            const uint16_t button = touch.most >= 2 ? 2 : 1;
            host.Input().Press(button);
            host.Input().Release(button);
        }
        touch.most = 0;
    }
    if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL && down == 0)
        touch.most = 0;
    return EM_TRUE;
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* self)
{
    blx_resume_audio();
    if (e->ctrlKey || e->altKey || e->metaKey)
        return EM_FALSE; // the browser's and the page's own keys (Alt+Enter is fullscreen)
    if (const auto key = BrowserKey(e->key)) {
        static_cast<WebHost*>(self)->Input().Key(*key);
        return EM_TRUE;
    }
    return EM_FALSE;
}

} // namespace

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
    emscripten_set_mousemove_callback(FrameId, this, EM_TRUE, OnMouseMove);
    emscripten_set_mousedown_callback(FrameId, this, EM_TRUE, OnMouseButton);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouseButton);
    emscripten_set_touchstart_callback(FrameId, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(FrameId, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(FrameId, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(FrameId, this, EM_TRUE, OnTouch);
    emscripten_set_keydown_callback(CanvasId, this, EM_TRUE, OnKeyDown);
    // The right button is the game's.
    EM_ASM({
        Module['canvas'].addEventListener(
            'contextmenu', function(e) { e.preventDefault(); });
    });
}

WebHost::~WebHost()
{
    emscripten_html5_remove_all_event_listeners();
}

void WebHost::PointerAt(double cssX, double cssY)
{
    double w = 0, h = 0;
    emscripten_get_element_css_size(FrameId, &w, &h);
    // The rectangle in CSS pixels: the same layout as the drawn one, at the page's scale.
    const Rect rect = PictureRect(int(std::lround(w)), int(std::lround(h)));
    input_.Move(PointerToMouse(rect, int(std::floor(cssX)), int(std::floor(cssY))));
}

void WebHost::Start(Pc& pc)
{
    Present(pc, true);
    pacer_.Start(emscripten_get_now() * 1e6, pc.Now());
    lastYield_ = emscripten_get_now();
}

void WebHost::KeepPace(uint64_t emulatedNs)
{
    const double now = emscripten_get_now();
    const double waitMs = pacer_.WaitNs(now * 1e6, emulatedNs) / 1e6;
    if (waitMs >= MinSleepMs || now - lastYield_ > MaxBusyMs) {
        emscripten_sleep(unsigned(std::floor(waitMs)));
        lastYield_ = emscripten_get_now();
    }
}

void WebHost::Retrace(Pc& pc)
{
    KeepPace(pc.Now());
    input_.HandOver(pc);
    Present(pc);
    while (blx_held(double(pc.FrameCount())))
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

void WebHost::Present(const Pc& pc, bool full)
{
    int w = 0, h = 0;
    blx_frame_size(&w, &h);
    const bool resized = w != shownW_ || h != shownH_;
    shownW_ = w;
    shownH_ = h;
    const std::vector<Rect>& boxes = picture_.Update(StateOf(pc), full || resized);
    if (boxes.empty())
        return;
    Show(picture_.Current(), boxes);
}

void WebHost::Show(const Picture& picture, const std::vector<Rect>& boxes)
{
    // Each changed box enlarged by the whole factors, as RGBA (in memory order: red first).
    const Rect rect = PictureRect(shownW_, shownH_);
    const Factors f = WholeFactors(rect, picture.width, picture.height);
    for (const Rect& b : boxes) {
        const int bw = b.w * f.x;
        rgba_.resize(size_t(bw) * size_t(b.h * f.y));
        for (int y = 0; y < b.h; ++y) {
            uint32_t* line = &rgba_[size_t(y * f.y) * size_t(bw)];
            const uint32_t* in = &picture.pixels[size_t(b.y + y) * size_t(picture.width) + size_t(b.x)];
            for (int x = 0; x < b.w; ++x) {
                const uint32_t c = in[x];
                const uint32_t rgba = 0xFF000000u | (c >> 16 & 0xFFu) | (c & 0xFF00u) | (c & 0xFFu) << 16;
                std::fill_n(line + size_t(x * f.x), f.x, rgba);
            }
            for (int k = 1; k < f.y; ++k)
                std::copy_n(line, bw, line + size_t(k) * size_t(bw));
        }
        blx_show(reinterpret_cast<const uint8_t*>(rgba_.data()), picture.width * f.x, picture.height * f.y,
                 b.x * f.x, b.y * f.y, bw, b.h * f.y, rect.x, rect.y, rect.w, rect.h);
    }
}

} // namespace blx
