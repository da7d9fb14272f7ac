#include "kit/render/WebPageTiles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "kit/base/RunLoop.h"
#include "kit/base/Settings.h"
#include "kit/render/SurfaceCache.h"
#include "kit/render/WebPageCanvas.h"
#include "kit/ui/Screen.h"

namespace kit {

namespace {

// What a tile's drawing asks of the layout beyond the tile itself, in points, so that what an
// element draws past its box (a glyph's overhang) is not lost at the tile's edge.
constexpr double kOverdraw = 16;
// A tile is drawn in this many bands of its height, each on whole pixels of its own and cut to
// them, so that every pixel is drawn once, as in one drawing of the whole tile.
constexpr int kBands = 8;

size_t budget() {
    return static_cast<size_t>(
        std::clamp(Settings::shared().number("webPageTileBytes"), 0.0, 1e12));
}

}  // namespace

WebPageTiles& WebPageTiles::of(WebPageView& page) {
    if (auto* tiles = dynamic_cast<WebPageTiles*>(page.keptDrawing()))
        return *tiles;
    auto made = std::make_unique<WebPageTiles>();
    WebPageTiles& tiles = *made;
    page.setKeptDrawing(std::move(made));
    return tiles;
}

void WebPageTiles::pageChanged() {
    tiles_.clear();
    spares_.clear();
}

void WebPageTiles::picturesChanged(const std::vector<int>& pictures) {
    std::erase_if(tiles_, [&](const Tile& tile) {
        return std::any_of(tile.pictures.begin(), tile.pictures.end(), [&](int id) {
            return std::find(pictures.begin(), pictures.end(), id) != pictures.end();
        });
    });
}

size_t WebPageTiles::bytesHeld() const {
    size_t bytes = 0;
    for (const Tile& tile : tiles_)
        bytes += static_cast<size_t>(cairo_image_surface_get_stride(tile.surface.get())) *
                 cairo_image_surface_get_height(tile.surface.get());
    return bytes;
}

void WebPageTiles::fitTo(const WebPageView& page, double scale) {
    Size size = page.bounds().size;
    Size screen = Screen::size();
    int width = static_cast<int>(std::ceil(std::min(size.width, 2 * screen.width) * scale));
    int height = static_cast<int>(std::ceil(std::max(screen.height, 64.0) * scale));
    if (scale == scale_ && size == pageSize_ && width == tileWidth_ && height == tileHeight_)
        return;
    tiles_.clear();
    scale_ = scale;
    pageSize_ = size;
    tileWidth_ = std::max(width, 1);
    tileHeight_ = height;
}

Rect WebPageTiles::rectOf(int row, int column) const {
    double x = column * tileWidth_ / scale_, y = row * tileHeight_ / scale_;
    return {x, y, std::min(tileWidth_ / scale_, pageSize_.width - x),
            std::min(tileHeight_ / scale_, pageSize_.height - y)};
}

Rect WebPageTiles::bandOf(int row, int column, int band) const {
    Rect r = rectOf(row, column);
    int bandPixels = (tileHeight_ + kBands - 1) / kBands;
    double top = r.y() + band * bandPixels / scale_;
    double bottom = std::min(r.maxY(), r.y() + (band + 1) * bandPixels / scale_);
    return {r.x(), top, r.width(), std::max(0.0, bottom - top)};
}

// The tile at (row, column), made when it is missing, with the bands `visible` shows drawn.
WebPageTiles::Tile& WebPageTiles::tileAt(WebPageView& page, SurfaceCache& images, int row,
                                         int column, const Rect& visible) {
    auto held = std::find_if(tiles_.begin(), tiles_.end(),
                             [&](const Tile& t) { return t.row == row && t.column == column; });
    if (held == tiles_.end()) {
        Rect r = rectOf(row, column);
        Tile tile;
        tile.row = row;
        tile.column = column;
        tile.surface =
            surfaceFor(std::max(1, static_cast<int>(std::ceil(r.width() * scale_))),
                       std::max(1, static_cast<int>(std::ceil(r.height() * scale_))), tile.touched);
        ++drawn_;
        tiles_.push_back(std::move(tile));
        held = tiles_.end() - 1;
    }
    Tile& tile = *held;
    for (int band = 0; band < kBands; ++band) {
        unsigned bit = 1u << band;
        Rect part = bandOf(row, column, band);
        if ((tile.bands & bit) || !part.intersects(visible))
            continue;
        drawBand(page, images, tile, part);
        tile.bands |= bit;
        tile.touched |= bit;
        ++bands_;
    }
    return tile;
}

void WebPageTiles::drawBand(WebPageView& page, SurfaceCache& images, Tile& tile, const Rect& band) {
    if (cairo_surface_status(tile.surface.get()) != CAIRO_STATUS_SUCCESS)
        return;
    Rect r = rectOf(tile.row, tile.column);
    CairoContext cr(cairo_create(tile.surface.get()));
    cairo_scale(cr.get(), scale_, scale_);
    cairo_translate(cr.get(), -r.x(), -r.y());
    cairo_rectangle(cr.get(), band.x(), band.y(), band.width(), band.height());
    cairo_clip(cr.get());
    TextPainter text(cr.get());  // a painter belongs to its context
    Canvas tileCanvas(cr.get(), text, images, scale_);
    WebPageCanvas painter(tileCanvas, page.pageScale());
    page.paint(painter, band.insetBy(-kOverdraw, -kOverdraw), &tile.pictures);
}

// A tile's surface, clear: a spare one of that size when there is one, as a tile scrolled out
// of the budget hands its pixels to the tile scrolled in. Only the bands the spare drew are
// cleared: the rest of its memory is clear already, and what of it was never touched would cost
// a page fault for every 4 KB in this frame. `touched` gets the bands whose memory has been.
CairoSurface WebPageTiles::surfaceFor(int width, int height, unsigned& touched) {
    for (auto it = spares_.begin(); it != spares_.end(); ++it) {
        cairo_surface_t* spare = it->surface.get();
        if (cairo_image_surface_get_width(spare) != width ||
            cairo_image_surface_get_height(spare) != height)
            continue;
        clearBands(spare, it->drawn);
        touched = it->touched;
        CairoSurface surface = std::move(it->surface);
        spares_.erase(it);
        return surface;
    }
    touched = 0;
    return CairoSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

void WebPageTiles::clearBands(cairo_surface_t* surface, unsigned bands) const {
    if (!bands || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    int height = cairo_image_surface_get_height(surface);
    int bandPixels = (tileHeight_ + kBands - 1) / kBands;
    for (int band = 0; band < kBands && data; ++band) {
        int top = band * bandPixels, bottom = std::min(height, top + bandPixels);
        if ((bands & (1u << band)) && top < bottom)
            std::memset(data + static_cast<size_t>(top) * stride, 0,
                        static_cast<size_t>(bottom - top) * stride);
    }
    cairo_surface_mark_dirty(surface);
}

// With the budget full, the tile the scroll reaches next takes the pixels of one dropped then:
// a spare of a tile's size is made ready beforehand, one band of its memory touched a turn (in
// the order the next tile draws its bands), so that the frame that reaches the tile pays no page
// faults for it. One spare stays between frames in any case.
bool WebPageTiles::prepareSpare() {
    int width = tileWidth_;
    int height = tileHeight_;
    auto spare = std::find_if(spares_.begin(), spares_.end(), [&](const Spare& s) {
        return cairo_image_surface_get_width(s.surface.get()) == width &&
               cairo_image_surface_get_height(s.surface.get()) == height;
    });
    if (spare == spares_.end()) {
        if (!spares_.empty())
            return false;  // the one spare kept is of another size (the page's last row)
        spares_.push_back(
            {CairoSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), 0, 0});
        spare = spares_.end() - 1;
    }
    for (int step = 0; step < kBands; ++step) {
        int band = heading_ > 0 ? step : kBands - 1 - step;
        if (spare->touched & (1u << band))
            continue;
        clearBands(spare->surface.get(), 1u << band);
        spare->touched |= 1u << band;
        return true;
    }
    return false;
}

void WebPageTiles::copy(Canvas& canvas, const Tile& tile, const Rect& visible) const {
    Rect r = rectOf(tile.row, tile.column);
    Rect part = r.intersection(visible);
    if (part.isEmpty() || cairo_surface_status(tile.surface.get()) != CAIRO_STATUS_SUCCESS)
        return;
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    cairo_rectangle(cr, part.x(), part.y(), part.width(), part.height());
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xy == 0 && m.yx == 0 && std::abs(m.xx - scale_) < 1e-9 &&
        std::abs(m.yy - scale_) < 1e-9) {
        // Pixel for pixel: the tile's first pixel on the frame's nearest whole pixel.
        double x = m.x0 + r.x() * scale_, y = m.y0 + r.y() * scale_;
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, tile.surface.get(), std::round(x), std::round(y));
    } else {
        // A frame scaled otherwise (a zoom under way): the tile is stretched with it.
        cairo_translate(cr, r.x(), r.y());
        cairo_scale(cr, 1 / scale_, 1 / scale_);
        cairo_set_source_surface(cr, tile.surface.get(), 0, 0);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

void WebPageTiles::keepWithinBudget(int firstRow, int lastRow, size_t more) {
    size_t limit = budget();
    size_t held = bytesHeld();
    while (held + more > limit) {
        auto distance = [&](const Tile& t) {
            return t.row < firstRow ? firstRow - t.row : t.row - lastRow;
        };
        auto victim = tiles_.end();
        for (auto it = tiles_.begin(); it != tiles_.end(); ++it) {
            if (it->shown == frame_)
                continue;
            if (victim == tiles_.end() || distance(*it) > distance(*victim) ||
                (distance(*it) == distance(*victim) && it->shown < victim->shown))
                victim = it;
        }
        if (victim == tiles_.end())
            return;  // what this frame shows stays, whatever it takes
        held -= static_cast<size_t>(cairo_image_surface_get_stride(victim->surface.get())) *
                cairo_image_surface_get_height(victim->surface.get());
        spares_.push_back({std::move(victim->surface), victim->bands, victim->touched});
        tiles_.erase(victim);
    }
}

void WebPageTiles::draw(WebPageView& page, Canvas& canvas, const Rect& visible) {
    fitTo(page, canvas.scale());
    if (pageSize_.width <= 0 || pageSize_.height <= 0)
        return;
    ++frame_;
    double width = tileWidth_ / scale_, height = tileHeight_ / scale_;
    int lastRow = static_cast<int>(std::ceil(pageSize_.height / height)) - 1;
    int lastColumn = static_cast<int>(std::ceil(pageSize_.width / width)) - 1;
    int row0 = std::clamp(static_cast<int>(std::floor(visible.minY() / height)), 0, lastRow);
    int row1 = std::clamp(static_cast<int>(std::ceil(visible.maxY() / height)) - 1, row0, lastRow);
    int col0 = std::clamp(static_cast<int>(std::floor(visible.minX() / width)), 0, lastColumn);
    int col1 =
        std::clamp(static_cast<int>(std::ceil(visible.maxX() / width)) - 1, col0, lastColumn);
    // Room first for the tiles to be drawn, so that they draw into the pixels of those dropped.
    size_t missing = 0;
    for (int row = row0; row <= row1; ++row)
        for (int column = col0; column <= col1; ++column) {
            auto held = std::find_if(tiles_.begin(), tiles_.end(), [&](const Tile& t) {
                return t.row == row && t.column == column;
            });
            if (held != tiles_.end())
                held->shown = frame_;
            else
                missing += static_cast<size_t>(
                               cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, tileWidth_)) *
                           tileHeight_;
        }
    keepWithinBudget(row0, row1, missing);
    for (int row = row0; row <= row1; ++row)
        for (int column = col0; column <= col1; ++column) {
            Tile& tile = tileAt(page, canvas.images(), row, column, visible);
            tile.shown = frame_;
            copy(canvas, tile, visible);
        }
    if (spares_.size() > 1)
        spares_.resize(1);
    if (visible.minY() != shown_.minY())
        heading_ = visible.minY() > shown_.minY() ? 1 : -1;
    shown_ = visible;
    shownRows_ = {row0, row1};
    shownColumns_ = {col0, col1};
    if (aheadQueued_)
        return;
    aheadQueued_ = true;
    RunLoop::main().post([weak = page.weak_from_this()] {
        auto view = std::static_pointer_cast<WebPageView>(weak.lock());
        if (!view)
            return;
        if (auto* tiles = dynamic_cast<WebPageTiles*>(view->keptDrawing())) {
            tiles->aheadQueued_ = false;
            tiles->drawAhead(*view);
        }
    });
}

// After a frame, at the loop's next turn: the nearest band not yet drawn within half a screen
// beyond what the frame showed, in the way the page last scrolled (down before any scroll), so
// that the frames to come find their bands drawn and only copy. One band a frame at most, and a
// tile only where the budget holds it beside what is shown (else a band of a spare made ready).
void WebPageTiles::drawAhead(WebPageView& page) {
    if (tiles_.empty() || page.bounds().size != pageSize_ || shown_.isEmpty())
        return;
    double reach = shown_.height() / 2;
    Rect ahead = heading_ > 0 ? Rect{shown_.x(), shown_.maxY(), shown_.width(), reach}
                              : Rect{shown_.x(), shown_.minY() - reach, shown_.width(), reach};
    ahead = ahead.intersection({0, 0, pageSize_.width, pageSize_.height});
    if (ahead.isEmpty())
        return;
    double height = tileHeight_ / scale_;
    int lastRow = static_cast<int>(std::ceil(pageSize_.height / height)) - 1;
    int first = std::clamp(static_cast<int>(std::floor(ahead.minY() / height)), 0, lastRow);
    int last = std::clamp(static_cast<int>(std::ceil(ahead.maxY() / height)) - 1, first, lastRow);
    // Nearest first: down the page when heading down, up it otherwise.
    for (int i = 0; i <= last - first; ++i) {
        int row = heading_ > 0 ? first + i : last - i;
        for (int step = 0; step < kBands; ++step) {
            int band = heading_ > 0 ? step : kBands - 1 - step;
            for (int column = shownColumns_.first; column <= shownColumns_.second; ++column) {
                Rect part = bandOf(row, column, band).intersection(ahead);
                if (part.isEmpty())
                    continue;
                auto held = std::find_if(tiles_.begin(), tiles_.end(), [&](const Tile& t) {
                    return t.row == row && t.column == column;
                });
                if (held != tiles_.end() && (held->bands & (1u << band)))
                    continue;
                if (held == tiles_.end()) {
                    size_t more = static_cast<size_t>(cairo_format_stride_for_width(
                                      CAIRO_FORMAT_ARGB32, tileWidth_)) *
                                  tileHeight_;
                    keepWithinBudget(shownRows_.first, shownRows_.second, more);
                    if (bytesHeld() + more > budget()) {
                        // No room beside what is shown: the frame that reaches it makes it.
                        prepareSpare();
                        return;
                    }
                }
                SurfaceCache images;
                tileAt(page, images, row, column, part);
                ++bandsAhead_;
                return;
            }
        }
    }
}

}  // namespace kit
