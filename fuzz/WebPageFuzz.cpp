// Fuzz target for web pages: an input is read as a page's HTML, as a news, notice or update page
// would arrive. The markup is prepared (parsed, bounded, spans clamped) under the client's own
// limits and under small ones, and the page is laid out and drawn through a painter that draws
// nothing, its links and elements looked up, within the call. Pictures and style sheets are not
// fetched: the page stands alone. A prepared page within the limits never breaks them, and every
// clip the drawing pushes is popped again.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzHome.h"
#include "kit/ui/WebPageMarkup.h"
#include "kit/ui/WebPageView.h"
#include "kit/ui/WebPainter.h"

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

// Draws nothing; keeps count of the clips open.
class NullPainter final : public kit::WebPainter {
public:
    void fillRect(const kit::Rect&, const kit::Color&, double) override {}
    void fillEllipse(const kit::Rect&, const kit::Color&) override {}
    void strokeRect(const kit::Rect&, double, const kit::Color&) override {}
    void drawText(const std::string& text, const TextStyle&, const kit::Color&,
                  const kit::Rect&) override {
        check(text.size() < (1u << 24));
    }
    void drawImage(const std::shared_ptr<kit::Image>&, const kit::Rect&,
                   const kit::Rect&) override {}
    void drawPlaceholder(const kit::Rect&) override {}
    void pushClip(const kit::Rect&, double) override { ++clips; }
    void popClip() override {
        check(clips > 0);
        --clips;
    }
    int clips = 0;
};

void checkWithin(const kit::WebPageMarkup& page, const kit::WebPageMarkup::Limits& limits) {
    if (page.shownAsText())
        return;
    check(page.depth() <= limits.maxDepth);
    check(page.elements() <= limits.maxElements);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzhome::make();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string html(reinterpret_cast<const char*>(data), size);

    kit::WebPageMarkup::Limits small;
    small.maxDepth = 24;
    small.maxElements = 300;
    small.maxTableCells = 400;
    checkWithin(kit::WebPageMarkup::prepare(html, small), small);

    auto view = std::make_shared<kit::WebPageView>();
    view->setFetchesResources(false);
    view->setLaysOutAside(false);
    view->setPage(html, "http://127.0.0.1:8070/infopub/news/detail?id=1");
    // The first byte picks the width and whether the page scales to fit, as the screens do.
    const double width = size > 0 && (data[0] & 1) ? 1024 : 320;
    view->layoutPage(width, 480, size > 0 && (data[0] & 2));
    const kit::Size shown = view->frame().size;

    NullPainter painter;
    // The first screens and one far down, as a scroll would draw them.
    for (double y : {0.0, 480.0, shown.height / 2}) {
        view->paint(painter, {0, y, shown.width, 480});
        check(painter.clips == 0);
    }
    (void)view->linkAt({shown.width / 2, 40});
    (void)view->rectOfElement("a");
    (void)view->rectOfElement("td");
    return 0;
}
