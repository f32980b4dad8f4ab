#include "host/web/WebHost.h"

#include "host/Keys.h"
#include "host/Layout.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>
#include <string>

namespace blx {
namespace {

constexpr const char* CanvasId = "#canvas";
// The longest the page goes without handing control to the browser while the PC is behind.
constexpr double MaxBusyMs = 50;
// A touch that ends within this time, without moving further than this, is a tap.
constexpr double TapMs = 300;
constexpr double TapSlopCss = 12;

// The canvas's backing store follows its size on the page (in device pixels); returns the size.
EM_JS(void, blx_canvas_size, (int* w, int* h), {
    const canvas = Module['canvas'];
    const ratio = window.devicePixelRatio || 1;
    const cw = Math.max(1, Math.round(canvas.clientWidth * ratio));
    const ch = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (canvas.width != cw || canvas.height != ch) {
        canvas.width = cw;
        canvas.height = ch;
    }
    HEAP32[w >> 2] = cw;
    HEAP32[h >> 2] = ch;
});

// Puts the picture (RGBA) into the page's picture canvas, enlarges it by whole factors without
// smoothing, and draws that into the rectangle of the visible canvas with smoothing: the window's
// layout, done by the browser's compositor.
EM_JS(void, blx_show,
      (const uint8_t* rgba, int w, int h, int fx, int fy, int x, int y, int rw, int rh, int clear), {
          if (!Module['blxPicture']) {
              Module['blxPicture'] = document.createElement('canvas');
              Module['blxEnlarged'] = document.createElement('canvas');
          }
          const picture = Module['blxPicture'];
          const enlarged = Module['blxEnlarged'];
          if (picture.width != w || picture.height != h) {
              picture.width = w;
              picture.height = h;
          }
          const pixels = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h);
          picture.getContext('2d').putImageData(pixels, 0, 0);
          if (enlarged.width != w * fx || enlarged.height != h * fy) {
              enlarged.width = w * fx;
              enlarged.height = h * fy;
          }
          const e = enlarged.getContext('2d');
          e.imageSmoothingEnabled = false;
          e.drawImage(picture, 0, 0, w * fx, h * fy);
          const c = Module['canvas'].getContext('2d');
          if (clear) {
              c.fillStyle = '#000';
              c.fillRect(0, 0, Module['canvas'].width, Module['canvas'].height);
          }
          c.imageSmoothingEnabled = true;
          c.imageSmoothingQuality = 'low';
          c.drawImage(enlarged, x, y, rw, rh);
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
    return hold !== undefined && frame >= hold ? 1 : 0;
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
    emscripten_set_mousemove_callback(CanvasId, this, EM_TRUE, OnMouseMove);
    emscripten_set_mousedown_callback(CanvasId, this, EM_TRUE, OnMouseButton);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouseButton);
    emscripten_set_touchstart_callback(CanvasId, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(CanvasId, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(CanvasId, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(CanvasId, this, EM_TRUE, OnTouch);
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
    emscripten_get_element_css_size(CanvasId, &w, &h);
    // The rectangle in CSS pixels: the same layout as the drawn one, at the page's scale.
    const Rect rect = PictureRect(int(std::lround(w)), int(std::lround(h)));
    input_.Move(PointerToMouse(rect, int(std::floor(cssX)), int(std::floor(cssY))));
}

void WebHost::Start(Pc& pc)
{
    Present(pc);
    pacer_.Start(emscripten_get_now() * 1e6, pc.Now());
    lastYield_ = emscripten_get_now();
}

void WebHost::KeepPace(uint64_t emulatedNs)
{
    const double now = emscripten_get_now();
    const double waitMs = pacer_.WaitNs(now * 1e6, emulatedNs) / 1e6;
    if (waitMs >= 1 || now - lastYield_ > MaxBusyMs) {
        emscripten_sleep(unsigned(std::floor(waitMs)));
        lastYield_ = emscripten_get_now();
    }
}

void WebHost::Retrace(Pc& pc)
{
    KeepPace(pc.Now());
    input_.HandOver(pc);
    if (Changed(pc))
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
    shownW_ = 0;
    Present(pc);
}

bool WebHost::Changed(const Pc& pc) const
{
    int w = 0, h = 0;
    blx_canvas_size(&w, &h);
    if (w != shownW_ || h != shownH_)
        return true;
    if (pc.VideoMode() != shownMode_ || pc.Video().Dac() != shownDac_)
        return true;
    const uint8_t* memory = ShowsGraphics(pc) ? pc.VideoMemory() : pc.TextMemory();
    return shownMemory_.empty() || std::memcmp(memory, shownMemory_.data(), shownMemory_.size()) != 0;
}

void WebHost::Present(const Pc& pc)
{
    RenderPicture(pc, frame_);
    shownMode_ = pc.VideoMode();
    shownDac_ = pc.Video().Dac();
    const bool graphics = ShowsGraphics(pc);
    const uint8_t* memory = graphics ? pc.VideoMemory() : pc.TextMemory();
    shownMemory_.assign(memory, memory + (graphics ? 64000 : TextScreen::Columns * TextScreen::Rows * 2));

    rgba_.resize(frame_.pixels.size() * 4);
    for (size_t i = 0; i < frame_.pixels.size(); ++i) {
        const uint32_t p = frame_.pixels[i];
        rgba_[i * 4] = uint8_t(p >> 16);
        rgba_[i * 4 + 1] = uint8_t(p >> 8);
        rgba_[i * 4 + 2] = uint8_t(p);
        rgba_[i * 4 + 3] = 0xFF;
    }
    int w = 0, h = 0;
    blx_canvas_size(&w, &h);
    const bool clear = w != shownW_ || h != shownH_;
    shownW_ = w;
    shownH_ = h;
    const Rect rect = PictureRect(w, h);
    const Factors f = WholeFactors(rect, frame_.width, frame_.height);
    blx_show(rgba_.data(), frame_.width, frame_.height, f.x, f.y, rect.x, rect.y, rect.w, rect.h, clear);
}

} // namespace blx
