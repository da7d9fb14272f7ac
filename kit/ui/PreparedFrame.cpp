#include "kit/ui/PreparedFrame.h"

#include <cairo.h>
#include <unistd.h>

#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "kit/ui/Screen.h"

namespace kit {

namespace {

struct Preparation {
    std::mutex mutex;
    std::condition_variable done;
    bool started = false;
    bool finished = false;
    bool settled = false;  // taken or refused: nothing more to come
    int width = 0, height = 0;
    cairo_surface_t* surface = nullptr;  // one reference, until taken
};

Preparation& preparation() {
    static Preparation* made = new Preparation();  // the thread may outlive static objects
    return *made;
}

// A cleared ARGB32 surface of w by h pixels with every page of its pixels written once; null when
// cairo cannot make one.
cairo_surface_t* touchedSurface(int w, int h) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // The pixels come cleared; a zero written into each page maps it now, here.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    size_t size = static_cast<size_t>(cairo_image_surface_get_stride(surface)) * h;
    long page = ::sysconf(_SC_PAGESIZE);
    size_t step = page > 0 ? static_cast<size_t>(page) : 4096;
    for (size_t at = 0; at < size; at += step)
        data[at] = 0;
    cairo_surface_mark_dirty(surface);
    return surface;
}

}  // namespace

void PreparedFrame::prepareInBackground() {
    Preparation& p = preparation();
    int w = static_cast<int>(std::lround(Screen::size().width * Screen::scale()));
    int h = static_cast<int>(std::lround(Screen::size().height * Screen::scale()));
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        if (p.started || p.settled || w <= 0 || h <= 0)
            return;
        p.started = true;
        p.width = w;
        p.height = h;
    }
    try {
        std::thread([&p, w, h] {
            cairo_surface_t* surface = touchedSurface(w, h);
            std::lock_guard<std::mutex> lock(p.mutex);
            if (p.settled && surface) {
                cairo_surface_destroy(surface);  // no longer wanted
                surface = nullptr;
            }
            p.surface = surface;
            p.finished = true;
            p.done.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the first frame makes its surface itself.
        std::lock_guard<std::mutex> lock(p.mutex);
        p.settled = true;
    }
}

cairo_surface_t* PreparedFrame::take(int pixelWidth, int pixelHeight) {
    Preparation& p = preparation();
    std::unique_lock<std::mutex> lock(p.mutex);
    // A surface of another size (a view drawn alone) leaves the prepared one to the first frame.
    if (!p.started || p.settled || pixelWidth != p.width || pixelHeight != p.height)
        return nullptr;
    p.settled = true;
    p.done.wait(lock, [&] { return p.finished; });
    cairo_surface_t* surface = p.surface;
    p.surface = nullptr;
    return surface;
}

}  // namespace kit
