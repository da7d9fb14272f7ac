// WebPageCanvas: draws a kit::WebPageView's page onto the renderer's canvas.
//
// It implements kit::WebPainter over a Canvas: the page's CSS pixels are scaled by the page's
// scale into the view's points for as long as the WebPageCanvas lives (the canvas's state is
// saved on construction and put back on destruction). Texts are drawn with Pango in the kit's
// face, each run from the left of the box the page's layout gave it, on the layout's baseline;
// underline and line-through are drawn as lines. Main thread; borrows the canvas.
#pragma once

#include "kit/render/Canvas.h"
#include "kit/ui/WebPainter.h"

namespace kit {

class WebPageCanvas : public WebPainter {
public:
    WebPageCanvas(Canvas& canvas, double scale);
    ~WebPageCanvas() override;
    WebPageCanvas(const WebPageCanvas&) = delete;
    WebPageCanvas& operator=(const WebPageCanvas&) = delete;

    void fillRect(const Rect& r, const Color& c, double radius = 0) override;
    void fillEllipse(const Rect& r, const Color& c) override;
    void strokeRect(const Rect& r, double width, const Color& c) override;
    void drawText(const std::string& text, const TextStyle& style, const Color& c,
                  const Rect& box) override;
    void drawImage(const std::shared_ptr<Image>& image, const Rect& dest,
                   const Rect& clip) override;
    void drawPlaceholder(const Rect& dest) override;
    void pushClip(const Rect& r, double radius = 0) override;
    void popClip() override;

private:
    Canvas& canvas_;
    int clips_ = 0;
};

}  // namespace kit
