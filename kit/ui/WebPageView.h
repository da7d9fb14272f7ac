// WebPageView: one web page laid out by litehtml, the content of a kit::WebView's scroll view.
//
// setPage() prepares a page (kit::WebPageMarkup: parsed, spans clamped, scripts left out) and
// parses it (HTML with its CSS: <style> elements, style attributes, and the sheets it links or
// imports, fetched through kit::WebStyleSheets; the page is laid out again once they have
// arrived) and fetches its pictures through
// kit::ImageLoader: http and https addresses only, relative ones resolved against the page's
// address (or its <base>), at most kMaxImages a page. layoutPage() lays the page out at a width
// in CSS pixels and gives the view the page's size times its scale. Text is measured with the
// kit's font metric (kit::Font), as the rest of the view tree, so layout is the same headless
// and drawn. Pictures that arrive lay the page out again once, at the next turn of the run loop
// after the last of those arriving together, and the layout observer is called then; one
// that fails, cannot be decoded or is larger than the image limit (Settings "imageMaxPixels",
// 4096 pixels a side) is drawn as a placeholder. The page's pictures share a budget of decoded
// pixels (Settings "webPagePicturePixels", 32 megapixels) in the order they arrive, each counted
// at the size it is held at: a picture the layout draws smaller than its size is held at no more
// than twice the screen's pixels it covers (its drawn points times the page's scale times
// Screen::scale(), twice over), scaled as it is decoded on a background queue. One beyond the
// budget keeps only its size, is drawn as a placeholder and is never decoded. A picture is drawn
// once its pixels are made, off the main thread. Pictures whose boxes do not depend on
// their size (a set width and height, a background) lay nothing out again when they arrive:
// the page is only drawn again where they lie. The renderer draws the page through paint(),
// which leaves out, before litehtml's drawing visits them, the elements whose drawing cannot
// reach the area drawn; what the renderer keeps of the drawing (its tiles) hears through
// WebPageDrawing what no longer holds.
//
// A tap on a link calls the link handler with the link's address resolved against the page's
// address (the caller decides what to do with it). Pages nested deeper than kMaxDepth, with
// more elements than Settings "webPageMaxElements" (20,000), with an outsized table grid or
// with boxes that shrink to fit nested so deep that the layout's work exceeds kMaxLayoutWork are
// shown as their text alone, so no page can exhaust the stack, the memory or the main thread's
// time.
//
// A page whose layout would cost more than a turn of the main thread should take (its tags and
// text beyond kMaxLayoutCostOnMainThread, about a frame's worth of work) is prepared, made and
// laid out on a serial queue of its own instead, from a copy of what it needs (its markup, the
// width, its pictures' sizes known so far, its style sheets arrived so far), measured by that
// thread's own font metric, alike; whether it shows as its text is known once its first layout
// is in. layoutPage() then returns at once; the view keeps showing
// (and answering taps from) the layout it had, none for a new page, until the new one is taken
// in at a later turn of the main run loop: then the view takes its size, what the renderer kept
// of the drawing is dropped, the pictures and style sheets the layout met are fetched, and the
// layout observer is called. A newer layout (another width, arrivals that change the layout),
// another page, clear() or the view's end supersedes a layout under way: it is never shown.
// Every layout of such a page, after arrivals too, is made so. Main thread only.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/View.h"
#include "kit/ui/WebPainter.h"

namespace kit {

class WebPageView : public View {
public:
    static constexpr size_t kMaxImages = 64;
    static constexpr int kMaxDepth = 400;
    static constexpr int kDefaultFontSize = 16;
    // The most work a page's layout may take, in elements and words laid out, each counted
    // again for every table, inline block, float or positioned box around it, and each float
    // once more for every float before it.
    static constexpr double kMaxLayoutWork = 250000;
    // The most a page may cost, in tags and every 32 bytes of markup, to be laid out on the main
    // thread (a few milliseconds); costlier pages are laid out on the layout queue.
    static constexpr size_t kMaxLayoutCostOnMainThread = 300;

    using LinkHandler = std::function<void(const std::string& url)>;

    WebPageView();
    ~WebPageView() override;

    // Shows `html` as the page at `url` (pictures and links resolve against it); the empty text
    // shows nothing. Pictures of the previous page are no longer waited for.
    void setPage(const std::string& html, const std::string& url);
    void clear();
    bool hasPage() const;
    // True when the page shown was beyond the limits above and shows as its text.
    bool shownAsText() const;

    // Lays the page out for a view `viewWidth` points wide: at the page's own width (the
    // viewport width its <meta name="viewport"> names, else the view's width, widened to what
    // the content needs) and, when `scalesToFit`, scaled so that width fills the view.
    void layoutPage(double viewWidth, double viewHeight, bool scalesToFit);
    // The page's laid-out size in CSS pixels, and the scale from those to the view's points.
    Size pageSize() const;
    double pageScale() const { return scale_; }

    // The resolved address of the link at `p` (bounds coordinates), "" when none is there.
    std::string linkAt(Point p) const;
    // Where the first element matching the CSS selector lies (bounds coordinates), for tests;
    // empty when none does.
    Rect rectOfElement(const std::string& selector) const;
    // Pictures asked for and not yet arrived or not yet decoded; style sheets asked for, and not
    // yet arrived.
    size_t pendingImages() const;
    size_t requestedStyleSheets() const;
    size_t pendingStyleSheets() const;
    // The decoded pixels the page's pictures take, within Settings "webPagePicturePixels", and
    // how many pictures are placeholders for want of it.
    size_t picturePixels() const;
    size_t picturesOverBudget() const;

    // Whether the page's pictures and style sheets are fetched (the default). Without, the page
    // is laid out with what it holds alone and its pictures are drawn as placeholders: for the
    // fuzzing of the layout, which must not reach out to the addresses of its inputs.
    void setFetchesResources(bool fetches) { fetchesResources_ = fetches; }

    void setLinkHandler(LinkHandler handler) { linkHandler_ = std::move(handler); }
    // Layouts made and shown since the view was made (tests, benchmarks).
    size_t layouts() const { return layouts_; }
    // True while a layout of the page is under way off the main thread, not yet taken in.
    bool layingOut() const { return layingOut_; }
    // Layouts of all views under way off the main thread or waiting to be taken in or dropped
    // (the wait for quiet counts them as work). Any thread.
    static size_t layoutsUnderWay();
    // Whether costly pages are laid out off the main thread (the default); without, every page
    // is laid out within the call, as small ones are: for fuzzing and for comparisons.
    void setLaysOutAside(bool aside) { laysOutAside_ = aside; }
    // Called after the arrival of pictures or style sheets laid the page out again, and when a
    // layout made off the main thread is taken in.
    void setLayoutObserver(std::function<void()> observer) {
        layoutObserver_ = std::move(observer);
    }

    // Draws the part of the page inside `visible` (bounds coordinates); `pictures`, when
    // given, gets the WebPageDrawing ids of the pictures that part shows or waits for.
    void paint(WebPainter& painter, const Rect& visible, std::vector<int>* pictures = nullptr);

    // What the renderer keeps of this page's drawing (null when nothing), told when it no
    // longer holds; the view owns it from then on.
    WebPageDrawing* keptDrawing() const { return kept_.get(); }
    void setKeptDrawing(std::unique_ptr<WebPageDrawing> kept) { kept_ = std::move(kept); }

    bool tapped(Point p) override;
    std::string describeSelf() const override;

    // The page's address a reference resolves to, kept only when it is http or https.
    static std::string pictureAddress(const std::string& pageUrl, const std::string& reference);

private:
    struct Page;
    bool shown() const;  // a layout of the page is there to draw
    void supersedeLayout();
    void layOutAside();
    void takeLayout(std::shared_ptr<Page> next, uint64_t generation, int pageWidth);
    void showLayout(int pageWidth, bool holdPictures);
    // Lets a page go: a costly one is taken apart on the layout queue.
    static void discard(std::shared_ptr<Page> page);
    void imageArrived();
    void styleSheetsArrived();
    void relayoutAfterArrivals();
    void drawingChanged();

    std::shared_ptr<Page> page_;
    double scale_ = 1;
    double layoutWidth_ = 0, viewHeight_ = 0, viewWidth_ = 0;
    bool scalesToFit_ = false;
    bool fetchesResources_ = true;
    bool relayoutQueued_ = false;  // a layout after arrivals waits for the next turn
    bool laysOutAside_ = true;
    bool layingOut_ = false;  // a layout is under way on the layout queue
    // Counts the layouts asked for; one under way is dropped when it is no longer the latest.
    std::shared_ptr<std::atomic<uint64_t>> generation_ = std::make_shared<std::atomic<uint64_t>>(0);
    size_t layouts_ = 0;
    LinkHandler linkHandler_;
    std::function<void()> layoutObserver_;
    std::unique_ptr<WebPageDrawing> kept_;
};

}  // namespace kit
