#include "kit/ui/WebPageView.h"

#include <litehtml/litehtml.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <unordered_map>
#include <vector>

#include "kit/base/DispatchQueue.h"
#include "kit/base/RunLoop.h"
#include "kit/base/Settings.h"
#include "kit/net/Url.h"
#include "kit/ui/ImageLoader.h"
#include "kit/ui/Screen.h"
#include "kit/ui/TextMetric.h"
#include "kit/ui/WebPageMarkup.h"
#include "kit/ui/WebStyleSheets.h"

namespace kit {

namespace {

// The look of elements that a page does not style itself, after the usual browser defaults.
constexpr const char* kDefaultStyle = R"css(
html { display: block; }
head, style, script, title, meta, link, base, template, noscript { display: none; }
body { display: block; margin: 8px; }
address, article, aside, blockquote, center, dd, details, dialog, dir, div, dl, dt, fieldset,
figcaption, figure, footer, form, header, hgroup, main, menu, nav, ol, p, pre, section, summary,
ul { display: block; }
p, dl, blockquote, figure, pre { margin-top: 1em; margin-bottom: 1em; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
dd { margin-left: 40px; }
h1, h2, h3, h4, h5, h6 { display: block; font-weight: bold; }
h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; }
h3 { font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; }
h4 { margin-top: 1.33em; margin-bottom: 1.33em; }
h5 { font-size: 0.83em; margin-top: 1.67em; margin-bottom: 1.67em; }
h6 { font-size: 0.67em; margin-top: 2.33em; margin-bottom: 2.33em; }
b, strong, th { font-weight: bold; }
i, em, cite, var, dfn, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
small { font-size: 0.83em; }
big { font-size: 1.17em; }
sub { vertical-align: sub; font-size: 0.83em; }
sup { vertical-align: super; font-size: 0.83em; }
center { text-align: center; }
a { color: #0000ee; text-decoration: underline; cursor: pointer; }
ul, ol, menu, dir { margin-top: 1em; margin-bottom: 1em; padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul, ol ul { list-style-type: circle; margin-top: 0; margin-bottom: 0; }
li { display: list-item; }
pre, code, kbd, samp, tt { font-family: monospace; }
pre { white-space: pre; }
hr { display: block; height: 0; margin: 0.5em auto; border-style: inset; border-width: 1px;
     border-color: #c0c0c0; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
caption { display: table-caption; text-align: center; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { text-align: center; }
img { display: inline-block; }
input, select, button, textarea { display: inline-block; }
)css";

litehtml::context* newContext() {
    auto* c = new litehtml::context();
    c->load_master_stylesheet(kDefaultStyle);
    return c;
}

// The default look, one for the main thread and one for the layout queue's thread; each lives
// for the whole process, as the documents made with it point to it.
litehtml::context& sharedContext() {
    if (RunLoop::isMainThread()) {
        static litehtml::context* context = newContext();
        return *context;
    }
    thread_local litehtml::context* context = newContext();
    return *context;
}

// The serial queue pages are laid out on off the main thread. It lives for the whole process;
// at the process's exit the layout under way (if any) ends before the text machinery it uses is
// taken down (HarfBuzz's tables go in exit handlers registered at their first use, here before
// the wait).
DispatchQueue& layoutQueue() {
    static DispatchQueue* queue = [] {
        TextMetric::widthOf("a", Font::systemFont(kit::WebPageView::kDefaultFontSize));
        auto* made = new DispatchQueue();
        std::atexit([] { layoutQueue().sync([] {}); });
        return made;
    }();
    return *queue;
}

// Layouts asked for off the main thread whose result has not yet been taken in or dropped.
std::atomic<size_t> layoutsAside{0};

// Counts one layout under way for as long as it lives, wherever it ends.
struct LayoutUnderWay {
    LayoutUnderWay() { ++layoutsAside; }
    ~LayoutUnderWay() { --layoutsAside; }
    LayoutUnderWay(const LayoutUnderWay&) = delete;
    LayoutUnderWay& operator=(const LayoutUnderWay&) = delete;
};

// What laying a page out costs, roughly, in elements: its tags, and a few words for every 32
// bytes of its markup.
size_t layoutCost(const std::string& markup) {
    return static_cast<size_t>(std::count(markup.begin(), markup.end(), '<')) + markup.size() / 32;
}

Color colorOf(const litehtml::web_color& c) {
    // Red, green and blue pass through as 0 to 255, but alpha is brought to the range 0 to 1: 51
    // becomes 0.2.
    return Color::rgb255(c.red, c.green, c.blue, c.alpha / 255.0);
}

Rect rectOf(const litehtml::position& p) {
    return {static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.width),
            static_cast<double>(p.height)};
}

bool isBlank(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Characters a line may break before and after on its own: the CJK scripts and their
// punctuation, which are written without blanks between words.
bool breaksAlone(char32_t c) {
    // The ranges also take in closing marks such as U+3002 and U+FF0C, so split_text() asks
    // closesText() as well before it starts a new word.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F);
}

// Punctuation that ends a stretch of text and never starts a line.
bool closesText(char32_t c) {
    // The answer matters in split_text() after a CJK character. Within a Latin word these marks
    // are gathered like letters, since such a word ends at a blank or a CJK character anyway.
    switch (c) {
        case U'"':
        case U'\'':
        case U')':
        case U']':
        case U'}':
        case U',':
        case U'.':
        case U':':
        case U';':
        case U'!':
        case U'?':
        case U'\u3001':
        case U'\u3002':
        case U'\uFF0C':
        case U'\uFF0E':
        case U'\uFF1A':
        case U'\uFF1B':
        case U'\uFF01':
        case U'\uFF1F':
        case U'\uFF09':
        case U'\u300B':
        case U'\u300D':
        case U'\u300F':
        case U'\u201D':
        case U'\u2019':
            return true;
        default:
            return false;
    }
}

// The context handed through litehtml's drawing calls.
struct DrawContext {
    WebPainter* painter = nullptr;
    int clips = 0;
    std::vector<int>* pictures = nullptr;  // where the pictures drawn are noted, when asked
};

// An element's margin box at the offset its parent's drawing gives it, at least a pixel each
// way so that nothing drawn at a point is missed.
Rect marginBoxOf(const litehtml::element& el, int x, int y) {
    return {static_cast<double>(x + el.left()), static_cast<double>(y + el.top()),
            static_cast<double>(std::max(1, el.width())),
            static_cast<double>(std::max(1, el.height()))};
}

Rect united(const Rect& a, const Rect& b) {
    double x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    double x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

// A table draws its cells from its grid, whatever their elements are marked; what it holds is
// drawn or left out with it.
bool isTable(const litehtml::element& el) {
    auto d = el.get_display();
    return d == litehtml::display_table || d == litehtml::display_inline_table;
}

// The handle is the address of the DrawContext on the stack of paint(), so it is valid only while
// that draw call runs.
DrawContext& contextOf(litehtml::uint_ptr hdc) {
    return *reinterpret_cast<DrawContext*>(hdc);
}

// Boxes whose width comes from their content: litehtml lays what they hold out to find their
// width and again at it, for each time it lays them out themselves.
bool shrinksToFit(const litehtml::element& el) {
    litehtml::style_display display = el.get_display();
    litehtml::element_position position = el.get_element_position();
    return display == litehtml::display_table || display == litehtml::display_inline_table ||
           display == litehtml::display_inline_block || el.get_float() != litehtml::float_none ||
           position == litehtml::element_position_absolute ||
           position == litehtml::element_position_fixed;
}

// The work of laying the document out, in elements (words included) laid out: an element
// counts three times over for each box that shrinks to fit around it, and a float once more for
// each float before it (litehtml places each float against those already placed, so 6,000
// floats side by side take seconds). Counting stops past `cap`.
double layoutWork(const litehtml::element::ptr& root, double cap) {
    struct Item {
        litehtml::element::ptr element;
        double weight;
    };
    std::vector<Item> open{{root, 1}};
    double work = 0;
    double floats = 0;  // met so far
    while (!open.empty() && work <= cap) {
        Item item = std::move(open.back());
        open.pop_back();
        work += item.weight;
        if (item.element->get_float() != litehtml::float_none)
            work += item.weight * floats++;
        double inner = item.weight * (shrinksToFit(*item.element) ? 3 : 1);
        for (size_t i = 0, n = item.element->get_children_count(); i < n; ++i)
            open.push_back({item.element->get_child(static_cast<int>(i)), inner});
    }
    return work;
}

}  // namespace

// The page: litehtml's document and the container it lays out and draws through.
struct WebPageView::Page final : litehtml::document_container {
    struct FontInfo {
        WebPainter::TextStyle style;
    };
    struct Picture {
        // Waiting: being fetched. Arrived: its size is known and laid out; what it is held at
        // is decided after the layout. Preparing: its pixels are being decoded (and scaled).
        enum class State { Waiting, Arrived, Preparing, Ready, Failed } state = State::Waiting;
        std::shared_ptr<Image> image;  // what is drawn once Ready (Arrived: as it came)
        Size size;                     // in points, also of a picture over the budget
        bool overBudget = false;       // drawn as a placeholder: the page's pixels were spent
        ImageLoader::Token token = 0;
        int id = 0;                 // what the drawing notes it by
        bool shapesLayout = false;  // its size places what is laid out (not a fixed-size box)
    };

    // `owner` is null while the page is made and laid out on the layout queue, on its own:
    // nothing is fetched then, and what it would fetch is fetched once it is handed over.
    explicit Page(WebPageView* owner) : owner(owner) {}

    ~Page() {
        document.reset();  // before the container it points to goes
        forgetPictures();
    }

    // No picture asked for is waited for any more.
    void forgetPictures() {
        for (auto& [url, picture] : pictures)
            if (picture.state == Picture::State::Waiting && picture.token != 0)
                ImageLoader::shared().cancel(picture.token);
        pictures.clear();
        decodedPixels = 0;
    }

    WebPageView* owner;
    uint64_t serial = 0;  // the page shown by setPage(), the same in each of its layouts
    bool fetches = true;  // whether its pictures and style sheets are fetched
    bool aside = false;   // laid out on the layout queue: too costly for a turn of the main thread
    std::string url;
    std::string baseUrl;
    litehtml::document::ptr document;
    std::vector<FontInfo> fonts;  // handle n is fonts[n - 1]
    std::map<std::string, Picture> pictures;
    // Pictures arrived since the last turn, and whether one of them (or a style sheet) changes
    // the layout.
    std::vector<int> arrivedPictures;
    bool arrivalsNeedLayout = false;
    // Where the drawing of each element that holds others can reach (page coordinates), worked
    // out at the first drawing after a layout; empty before.
    std::unordered_map<const litehtml::element*, Rect> reach;
    int clientWidth = 320, clientHeight = 480;
    bool shownAsText = false;  // the page was beyond the limits and shows as its text
    std::string markup;        // what the document is built from, again when sheets arrive
    bool prepared = true;      // `markup` is prepared (else the page as it came)
    std::unique_ptr<WebStyleSheets> sheets;
    // Off the main thread: the style sheets arrived when the layout started, and those it met
    // that are still to be fetched.
    std::unique_ptr<WebStyleSheets::Known> knownSheets;

    std::string resolve(const char* src, const char* base) const {
        // A base passed by the caller wins over the page's own. With the page at /a/p.html, base
        // img/ and src x.png, the base becomes /a/img/ and the result /a/img/x.png. A null src
        // gives the base itself.
        std::string from = base && *base ? std::string(base) : baseUrl;
        return Url::resolve(Url::resolve(url, from), src ? src : "");
    }

    const Picture* pictureFor(const char* src, const char* base) const {
        // The key must be built exactly as in load_image(), or a loaded picture would not be
        // found.
        auto it = pictures.find(pictureAddress(resolve(nullptr, base), src ? src : ""));
        return it == pictures.end() ? nullptr : &it->second;
    }

    // Fonts: the kit's font of that size and weight, measured by the kit's metric.
    litehtml::uint_ptr create_font(const char*, int size, int weight, litehtml::font_style italic,
                                   unsigned int decoration, litehtml::font_metrics* fm) override {
        FontInfo info;
        // Two weights are told apart: 600 and up is bold, anything lighter is regular.
        info.style.font = weight >= 600 ? Font::boldSystemFont(size) : Font::systemFont(size);
        info.style.italic = italic == litehtml::fontStyleItalic;
        info.style.underline = decoration & litehtml::font_decoration_underline;
        info.style.lineThrough = decoration & litehtml::font_decoration_linethrough;
        double lineHeight = info.style.font.lineHeight();
        // At size 16 the ascent is 15.2, rounded to 15. The descent below is taken as the rest of
        // the rounded line height, so the two add up to it without a rounding gap.
        int ascent = static_cast<int>(std::lround(size * 0.95));
        info.style.ascent = ascent;
        if (fm) {
            fm->height = static_cast<int>(std::lround(lineHeight));
            fm->ascent = ascent;
            fm->descent = fm->height - ascent;
            fm->x_height = static_cast<int>(std::lround(size * 0.5));
            // Blanks are normally not drawn; with a line under or through the text they must be,
            // or the line would break between words.
            fm->draw_spaces = info.style.underline || info.style.lineThrough;
        }
        // The handle is the size after the push, one more than the index, so 0 is never a valid
        // font.
        fonts.push_back(info);
        return fonts.size();
    }
    // Handles are positions in the vector, so removing one entry would shift the others. The fonts
    // go with the Page.
    void delete_font(litehtml::uint_ptr) override {}
    const FontInfo* fontOf(litehtml::uint_ptr handle) const {
        return handle >= 1 && handle <= fonts.size() ? &fonts[handle - 1] : nullptr;
    }
    int text_width(const char* text, litehtml::uint_ptr handle) override {
        const FontInfo* f = fontOf(handle);
        // Rounded up so that the box is not narrower than the text. The tiny amount taken off
        // first absorbs floating-point noise: 42.0000000001 stays 42 and does not become 43.
        return f ? static_cast<int>(std::ceil(f->style.font.widthOf(text) - 1e-9)) : 0;
    }
    // There are 72 points and 96 CSS pixels to the inch, so 12 points make 16 pixels.
    int pt_to_px(int pt) const override { return static_cast<int>(std::lround(pt * 96.0 / 72)); }
    int get_default_font_size() const override { return kDefaultFontSize; }
    const char* get_default_font_name() const override { return "System"; }

    // Words for line breaking: runs between blanks, and each CJK character alone.
    void split_text(const char* text, const std::function<void(const char*)>& onWord,
                    const std::function<void(const char*)>& onSpace) override {
        // Working on code points keeps a multi-byte character whole. For "ab 中文。" the calls are
        // word "ab", a blank, word "中" and word "文。", so a line may break between the two
        // characters but not before the full stop.
        std::u32string all = decodeUtf8(text);
        std::u32string word;
        bool cjkWord = false;  // the word so far is one CJK character (and what closes it)
        auto flush = [&] {
            if (!word.empty())
                onWord(encodeUtf8(word).c_str());
            word.clear();
            cjkWord = false;
        };
        for (char32_t c : all) {
            if (isBlank(c)) {
                flush();
                onSpace(encodeUtf8(std::u32string(1, c)).c_str());
            } else if (breaksAlone(c) && !closesText(c)) {
                flush();
                word.push_back(c);
                cjkWord = true;
            } else if (cjkWord && !closesText(c)) {
                // A Latin letter right after a CJK character starts a word of its own; flush() has
                // reset cjkWord, so the letters that follow gather in it.
                flush();
                word.push_back(c);
            } else {
                // Closing punctuation stays with what it closes: no line starts with it.
                word.push_back(c);
            }
        }
        flush();
    }

    void draw_text(litehtml::uint_ptr hdc, const char* text, litehtml::uint_ptr handle,
                   litehtml::web_color color, const litehtml::position& pos) override {
        const FontInfo* f = fontOf(handle);
        if (!f || !text)
            return;
        contextOf(hdc).painter->drawText(text, f->style, colorOf(color), rectOf(pos));
    }

    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override {
        WebPainter& p = *contextOf(hdc).painter;
        Rect r = rectOf(marker.pos);
        Color c = colorOf(marker.color);
        switch (marker.marker_type) {
            case litehtml::list_style_type_disc:
                p.fillEllipse(r, c);
                break;
            case litehtml::list_style_type_circle:
                p.fillEllipse(r, c);
                // The ring is made of two fills: a full ellipse, then a white one inset by 1 on
                // top of it.
                p.fillEllipse(r.insetBy(1, 1), Color::white());
                break;
            case litehtml::list_style_type_square:
                p.fillRect(r, c);
                break;
            case litehtml::list_style_type_decimal:
            case litehtml::list_style_type_decimal_leading_zero:
                if (const FontInfo* f = fontOf(marker.font)) {
                    std::string number = std::to_string(marker.index) + ".";
                    double w = f->style.font.widthOf(number);
                    double h = f->style.font.lineHeight();
                    // The number ends at the right edge of the marker's box and is centred on its
                    // height. With that edge at 40 and a number 14 wide, it starts at 26; the 2
                    // extra units leave slack for the text.
                    Rect box{r.maxX() - w, r.midY() - h / 2, w + 2, h};
                    p.drawText(number, f->style, c, box);
                }
                break;
            default:
                break;
        }
    }

    // Pictures. litehtml asks for a redraw alone when the element's box does not depend on the
    // picture's size (a picture in a box of a set width and height, a background).
    void load_image(const char* src, const char* base, bool redrawOnReady) override {
        std::string address = pictureAddress(resolve(nullptr, base), src ? src : "");
        if (address.empty())
            return;
        if (auto known = pictures.find(address); known != pictures.end()) {
            known->second.shapesLayout |= !redrawOnReady;
            return;
        }
        Picture& picture = pictures[address];
        picture.id = static_cast<int>(pictures.size());
        picture.shapesLayout = !redrawOnReady;
        if (pictures.size() > kMaxImages || !fetches) {
            picture.state = Picture::State::Failed;
            return;
        }
        if (owner)
            fetch(address, picture);
    }
    // Starts fetching a picture the layout asked for. Main thread.
    void fetch(const std::string& address, Picture& picture) {
        std::weak_ptr<View> weak = owner->weak_from_this();
        // A large picture is decoded only once the layout says at what size it is held.
        picture.token = ImageLoader::shared().load(
            address,
            [weak, address](std::shared_ptr<Image> image) {
                auto self = std::static_pointer_cast<WebPageView>(weak.lock());
                if (!self || !self->page_)
                    return;
                auto it = self->page_->pictures.find(address);
                if (it == self->page_->pictures.end())
                    return;
                int limit = Settings::shared().imageMaxPixels();
                bool usable = image && !image->isPlaceholder() && image->pixelWidth() <= limit &&
                              image->pixelHeight() <= limit;
                Picture& picture = it->second;
                picture.state = usable ? Picture::State::Arrived : Picture::State::Failed;
                if (usable) {
                    picture.size = image->size();
                    picture.image = std::move(image);
                }
                self->page_->arrivedPictures.push_back(picture.id);
                self->page_->arrivalsNeedLayout |= picture.shapesLayout;
                self->imageArrived();
            },
            ImageLoader::Decoding::WhenAsked);
    }
    void get_image_size(const char* src, const char* base, litehtml::size& sz) override {
        const Picture* picture = pictureFor(src, base);
        sz.width = sz.height = 0;
        if (!picture)
            return;
        if (picture->state == Picture::State::Arrived ||
            picture->state == Picture::State::Preparing ||
            picture->state == Picture::State::Ready) {
            Size s = picture->size;
            sz.width = static_cast<int>(std::lround(s.width));
            sz.height = static_cast<int>(std::lround(s.height));
        } else if (picture->state == Picture::State::Failed) {
            sz.width = sz.height = 20;  // room for the placeholder
        }
    }

    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override {
        WebPainter& p = *contextOf(hdc).painter;
        Rect clip = rectOf(bg.clip_box);
        if (bg.color.alpha > 0)
            p.fillRect(clip, colorOf(bg.color), bg.border_radius.top_left_x);
        if (bg.image.empty())
            return;
        const Picture* picture = pictureFor(bg.image.c_str(), bg.baseurl.c_str());
        if (!picture)
            return;
        if (auto* noted = contextOf(hdc).pictures)
            noted->push_back(picture->id);
        Rect tile{static_cast<double>(bg.position_x), static_cast<double>(bg.position_y),
                  static_cast<double>(bg.image_size.width),
                  static_cast<double>(bg.image_size.height)};
        if (picture->state == Picture::State::Failed || picture->overBudget) {
            if (isPictureElement(bg))
                p.drawPlaceholder(clip);
            return;
        }
        if (picture->state != Picture::State::Ready || !picture->image || tile.width() <= 0 ||
            tile.height() <= 0)
            return;
        bool repeatX = bg.repeat == litehtml::background_repeat_repeat ||
                       bg.repeat == litehtml::background_repeat_repeat_x;
        bool repeatY = bg.repeat == litehtml::background_repeat_repeat ||
                       bg.repeat == litehtml::background_repeat_repeat_y;
        double x0 = tile.x(), y0 = tile.y();
        if (repeatX)
            x0 -= std::ceil((x0 - clip.x()) / tile.width()) * tile.width();
        if (repeatY)
            y0 -= std::ceil((y0 - clip.y()) / tile.height()) * tile.height();
        int drawn = 0;
        for (double y = y0; y < clip.maxY() && drawn < 4096; y += tile.height()) {
            for (double x = x0; x < clip.maxX() && drawn < 4096; x += tile.width()) {
                p.drawImage(picture->image, {x, y, tile.width(), tile.height()}, clip);
                ++drawn;
                if (!repeatX)
                    break;
            }
            if (!repeatY)
                break;
        }
    }
    // After a layout, each picture that has arrived since is held within the page's budget of
    // decoded pixels: at its own size, or, when the layout draws it smaller, at no more than
    // twice the pixels it is drawn at on the screen (scaled as it is decoded, off the main
    // thread). One that no longer fits keeps only its size and is drawn as a placeholder and
    // is never decoded. A picture is drawn once its pixels are made.
    void holdArrivedPictures(double pageScale) {
        std::map<std::string, Size> drawn;  // by address: the largest box of its <img> elements
        bool measured = false;
        const size_t budget =
            static_cast<size_t>(std::min(Settings::shared().number("webPagePicturePixels"), 1e15));
        for (auto& [address, picture] : pictures) {
            if (picture.state != Picture::State::Arrived)
                continue;
            if (!measured) {
                drawn = drawnSizes();
                measured = true;
            }
            auto at = drawn.find(address);
            double pixelsPerPoint = 2 * pageScale * Screen::scale();
            Size held = heldSize(*picture.image, at == drawn.end()
                                                     ? Size{}
                                                     : Size{at->second.width * pixelsPerPoint,
                                                            at->second.height * pixelsPerPoint});
            size_t pixels = static_cast<size_t>(held.width) * static_cast<size_t>(held.height);
            picture.overBudget = decodedPixels + pixels > budget;
            if (picture.overBudget) {
                picture.state = Picture::State::Ready;
                picture.image.reset();
                continue;
            }
            decodedPixels += pixels;
            std::shared_ptr<Image> image = std::move(picture.image);
            if (held.width < image->pixelWidth() || held.height < image->pixelHeight())
                image = image->imageByScalingToSize(held);  // the full-size pixels go with it
            picture.state = Picture::State::Preparing;
            std::weak_ptr<View> weak = owner->weak_from_this();
            image->whenDecoded([weak, serial = serial, address = address, image] {
                auto self = std::static_pointer_cast<WebPageView>(weak.lock());
                if (!self || !self->page_ || self->page_->serial != serial)
                    return;
                auto it = self->page_->pictures.find(address);
                if (it == self->page_->pictures.end() ||
                    it->second.state != Picture::State::Preparing)
                    return;
                it->second.state = Picture::State::Ready;
                it->second.image = image;
                if (self->kept_)
                    self->kept_->picturesChanged({it->second.id});
                self->setNeedsDisplay();
            });
        }
    }

    // The pixels a picture is held at: its own, or `most` (pixels on the screen, empty when
    // not known) where that is smaller, in the picture's proportions.
    static Size heldSize(const Image& image, Size most) {
        const double width = image.pixelWidth(), height = image.pixelHeight();
        if (most.width <= 0 || most.height <= 0 || width <= 0 || height <= 0)
            return {width, height};
        const double f = std::max(most.width / width, most.height / height);
        if (!(f < 1))
            return {width, height};
        // Rounded up, less what the division leaves over: 1200 by 600 at a third is 400 by 200.
        return {std::max(1.0, std::ceil(width * f - 1e-6)),
                std::max(1.0, std::ceil(height * f - 1e-6))};
    }

    // The largest box in CSS pixels that the last layout gives each picture's <img> elements,
    // by picture address.
    std::map<std::string, Size> drawnSizes() const {
        std::map<std::string, Size> sizes;
        if (!document || !document->root())
            return sizes;
        for (const auto& img : document->root()->select_all("img")) {
            const char* src = img->get_attr("src");
            std::string address = pictureAddress(resolve(nullptr, nullptr), src ? src : "");
            if (address.empty())
                continue;
            litehtml::position at = img->get_placement();
            Size& size = sizes[address];
            size.width = std::max(size.width, static_cast<double>(at.width));
            size.height = std::max(size.height, static_cast<double>(at.height));
        }
        return sizes;
    }

    // An <img> paints itself as a background whose box is the picture's own.
    static bool isPictureElement(const litehtml::background_paint& bg) {
        return bg.clip_box.x == bg.position_x && bg.clip_box.y == bg.position_y &&
               bg.clip_box.width == bg.image_size.width &&
               bg.clip_box.height == bg.image_size.height;
    }

    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& b,
                      const litehtml::position& pos, bool) override {
        WebPainter& p = *contextOf(hdc).painter;
        Rect r = rectOf(pos);
        // Any style but none and hidden is painted as a solid bar. The left and right bars come
        // last and run the full height, so their colours take the corners.
        auto visible = [](const litehtml::border& side) {
            return side.width > 0 && side.style != litehtml::border_style_none &&
                   side.style != litehtml::border_style_hidden;
        };
        if (visible(b.top))
            p.fillRect({r.x(), r.y(), r.width(), double(b.top.width)}, colorOf(b.top.color));
        if (visible(b.bottom))
            p.fillRect({r.x(), r.maxY() - b.bottom.width, r.width(), double(b.bottom.width)},
                       colorOf(b.bottom.color));
        if (visible(b.left))
            p.fillRect({r.x(), r.y(), double(b.left.width), r.height()}, colorOf(b.left.color));
        if (visible(b.right))
            p.fillRect({r.maxX() - b.right.width, r.y(), double(b.right.width), r.height()},
                       colorOf(b.right.color));
    }

    void set_caption(const char*) override {}
    void set_base_url(const char* base) override { baseUrl = base ? base : ""; }
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const char*, const litehtml::element::ptr&) override {}
    void set_cursor(const char*) override {}
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
        for (char& c : text) {
            if (tt == litehtml::text_transform_uppercase)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            else if (tt == litehtml::text_transform_lowercase)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    // Linked and imported style sheets come from the page's sheets once they have arrived.
    void import_css(litehtml::tstring& text, const litehtml::tstring& url,
                    litehtml::tstring& baseurl) override {
        std::string address;
        if (knownSheets)
            text = knownSheets->textFor(url, baseurl, address);
        else if (sheets)
            text = sheets->textFor(url, baseurl, address);
        else
            return;
        baseurl = address;
    }
    // litehtml gives no drawing context here: clips apply to the drawing under way.
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& radius, bool,
                  bool) override {
        if (drawing) {
            drawing->painter->pushClip(rectOf(pos), radius.top_left_x);
            ++drawing->clips;
        }
    }
    void del_clip() override {
        if (drawing && drawing->clips > 0) {
            drawing->painter->popClip();
            --drawing->clips;
        }
    }
    void get_client_rect(litehtml::position& client) const override {
        client = litehtml::position(0, 0, clientWidth, clientHeight);
    }
    std::shared_ptr<litehtml::element> create_element(
        const char*, const litehtml::string_map&,
        const std::shared_ptr<litehtml::document>&) override {
        return nullptr;
    }
    void get_media_features(litehtml::media_features& media) const override {
        media.type = litehtml::media_type_screen;
        media.width = media.device_width = clientWidth;
        media.height = media.device_height = clientHeight;
        media.color = 8;
        media.monochrome = 0;
        media.color_index = 256;
        media.resolution = 96;
    }
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
        language = "zh";
        culture = "CN";
    }

    DrawContext* drawing = nullptr;  // the drawing under way, for set_clip and del_clip

    WebPageMarkup::Limits limits;  // the page was prepared with

    // Makes the page as it came fit for layout (kit::WebPageMarkup), within `limits`.
    void prepare() {
        if (prepared)
            return;
        WebPageMarkup made = WebPageMarkup::prepare(markup, limits);
        shownAsText = made.shownAsText();
        markup = made.markup();
        prepared = true;
    }

    // Makes the document from the markup, styled. A page whose style multiplies the layout's
    // work beyond kMaxLayoutWork (tables, inline blocks or floats nested in each other, each
    // level laying out what it holds again) is shown as its text instead.
    void build() {
        document = litehtml::document::createFromUTF8(markup.c_str(), this, &sharedContext());
        if (shownAsText || !document || !document->root() ||
            layoutWork(document->root(), kMaxLayoutWork) <= kMaxLayoutWork)
            return;
        document.reset();
        forgetPictures();  // the text shows none
        markup = WebPageMarkup::asText(markup, WebPageMarkup::Fallback::LayoutTooCostly, limits)
                     .markup();
        shownAsText = true;
        document = litehtml::document::createFromUTF8(markup.c_str(), this, &sharedContext());
    }

    // Lays the document out for a view `viewWidth` points wide (see layoutPage()); returns the
    // page's width in CSS pixels. Any thread, for a page made on it.
    int layOut(double viewWidth, double viewHeight, bool scalesToFit) {
        // The viewport the page asks for: "width=device-width" or a width in pixels.
        int width = static_cast<int>(std::lround(viewWidth));
        for (const auto& meta : document->root()->select_all("meta")) {
            const char* name = meta->get_attr("name");
            const char* content = meta->get_attr("content");
            if (!name || !content || litehtml::t_strcasecmp(name, "viewport") != 0)
                continue;
            std::string c = content;
            size_t at = c.find("width=");
            if (at == std::string::npos || (at > 0 && c[at - 1] == '-'))
                continue;
            int asked = std::atoi(c.c_str() + at + 6);
            if (asked >= 100 && asked <= 4000 && scalesToFit)
                width = asked;
        }
        clientWidth = width;
        clientHeight = static_cast<int>(std::lround(viewHeight));
        document->media_changed();
        document->render(width);
        int needed = std::max(width, document->width());
        if (needed > width) {
            // Content wider than the viewport (a wide table or picture) widens the page.
            clientWidth = needed;
            document->render(needed);
            needed = std::max(needed, document->width());
        }
        reach.clear();
        return needed;
    }

    // Works out `reach` for `el` and what it holds, drawn at (x, y); returns the element's.
    Rect measureReach(const litehtml::element::ptr& el, int x, int y) {
        Rect r = marginBoxOf(*el, x, y);
        if (el->get_element_position() == litehtml::element_position_fixed) {
            // Drawn where the window is, whatever holds it: never left out.
            constexpr double far = 1e9;
            r = {-far, -far, 2 * far, 2 * far};
        }
        size_t count = el->get_children_count();
        if (count == 0)
            return r;
        if (!isTable(*el)) {
            const litehtml::position& pos = el->get_position();
            for (size_t i = 0; i < count; ++i) {
                litehtml::element::ptr child = el->get_child(static_cast<int>(i));
                if (child->is_visible())
                    r = united(r, measureReach(child, x + pos.x, y + pos.y));
            }
        }
        reach[el.get()] = r;
        return r;
    }

    // Marks what `el` holds that cannot reach `area` as skipped, so that litehtml's drawing
    // passes over it instead of visiting every element of the page; `hidden` gets what was
    // marked, to be unmarked after the drawing.
    void hideOutside(const litehtml::element::ptr& el, int x, int y, const Rect& area,
                     std::vector<litehtml::element*>& hidden) {
        const litehtml::position& pos = el->get_position();
        size_t count = el->get_children_count();
        for (size_t i = 0; i < count; ++i) {
            litehtml::element::ptr child = el->get_child(static_cast<int>(i));
            if (!child->is_visible())
                continue;
            bool holds = child->get_children_count() > 0;
            Rect r = marginBoxOf(*child, x + pos.x, y + pos.y);
            if (holds) {
                auto known = reach.find(child.get());
                if (known == reach.end())
                    continue;  // not measured (laid out since): drawn as litehtml would
                r = known->second;
            }
            if (!r.intersects(area)) {
                child->skip(true);
                hidden.push_back(child.get());
            } else if (holds && !isTable(*child)) {
                hideOutside(child, x + pos.x, y + pos.y, area, hidden);
            }
        }
    }

    size_t decodedPixels = 0;  // what the pictures kept take, within the page's budget
};

WebPageView::WebPageView() {
    // Where the page paints no background, what lies behind the view shows through.
    setBackgroundColor(Color::clear());
}

WebPageView::~WebPageView() {
    supersedeLayout();  // a layout still queued is not made at all
    discard(std::move(page_));
}

void WebPageView::discard(std::shared_ptr<Page> page) {
    if (!page || !page->aside)
        return;  // a small page goes at once
    // What it waits for is cancelled here; its document, costly to take apart as it was to
    // make, goes on the layout queue.
    page->forgetPictures();
    page->sheets.reset();
    layoutQueue().async([page = std::move(page)]() mutable { page.reset(); });
}

size_t WebPageView::layoutsUnderWay() {
    return layoutsAside.load();
}

// Turns a reference into the absolute http address to load, which also serves as the key in
// Page::pictures. An empty result means the picture is not to be loaded, as with an empty
// reference or another scheme.
std::string WebPageView::pictureAddress(const std::string& pageUrl, const std::string& reference) {
    if (reference.empty())
        return "";
    std::string address = Url::resolve(pageUrl, reference);
    auto parsed = Url::parse(address);
    return parsed && parsed->isHttp() ? address : "";
}

void WebPageView::drawingChanged() {
    if (kept_)
        kept_->pageChanged();
    setNeedsDisplay();
}

void WebPageView::supersedeLayout() {
    ++*generation_;
    layingOut_ = false;
}

void WebPageView::setPage(const std::string& html, const std::string& url) {
    supersedeLayout();
    discard(std::move(page_));
    drawingChanged();
    if (html.empty()) {
        setNeedsDisplay();
        return;
    }
    static uint64_t pagesShown = 0;
    auto page = std::make_shared<Page>(this);
    page->url = url;
    page->serial = ++pagesShown;
    page->fetches = fetchesResources_;
    page_ = std::move(page);
    WebPageMarkup::Limits limits;
    limits.maxDepth = kMaxDepth;
    limits.maxElements =
        static_cast<size_t>(std::min(Settings::shared().number("webPageMaxElements"), 1e9));
    page_->limits = limits;
    page_->markup = html;
    page_->prepared = false;
    // A page costly to lay out is costly to prepare too: both are done off the main thread.
    page_->aside = laysOutAside_ && layoutCost(html) > kMaxLayoutCostOnMainThread;
    if (!page_->aside)
        page_->prepare();
    std::weak_ptr<View> weak = weak_from_this();
    if (fetchesResources_)
        page_->sheets = std::make_unique<WebStyleSheets>(url, [weak] {
            if (auto self = std::static_pointer_cast<WebPageView>(weak.lock()))
                self->styleSheetsArrived();
        });
    if (!page_->aside)
        page_->build();  // else made with its layout, on the layout queue
    setNeedsDisplay();
}

void WebPageView::clear() {
    supersedeLayout();
    discard(std::move(page_));
    setFrame({0, 0, 0, 0});
    drawingChanged();
}

bool WebPageView::hasPage() const {
    return page_ && (page_->document || page_->aside);
}

bool WebPageView::shown() const {
    return page_ && page_->document;
}

bool WebPageView::shownAsText() const {
    return page_ && page_->shownAsText;
}

void WebPageView::layoutPage(double viewWidth, double viewHeight, bool scalesToFit) {
    viewWidth_ = viewWidth;
    viewHeight_ = viewHeight;
    scalesToFit_ = scalesToFit;
    supersedeLayout();
    if (!hasPage() || viewWidth <= 0) {
        scale_ = 1;
        setFrame({0, 0, 0, 0});
        drawingChanged();
        return;
    }
    page_->arrivedPictures.clear();
    page_->arrivalsNeedLayout = false;
    if (page_->aside) {
        layOutAside();
        return;
    }
    ++layouts_;
    showLayout(page_->layOut(viewWidth, viewHeight, scalesToFit), true);
}

void WebPageView::showLayout(int pageWidth, bool holdPictures) {
    layoutWidth_ = pageWidth;
    scale_ = scalesToFit_ ? viewWidth_ / pageWidth : 1;
    if (holdPictures)
        page_->holdArrivedPictures(scale_);
    setFrame({0, 0, pageWidth * scale_, page_->document->height() * scale_});
    drawingChanged();
}

// The page is made again from its markup and laid out on the layout queue, on its own: a copy
// of what it has of its pictures (their sizes) and style sheets goes with it. The view meanwhile
// draws the layout it has (none for a new page). The layout made is taken in at a later turn of
// the main run loop, unless a newer layout, another page or the view's end came in between.
void WebPageView::layOutAside() {
    auto next = std::make_shared<Page>(nullptr);
    next->serial = page_->serial;
    next->fetches = page_->fetches;
    next->aside = true;
    next->url = page_->url;
    next->markup = page_->markup;
    next->prepared = page_->prepared;
    next->shownAsText = page_->shownAsText;
    next->limits = page_->limits;
    for (const auto& [address, picture] : page_->pictures) {
        Page::Picture& copy = next->pictures[address];
        copy.state = picture.state;
        copy.size = picture.size;
        copy.id = picture.id;
        copy.shapesLayout = picture.shapesLayout;
    }
    if (page_->sheets)
        next->knownSheets = std::make_unique<WebStyleSheets::Known>(page_->sheets->known());
    if (!page_->document)
        setFrame({0, 0, 0, 0});  // nothing to show until the first layout is in
    layingOut_ = true;
    const uint64_t generation = *generation_;
    std::weak_ptr<View> weak = weak_from_this();
    auto underWay = std::make_shared<LayoutUnderWay>();
    layoutQueue().async([next, generation, latest = generation_, weak, underWay, width = viewWidth_,
                         height = viewHeight_, fits = scalesToFit_]() mutable {
        int laidOut = 0;
        if (latest->load() == generation) {
            next->prepare();
            next->build();
            if (next->document && next->document->root())
                laidOut = next->layOut(width, height, fits);
        }
        // Taken in, or dropped, on the main thread, which alone fetches and cancels.
        RunLoop::main().post([next = std::move(next), generation, weak = std::move(weak),
                              underWay = std::move(underWay), laidOut]() mutable {
            if (auto self = std::static_pointer_cast<WebPageView>(weak.lock()))
                self->takeLayout(std::move(next), generation, laidOut);
            else
                discard(std::move(next));
        });
    });
}

void WebPageView::takeLayout(std::shared_ptr<Page> next, uint64_t generation, int pageWidth) {
    if (generation != *generation_ || !page_ || page_->serial != next->serial) {
        discard(std::move(next));  // superseded: never shown
        return;
    }
    layingOut_ = false;
    if (!next->document || !next->document->root() || pageWidth <= 0)
        return;
    // What the page holds on the main thread goes over to the layout: its style sheets (those
    // the layout met are fetched now), its pictures as they are now, their pixels and arrivals.
    std::shared_ptr<Page> previous = std::move(page_);
    next->owner = this;
    next->sheets = std::move(previous->sheets);
    if (next->sheets && next->knownSheets)
        next->sheets->fetchAsked(*next->knownSheets);
    next->knownSheets.reset();
    bool textNow = next->shownAsText && !previous->shownAsText;  // its pictures are dropped
    if (!textNow)
        next->decodedPixels = previous->decodedPixels;
    next->arrivedPictures = std::move(previous->arrivedPictures);
    next->arrivalsNeedLayout = previous->arrivalsNeedLayout;
    std::vector<std::string> toFetch;
    for (auto& [address, picture] : next->pictures) {
        auto had = previous->pictures.find(address);
        if (had != previous->pictures.end()) {
            bool shapesLayout = picture.shapesLayout || had->second.shapesLayout;
            picture = std::move(had->second);
            picture.shapesLayout = shapesLayout;
            previous->pictures.erase(had);
        } else if (picture.state == Page::Picture::State::Waiting) {
            toFetch.push_back(address);
        }
    }
    page_ = std::move(next);
    discard(std::move(previous));  // cancels what it waited for and the layout no longer shows
    for (const std::string& address : toFetch)
        page_->fetch(address, page_->pictures[address]);
    ++layouts_;
    // When pictures that change the layout arrived meanwhile, it is made again for them (a
    // turn away): the pictures are held after that one.
    showLayout(pageWidth, !page_->arrivalsNeedLayout);
    if (layoutObserver_) {
        auto observer = layoutObserver_;
        observer();
    }
}

Size WebPageView::pageSize() const {
    if (!shown())
        return {};
    return {layoutWidth_, static_cast<double>(page_->document->height())};
}

void WebPageView::styleSheetsArrived() {
    if (!hasPage())
        return;
    if (page_->aside) {
        // Made again with them, with its next layout.
        page_->arrivalsNeedLayout = true;
        imageArrived();
        return;
    }
    page_->document.reset();
    page_->reach.clear();  // of the elements that went with the document
    page_->build();
    page_->arrivalsNeedLayout = true;
    drawingChanged();
    imageArrived();
}

void WebPageView::imageArrived() {
    if (!hasPage() || relayoutQueued_)
        return;
    // Pictures arrive one task each: the layout waits until those that came together are in.
    relayoutQueued_ = true;
    std::weak_ptr<View> weak = weak_from_this();
    RunLoop::main().post([weak] {
        if (auto self = std::static_pointer_cast<WebPageView>(weak.lock()))
            self->relayoutAfterArrivals();
    });
}

void WebPageView::relayoutAfterArrivals() {
    relayoutQueued_ = false;
    if (!hasPage())
        return;
    if (!page_->arrivalsNeedLayout) {
        if (layingOut_ || !shown())
            return;  // the layout under way holds them when it is taken in
        // Pictures in boxes of their own size: the layout holds, their places are drawn again
        // (those decoding, again once they are decoded).
        page_->holdArrivedPictures(scale_);
        if (kept_)
            kept_->picturesChanged(page_->arrivedPictures);
        page_->arrivedPictures.clear();
        setNeedsDisplay();
        return;
    }
    layoutPage(viewWidth_, viewHeight_, scalesToFit_);
    if (!page_ || page_->aside)
        return;  // the observer hears once the layout is taken in
    if (layoutObserver_)
        layoutObserver_();
}

size_t WebPageView::pendingImages() const {
    if (!page_)
        return 0;
    return std::count_if(page_->pictures.begin(), page_->pictures.end(), [](const auto& entry) {
        auto state = entry.second.state;
        return state == Page::Picture::State::Waiting || state == Page::Picture::State::Arrived ||
               state == Page::Picture::State::Preparing;
    });
}

size_t WebPageView::requestedStyleSheets() const {
    return page_ && page_->sheets ? page_->sheets->requested() : 0;
}

size_t WebPageView::pendingStyleSheets() const {
    return page_ && page_->sheets ? page_->sheets->pending() : 0;
}

size_t WebPageView::picturePixels() const {
    return page_ ? page_->decodedPixels : 0;
}

size_t WebPageView::picturesOverBudget() const {
    if (!page_)
        return 0;
    return std::count_if(page_->pictures.begin(), page_->pictures.end(),
                         [](const auto& entry) { return entry.second.overBudget; });
}

std::string WebPageView::linkAt(Point p) const {
    if (!shown() || scale_ <= 0)
        return "";
    int x = static_cast<int>(std::floor(p.x / scale_));
    int y = static_cast<int>(std::floor(p.y / scale_));
    auto el = page_->document->root()->get_element_by_point(x, y, x, y);
    for (; el; el = el->parent()) {
        const char* tag = el->get_tagName();
        if (tag && litehtml::t_strcasecmp(tag, "a") == 0) {
            const char* href = el->get_attr("href");
            if (!href)
                return "";
            std::string base = Url::resolve(page_->url, page_->baseUrl);
            return Url::resolve(base.empty() ? page_->url : base, href);
        }
    }
    return "";
}

Rect WebPageView::rectOfElement(const std::string& selector) const {
    if (!shown())
        return {};
    auto el = page_->document->root()->select_one(selector);
    if (!el)
        return {};
    // An inline element lies where its words do.
    std::function<Rect(const litehtml::element::ptr&, int)> placed =
        [&](const litehtml::element::ptr& e, int depth) -> Rect {
        Rect r = rectOf(e->get_placement());
        if ((!r.isEmpty() && e->get_children_count() == 0) || depth > 8)
            return r;
        Rect all;
        for (size_t i = 0; i < e->get_children_count(); ++i) {
            Rect child = placed(e->get_child(static_cast<int>(i)), depth + 1);
            if (child.isEmpty())
                continue;
            if (all.isEmpty()) {
                all = child;
            } else {
                double x0 = std::min(all.minX(), child.minX());
                double y0 = std::min(all.minY(), child.minY());
                double x1 = std::max(all.maxX(), child.maxX());
                double y1 = std::max(all.maxY(), child.maxY());
                all = {x0, y0, x1 - x0, y1 - y0};
            }
        }
        return all.isEmpty() ? r : all;
    };
    Rect r = placed(el, 0);
    return {r.x() * scale_, r.y() * scale_, r.width() * scale_, r.height() * scale_};
}

void WebPageView::paint(WebPainter& painter, const Rect& visible, std::vector<int>* pictures) {
    if (!shown() || scale_ <= 0)
        return;
    DrawContext context;
    context.painter = &painter;
    context.pictures = pictures;
    page_->drawing = &context;
    litehtml::position clip(static_cast<int>(std::floor(visible.x() / scale_)),
                            static_cast<int>(std::floor(visible.y() / scale_)),
                            static_cast<int>(std::ceil(visible.width() / scale_)) + 2,
                            static_cast<int>(std::ceil(visible.height() / scale_)) + 2);
    auto root = page_->document->root();
    if (page_->reach.empty())
        page_->measureReach(root, 0, 0);
    std::vector<litehtml::element*> hidden;
    page_->hideOutside(root, 0, 0, rectOf(clip), hidden);
    page_->document->draw(reinterpret_cast<litehtml::uint_ptr>(&context), 0, 0, &clip);
    for (litehtml::element* el : hidden)
        el->skip(false);
    while (context.clips-- > 0)
        painter.popClip();
    page_->drawing = nullptr;
}

// The result tells whether a link was hit, and it is true even when no handler is set.
bool WebPageView::tapped(Point p) {
    std::string link = linkAt(p);
    if (link.empty())
        return false;
    if (linkHandler_) {
        auto handler = linkHandler_;  // the handler may load another page into this view
        handler(link);
    }
    return true;
}

std::string WebPageView::describeSelf() const {
    std::string d = View::describeSelf();
    if (shown())
        d += " page=" + std::to_string(static_cast<int>(layoutWidth_)) + "x" +
             std::to_string(page_->document->height());
    return d;
}

}  // namespace kit
