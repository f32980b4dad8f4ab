#include "picture/X11Framebuffer.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace blx {
namespace {

// Retraces after which the buffer is made smaller when none of them needed half of it.
constexpr int ShrinkAfter = 140;
// The buffer grows and shrinks by whole blocks of rows, with a quarter more than was needed.
constexpr int RowBlock = 16;

// The buffer holds at most a quarter of the window's rows: a whole picture goes in four rounds.
constexpr int MostShare = 4;

// Rows for a buffer that must hold `needed` (no more than `most`): more by a quarter, within `most`.
int RowsFor(int needed, int most)
{
    const int rows = std::max(RowBlock, (needed + needed / 4 + RowBlock - 1) / RowBlock * RowBlock);
    return std::max(needed, std::min(rows, most));
}

// An X request that fails while a shared buffer is attached (a server that cannot reach our memory)
// is noted here instead of ending the program, as Xlib's own handler would.
bool attachFailed = false;
int NoteFailure(Display*, XErrorEvent*)
{
    attachFailed = true;
    return 0;
}

// Only a server on this machine can share memory with us.
bool LocalDisplay(Display* display)
{
    const std::string_view name = DisplayString(display);
    return name.starts_with(":") || name.starts_with("unix:");
}

} // namespace

struct X11Framebuffer::Connection
{
    Display* display = nullptr;
    Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    int completion = 0;         // the event type of a copied push
    unsigned long lastPush = 0; // the request number of the last push
    bool pushPending = false;   // the server may not have copied the last push yet

    bool Copied() const { return long(LastKnownRequestProcessed(display) - lastPush) >= 0; }
};

struct X11Framebuffer::Buffer
{
    Display* display = nullptr;
    XShmSegmentInfo segment{};
    XImage* image = nullptr;

    // A buffer of `width` x `rows` pixels attached to the server; empty (no image) when that failed.
    Buffer(const Connection& x, int width, int rows) : display(x.display)
    {
        image = XShmCreateImage(display, x.visual, unsigned(x.depth), ZPixmap, nullptr, &segment,
                                unsigned(width), unsigned(rows));
        if (!image)
            return;
        const bool rgb =
            image->bits_per_pixel == 32 &&
            image->byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
        segment.shmid =
            rgb ? shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * size_t(rows), IPC_CREAT | 0600) : -1;
        if (segment.shmid < 0) {
            Drop();
            return;
        }
        segment.shmaddr = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
        // Removed at once: the memory goes when both sides have let go of it, even if the program dies.
        shmctl(segment.shmid, IPC_RMID, nullptr);
        if (segment.shmaddr == reinterpret_cast<char*>(-1)) {
            segment.shmaddr = nullptr;
            Drop();
            return;
        }
        image->data = segment.shmaddr;
        segment.readOnly = False;
        XSync(display, False);
        attachFailed = false;
        const auto previous = XSetErrorHandler(NoteFailure);
        const bool attached = XShmAttach(display, &segment) != 0;
        XSync(display, False);
        XSetErrorHandler(previous);
        if (!attached || attachFailed) {
            shmdt(segment.shmaddr);
            segment.shmaddr = nullptr;
            Drop();
        }
    }

    // Let go of: the server detaches after the pushes already sent, so no wait is needed.
    ~Buffer()
    {
        if (!image)
            return;
        XShmDetach(display, &segment);
        shmdt(segment.shmaddr);
        Drop();
    }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    void Drop()
    {
        if (image) {
            image->data = nullptr; // the shared memory is not Xlib's to free
            XDestroyImage(image);
        }
        image = nullptr;
    }
    uint32_t* At(size_t offset) const { return reinterpret_cast<uint32_t*>(image->data) + offset; }
};

std::unique_ptr<X11Framebuffer> X11Framebuffer::Open(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    auto x = std::make_unique<Connection>();
    x->display = info.info.x11.display;
    x->window = info.info.x11.window;
    if (!LocalDisplay(x->display) || !XShmQueryExtension(x->display))
        return nullptr;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(x->display, x->window, &attributes))
        return nullptr;
    const Visual* v = attributes.visual;
    // SDL may pick a direct-colour visual (for gamma ramps); it loads it with straight ramps.
    if (attributes.depth != 24 || (v->c_class != TrueColor && v->c_class != DirectColor) ||
        v->red_mask != 0xFF0000 || v->green_mask != 0xFF00 || v->blue_mask != 0xFF)
        return nullptr;
    x->visual = attributes.visual;
    x->depth = attributes.depth;
    x->completion = XShmGetEventBase(x->display) + ShmCompletion;
    XGCValues values{};
    values.foreground = 0; // black in a true-colour visual
    values.graphics_exposures = False;
    x->gc = XCreateGC(x->display, x->window, GCForeground | GCGraphicsExposures, &values);
    std::unique_ptr<X11Framebuffer> framebuffer(new X11Framebuffer(std::move(x)));
    framebuffer->buffer_ =
        std::make_unique<Buffer>(*framebuffer->x_, std::max(1, attributes.width), RowBlock);
    if (!framebuffer->buffer_->image)
        return nullptr;
    return framebuffer;
}

X11Framebuffer::X11Framebuffer(std::unique_ptr<Connection> connection) : x_(std::move(connection)) {}

X11Framebuffer::~X11Framebuffer()
{
    buffer_.reset();
    XFreeGC(x_->display, x_->gc);
    XFlush(x_->display);
}

int X11Framebuffer::BufferRows() const
{
    return buffer_->image->height;
}

void X11Framebuffer::Resize(int width, int rows)
{
    buffer_.reset();
    x_->pushPending = false; // a new buffer: nothing of it is being copied
    buffer_ = std::make_unique<Buffer>(*x_, width, rows);
    if (!buffer_->image)
        throw std::runtime_error("cannot draw into the window: no shared memory for its pixels");
}

void X11Framebuffer::Needed(int rows)
{
    peakRows_ = std::max(peakRows_, rows);
    if (++retraces_ < ShrinkAfter)
        return;
    if (const int smaller = RowsFor(peakRows_, std::max(most_, RowBlock));
        peakRows_ * 2 < buffer_->image->height && smaller < buffer_->image->height)
        Resize(buffer_->image->width, smaller);
    peakRows_ = 0;
    retraces_ = 0;
}

void X11Framebuffer::WaitForServer()
{
    if (!x_->pushPending)
        return;
    if (!x_->Copied())
        XEventsQueued(x_->display, QueuedAfterReading);
    if (!x_->Copied())
        XSync(x_->display, False);
    x_->pushPending = false;
}

int X11Framebuffer::MostRows(int windowHeight)
{
    return std::max(RowBlock, (windowHeight + MostShare - 1) / MostShare);
}

size_t X11Framebuffer::Place(const std::vector<Rect>& to, size_t from, int windowHeight)
{
    // One rectangle after another, each a block of its own rows, as many as fit in the pixels of
    // the rows the buffer may have: the few pixels of a small box lie together, in a line or two of
    // the cache, not on rows a window's width apart.
    const int most = MostRows(windowHeight);
    int width = buffer_->image->width;
    for (size_t i = from; i < to.size(); ++i)
        width = std::max(width, to[i].w);
    offsets_.clear();
    const size_t room = size_t(width) * size_t(most);
    size_t used = 0, end = from;
    for (; end < to.size(); ++end) {
        const size_t pixels = size_t(to[end].w) * size_t(to[end].h);
        if (used + pixels > room && end > from)
            break;
        offsets_.push_back(used);
        used += pixels;
    }
    const int needed = int((used + size_t(width) - 1) / size_t(width));
    most_ = most;
    if (width > buffer_->image->width || needed > buffer_->image->height)
        Resize(width, RowsFor(needed, most));
    else
        Needed(needed);
    WaitForServer();
    placed_.assign(to.begin() + long(from), to.begin() + long(end));
    places_.clear();
    for (const size_t offset : offsets_)
        places_.push_back(buffer_->At(offset));
    return end - from;
}

void X11Framebuffer::Push(std::span<const Rect> black)
{
    Display* d = x_->display;
    for (const Rect& r : black)
        if (r.w > 0 && r.h > 0)
            XFillRectangle(d, x_->window, x_->gc, r.x, r.y, unsigned(r.w), unsigned(r.h));
    // Each rectangle as an image of its own in the shared memory: its size, where it starts.
    XImage block = *buffer_->image;
    for (size_t i = 0; i < placed_.size(); ++i) {
        const Rect& r = placed_[i];
        block.data = reinterpret_cast<char*>(places_[i]);
        block.width = r.w;
        block.height = r.h;
        block.bytes_per_line = r.w * 4;
        // The last push asks for the report that it was copied; the server handles them in order.
        const bool last = i + 1 == placed_.size();
        XShmPutImage(d, x_->window, x_->gc, &block, 0, 0, r.x, r.y, unsigned(r.w), unsigned(r.h),
                     last ? True : False);
    }
    if (!placed_.empty()) {
        x_->lastPush = NextRequest(d) - 1;
        x_->pushPending = true;
    }
    placed_.clear();
    XFlush(d);
}

bool X11Framebuffer::OtherEventsWaiting(bool readable)
{
    Display* d = x_->display;
    // Drops the reports at the head of the queue, without reading the connection.
    const auto othersAtHead = [&] {
        while (XEventsQueued(d, QueuedAlready) > 0) {
            XEvent e;
            XPeekEvent(d, &e);
            if (e.type != x_->completion)
                return true;
            XNextEvent(d, &e);
        }
        return false;
    };
    if (othersAtHead())
        return true;
    if (!readable)
        return false;
    XEventsQueued(d, QueuedAfterReading);
    return othersAtHead();
}

Picture X11Framebuffer::Shown(int w, int h) const
{
    Picture out{w, h, std::vector<uint32_t>(size_t(std::max(w, 0)) * size_t(std::max(h, 0)), 0)};
    if (w <= 0 || h <= 0)
        return out;
    XImage* image = XGetImage(x_->display, x_->window, 0, 0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    if (!image)
        return out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.pixels[size_t(y) * size_t(w) + size_t(x)] = uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF;
    XDestroyImage(image);
    return out;
}

} // namespace blx
