#include "kit/render/WebPageTiles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "kit/base/Settings.h"
#include "kit/render/WebPageCanvas.h"
#include "kit/ui/Screen.h"

namespace kit {

namespace {

// What a tile's drawing asks of the layout beyond the tile itself, in points, so that what an
// element draws past its box (a glyph's overhang) is not lost at the tile's edge.
constexpr double kOverdraw = 16;
// A tile is drawn in this many bands of its height, each on whole pixels of its own and cut to
// them, so that every pixel is drawn once, as in one drawing of the whole tile.
constexpr int kBands = 4;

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

// The tile at (row, column) with the bands `visible` shows drawn.
WebPageTiles::Tile& WebPageTiles::tileAt(WebPageView& page, Canvas& canvas, int row, int column,
                                         const Rect& visible) {
    Rect r = rectOf(row, column);
    auto held = std::find_if(tiles_.begin(), tiles_.end(),
                             [&](const Tile& t) { return t.row == row && t.column == column; });
    if (held == tiles_.end()) {
        Tile tile;
        tile.row = row;
        tile.column = column;
        tile.surface = surfaceFor(std::max(1, static_cast<int>(std::ceil(r.width() * scale_))),
                                  std::max(1, static_cast<int>(std::ceil(r.height() * scale_))));
        ++drawn_;
        tiles_.push_back(std::move(tile));
        held = tiles_.end() - 1;
    }
    Tile& tile = *held;
    int bandPixels = (tileHeight_ + kBands - 1) / kBands;
    for (int band = 0; band < kBands; ++band) {
        unsigned bit = 1u << band;
        double top = r.y() + band * bandPixels / scale_;
        double bottom = std::min(r.maxY(), r.y() + (band + 1) * bandPixels / scale_);
        Rect part{r.x(), top, r.width(), bottom - top};
        if ((tile.bands & bit) || !part.intersects(visible))
            continue;
        drawBand(page, canvas, tile, part);
        tile.bands |= bit;
    }
    return tile;
}

void WebPageTiles::drawBand(WebPageView& page, Canvas& canvas, Tile& tile, const Rect& band) {
    if (cairo_surface_status(tile.surface.get()) != CAIRO_STATUS_SUCCESS)
        return;
    Rect r = rectOf(tile.row, tile.column);
    CairoContext cr(cairo_create(tile.surface.get()));
    cairo_scale(cr.get(), scale_, scale_);
    cairo_translate(cr.get(), -r.x(), -r.y());
    cairo_rectangle(cr.get(), band.x(), band.y(), band.width(), band.height());
    cairo_clip(cr.get());
    TextPainter text(cr.get());  // a painter belongs to its context
    Canvas tileCanvas(cr.get(), text, canvas.images(), scale_);
    WebPageCanvas painter(tileCanvas, page.pageScale());
    page.paint(painter, band.insetBy(-kOverdraw, -kOverdraw), &tile.pictures);
}

// A tile's surface, cleared: a spare one of that size when there is one, as a tile scrolled out
// of the budget hands its pixels to the tile scrolled in.
CairoSurface WebPageTiles::surfaceFor(int width, int height) {
    for (auto it = spares_.begin(); it != spares_.end(); ++it) {
        if (cairo_image_surface_get_width(it->get()) != width ||
            cairo_image_surface_get_height(it->get()) != height)
            continue;
        CairoSurface surface = std::move(*it);
        spares_.erase(it);
        CairoContext cr(cairo_create(surface.get()));
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr.get());
        return surface;
    }
    return CairoSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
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
        spares_.push_back(std::move(victim->surface));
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
            Tile& tile = tileAt(page, canvas, row, column, visible);
            tile.shown = frame_;
            copy(canvas, tile, visible);
        }
    if (spares_.size() > 1)
        spares_.resize(1);
}

}  // namespace kit
