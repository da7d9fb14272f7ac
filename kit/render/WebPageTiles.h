// WebPageTiles: a laid-out web page drawn into tiles that frames copy from.
//
// Drawing a page through litehtml costs what the page holds, so the page is drawn once into
// tiles, cairo image surfaces of the page's width (at most twice the screen's, in columns beyond
// that) and about the screen's height, at the frame's scale, each drawn an eighth of its height
// at a time, the first time a frame shows part of that eighth (so that no frame draws more than
// a little of the page); a frame copies what it shows of the tiles. After each frame, at the run
// loop's next turn, one band beyond what the frame showed is drawn ahead in the way the page
// scrolls, so that a steady scroll finds its bands drawn and its frames only copy. Tiles lie on
// whole pixels of their own and are copied onto whole pixels of the frame, so they join without
// seams. They hold while the layout does: the page's view tells them (kit::WebPageDrawing) when it
// was laid out again or changed, which drops all of them, or when pictures arrived in boxes of
// their own size, which drops the tiles that drew those pictures. Beyond Settings
// "webPageTileBytes" (8 MB, about three screens at scale 2) the tiles not shown lie farthest from
// what is shown go first, the least recently shown of those equally far before the others (what a
// frame shows stays, whatever the budget). Hit tests go through the page's layout, never the tiles.
// Main thread only.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "kit/render/CairoHandles.h"
#include "kit/render/Canvas.h"
#include "kit/ui/WebPageView.h"

namespace kit {

class WebPageTiles final : public WebPageDrawing {
public:
    // The page's tiles, made for it the first time.
    static WebPageTiles& of(WebPageView& page);

    // Draws what of `page` lies in `visible` (its bounds coordinates) onto `canvas`, drawing the
    // tiles it needs that are missing first.
    void draw(WebPageView& page, Canvas& canvas, const Rect& visible);

    void pageChanged() override;
    void picturesChanged(const std::vector<int>& pictures) override;

    // Tiles drawn since these were made, tiles held and the bytes of their pixels (tests and
    // benchmarks).
    uint64_t tilesDrawn() const { return drawn_; }
    // Bands drawn in all, and of those the ones drawn ahead of the scroll between frames.
    uint64_t bandsDrawn() const { return bands_; }
    uint64_t bandsDrawnAhead() const { return bandsAhead_; }
    size_t tilesHeld() const { return tiles_.size(); }
    size_t bytesHeld() const;

private:
    struct Tile {
        int row = 0, column = 0;
        CairoSurface surface;
        std::vector<int> pictures;  // the pictures it drew or waits for
        uint64_t shown = 0;         // the frame that last showed it
        unsigned bands = 0;         // the bands drawn, a bit each
        unsigned touched = 0;       // the bands whose memory has been written
    };

    void fitTo(const WebPageView& page, double scale);
    Rect rectOf(int row, int column) const;            // in points of the page's bounds
    Rect bandOf(int row, int column, int band) const;  // in points of the page's bounds
    Tile& tileAt(WebPageView& page, SurfaceCache& images, int row, int column, const Rect& visible);
    void drawBand(WebPageView& page, SurfaceCache& images, Tile& tile, const Rect& band);
    void drawAhead(WebPageView& page);
    void copy(Canvas& canvas, const Tile& tile, const Rect& visible) const;
    // Drops tiles this frame does not show, farthest first, until `more` bytes fit the budget.
    void keepWithinBudget(int firstRow, int lastRow, size_t more);
    CairoSurface surfaceFor(int width, int height, unsigned& touched);
    void clearBands(cairo_surface_t* surface, unsigned bands) const;
    bool prepareSpare();

    std::vector<Tile> tiles_;
    // The pixels of tiles dropped for the budget, drawn into again by the tiles that take their
    // place in the same frame (fresh memory costs a page fault for every 4 KB first touched);
    // one stays from one frame to the next.
    struct Spare {
        CairoSurface surface;
        unsigned drawn = 0;    // the bands its tile drew, the only pixels not clear
        unsigned touched = 0;  // the bands whose memory has been written
    };
    std::vector<Spare> spares_;
    double scale_ = 0;
    Size pageSize_;                       // in points
    int tileWidth_ = 0, tileHeight_ = 0;  // in pixels
    uint64_t frame_ = 0;
    uint64_t drawn_ = 0;
    uint64_t bands_ = 0;
    uint64_t bandsAhead_ = 0;
    // What the last frame showed (rows and columns of tiles), and the way the page last
    // scrolled: +1 down, -1 up.
    Rect shown_;
    std::pair<int, int> shownRows_, shownColumns_;
    int heading_ = 1;
    bool aheadQueued_ = false;
};

}  // namespace kit
