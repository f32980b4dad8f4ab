// An X11 window drawn through memory shared with the X server (MIT-SHM), without SDL's window surface.
// The rectangles of a present are laid one after another in one buffer, and each is pushed to its
// place in the window with one request. The buffer is only as large as the recent presents needed (a few
// boxes in play) and never more than a quarter of the window (a whole picture goes in four rounds), so
// no window-sized framebuffer is kept. The server reports when it has copied the last push; the
// buffer is written again only after that, so no present waits on the server unless it falls behind.
#pragma once
#include "picture/Image.h"
#include "picture/Layout.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct SDL_Window;

namespace blx {

class X11Framebuffer
{
public:
    // For an SDL window on a local X server that shares memory, with a 24-bit visual of 8-bit channels;
    // null otherwise (the caller draws another way).
    static std::unique_ptr<X11Framebuffer> Open(SDL_Window* window);
    ~X11Framebuffer();
    X11Framebuffer(const X11Framebuffer&) = delete;
    X11Framebuffer& operator=(const X11Framebuffer&) = delete;

    // The most rows a rectangle may have in a window `windowHeight` pixels high: taller ones are
    // placed in bands.
    static int MostRows(int windowHeight);
    // Places rectangles of a window `windowHeight` pixels high in the buffer, from to[from] on, as
    // many as it holds, once the server has copied the last push out of it; returns how many. Places()
    // has, for each, where its top-left pixel goes; its rows follow each other, as wide as it is.
    size_t Place(const std::vector<Rect>& to, size_t from, int windowHeight);
    const std::vector<uint32_t*>& Places() const { return places_; }
    // Fills `black` with black, then pushes the rectangles placed last to the window.
    void Push(std::span<const Rect> black);

    // A retrace with nothing to present: what the buffer holds is needed no longer.
    void Rest() { Needed(0); }

    // Takes the server's reports of copied pushes out of the event queue, reading the connection
    // first when `readable`; true when other events wait for SDL.
    bool OtherEventsWaiting(bool readable);
    // The window's pixels as the server has them, 0xRRGGBB.
    Picture Shown(int w, int h) const;
    // Rows of the buffer now (for tests).
    int BufferRows() const;

private:
    struct Connection;
    struct Buffer;
    explicit X11Framebuffer(std::unique_ptr<Connection> connection);
    void Resize(int width, int rows);
    // Notes the rows a retrace needed; shrinks the buffer when the recent ones all needed much less.
    void Needed(int rows);
    void WaitForServer();

    std::unique_ptr<Connection> x_;
    std::unique_ptr<Buffer> buffer_;
    std::vector<Rect> placed_;
    std::vector<uint32_t*> places_;
    std::vector<size_t> offsets_;     // of the rectangles placed last, in pixels from the buffer's start
    int peakRows_ = 0, retraces_ = 0; // the most rows a retrace needed lately, and over how many
    int most_ = 0;                    // the most rows the buffer may have, for the window last drawn
};

} // namespace blx
