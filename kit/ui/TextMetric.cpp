#include "kit/ui/TextMetric.h"

#include <hb-ot.h>
#include <hb.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "kit/base/RunLoop.h"
#include "kit/base/Utf8.h"
#include "kit/ui/Screen.h"

namespace kit {

namespace {

// The size Pango sets a kit font at, in Pango units (it keeps whole units).
int pangoUnits(const Font& font) {
    return static_cast<int>(std::max(1.0, font.size) * PANGO_SCALE);
}

// The face file shaped by HarfBuzz, one font object per size. Null face when the file is not
// there or holds no glyphs.
struct Shaper {
    hb_face_t* face = nullptr;
    hb_buffer_t* buffer = nullptr;
    std::map<int, hb_font_t*> fonts;  // by Pango units

    Shaper() {
        hb_blob_t* blob = hb_blob_create_from_file_or_fail(TextMetric::kFaceFile);
        if (!blob)
            return;
        face = hb_face_create(blob, TextMetric::kFaceIndex);
        hb_blob_destroy(blob);  // the face keeps its own reference
        if (hb_face_get_glyph_count(face) == 0) {
            hb_face_destroy(face);
            face = nullptr;
            return;
        }
        buffer = hb_buffer_create();
    }
    ~Shaper() {
        for (auto& [_, f] : fonts)
            hb_font_destroy(f);
        hb_buffer_destroy(buffer);
        hb_face_destroy(face);
    }
    Shaper(const Shaper&) = delete;
    Shaper& operator=(const Shaper&) = delete;

    hb_font_t* fontAt(int units) {
        auto it = fonts.find(units);
        if (it != fonts.end())
            return it->second;
        if (fonts.size() >= 256) {  // sizes come from the screens; a bound all the same
            for (auto& [_, f] : fonts)
                hb_font_destroy(f);
            fonts.clear();
        }
        hb_font_t* font = hb_font_create(face);
        hb_font_set_scale(font, units, units);
        return fonts.emplace(units, font).first->second;
    }

    // Shapes `text` (blanks in place of line breaks) at the font's size; false when a
    // character has no glyph in the face, so the caller measures through Pango.
    bool shape(const std::u32string& text, const Font& font) {
        hb_buffer_reset(buffer);
        hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()),
                            static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(fontAt(pangoUnits(font)), buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer, &count);
        for (unsigned i = 0; i < count; ++i)
            if (glyphs[i].codepoint == 0)
                return false;
        return true;
    }

    // The advances of the last shaped text, by character (in points).
    std::vector<double> advances(size_t length) const {
        std::vector<double> out(length, 0);
        unsigned count = 0;
        const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        for (unsigned i = 0; i < count; ++i)
            if (glyphs[i].cluster < length)
                out[glyphs[i].cluster] += positions[i].x_advance / double(PANGO_SCALE);
        return out;
    }
};

// Pango's own measuring, for what the face does not cover.
struct PangoMeasurer {
    PangoContext* context = nullptr;
    PangoLayout* layout = nullptr;
    std::map<std::pair<int, bool>, PangoFontDescription*> fonts;

    PangoMeasurer() {
        // The main thread measures through the font map prepared for it; another thread through
        // its own default one (Pango's default font map is the thread's), of the same faces.
        if (RunLoop::isMainThread())
            TextMetric::takePreparedFonts();
        context = pango_font_map_create_context(pango_cairo_font_map_get_default());
        TextMetric::prepareContext(context);
        // A character no face has is drawn as a box of its code, sized in device pixels:
        // measured at the screen's scale, as the pictures are drawn.
        PangoMatrix matrix = PANGO_MATRIX_INIT;
        pango_matrix_scale(&matrix, Screen::scale(), Screen::scale());
        pango_context_set_matrix(context, &matrix);
        layout = pango_layout_new(context);
        pango_layout_set_single_paragraph_mode(layout, TRUE);
    }
    ~PangoMeasurer() {
        for (auto& [_, d] : fonts)
            pango_font_description_free(d);
        g_object_unref(layout);
        g_object_unref(context);
    }
    PangoMeasurer(const PangoMeasurer&) = delete;
    PangoMeasurer& operator=(const PangoMeasurer&) = delete;

    double widthOf(const std::string& utf8, const Font& font) {
        auto key = std::make_pair(pangoUnits(font), TextMetric::isBold(font));
        auto it = fonts.find(key);
        if (it == fonts.end())
            it = fonts.emplace(key, TextMetric::newDescription(font)).first;
        pango_layout_set_font_description(layout, it->second);
        pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        return logical.width / double(PANGO_SCALE);
    }
};

// The main thread's metric lives for the whole process, as Pango's own font caches do; another
// thread (the web page layout's) has one of its own, made at its first text and gone with it,
// measuring in the same face with the same options.
struct Metric {
    Shaper shaper;
    std::unique_ptr<PangoMeasurer> pango;  // made on first need
    std::unordered_map<std::string, double> widths;

    PangoMeasurer& viaPango() {
        if (!pango)
            pango = std::make_unique<PangoMeasurer>();
        return *pango;
    }
};

Metric& metric() {
    if (RunLoop::isMainThread()) {
        static Metric* made = new Metric();
        return *made;
    }
    thread_local std::unique_ptr<Metric> own = std::make_unique<Metric>();
    return *own;
}

// A bound on the widths kept: enough for every text of a few screens.
constexpr size_t kMaxCachedWidths = 16384;

std::u32string oneLine(std::string_view utf8) {
    std::u32string text = decodeUtf8(utf8);
    std::replace(text.begin(), text.end(), U'\n', U' ');
    std::replace(text.begin(), text.end(), U'\r', U' ');
    return text;
}

// The font map prepared on a thread of its own, handed to the main thread once the sizes of a
// first frame are ready; the thread goes on with the other sizes in that font map between the
// main thread's uses of it.
struct PreparedFonts {
    std::mutex mutex;
    std::condition_variable done;
    bool started = false;
    bool ready = false;                // the first frame's sizes are prepared: the map may be taken
    bool finished = false;             // every size is prepared, or none will be
    PangoFontMap* map = nullptr;       // one reference, until the main thread takes it
    std::atomic<bool> settled{false};  // taken, or never to come: the main thread's quick check
    // Held while the font map is used: by the preparing thread for one size at a time, by the
    // main thread while it sets texts. The preparing thread leaves it to a thread that waits.
    std::recursive_mutex use;
    int waiting = 0;               // threads waiting for `use`, under `mutex`
    std::condition_variable left;  // `waiting` fell to zero, or the process ends
    bool drawing = false;          // the preparing thread is using Pango
    bool stopping = false;         // the process ends: no more sizes
};

PreparedFonts& preparedFonts() {
    static PreparedFonts* made = new PreparedFonts();  // the thread may outlive static objects
    return *made;
}

struct TextSize {
    double points;
    bool bold;
};

// The sizes of the home's texts (the tab bar's captions, the function captions, the title and
// the status bar's time) first: the home's first frame waits for these only. Then the other sizes
// most texts are set at, the sign-in's and a pushed list's first.
constexpr TextSize kFirstSizes[] = {{12, false}, {12, true}, {16, false}, {24, false}};
constexpr TextSize kLaterSizes[] = {
    {17, false}, {20, false}, {15, false}, {22, false}, {18, false}, {20, true}, {13, false},
    {14, false}, {17, true},  {13, true},  {14, true},  {15, true},  {16, true}, {18, true},
};
// A text with the glyphs most texts share.
constexpr const char* kCommonText =
    "0123456789:.-/ ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz";

// Sets the common glyphs in the kit's face at given sizes and draws them once, as the renderer
// sets texts at the screen's scale: fontconfig's set-up, the font matching and the glyphs' first
// drawing happen here instead of in a first frame.
class Preparer {
public:
    Preparer(PangoFontMap* map, double scale)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8)),
          cr_(cairo_create(surface_)),
          context_(pango_font_map_create_context(map)) {
        cairo_scale(cr_, scale, scale);
        pango_cairo_update_context(cr_, context_);
        TextMetric::prepareContext(context_);
        pango_cairo_update_context(cr_, context_);
        layout_ = pango_layout_new(context_);
        pango_layout_set_text(layout_, kCommonText, -1);
    }
    ~Preparer() {
        g_object_unref(layout_);
        g_object_unref(context_);
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    Preparer(const Preparer&) = delete;
    Preparer& operator=(const Preparer&) = delete;

    void draw(const TextSize& size) {
        PangoFontDescription* d =
            TextMetric::newDescription(Font{"System", size.points, size.bold});
        pango_layout_set_font_description(layout_, d);
        pango_cairo_show_layout(cr_, layout_);
        pango_font_description_free(d);
    }

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
    PangoContext* context_;
    PangoLayout* layout_ = nullptr;
};

// The preparer of a preparation the process's end stopped, kept as it was (a pointer still held,
// so the leak checker sees it reached).
Preparer* gStoppedPreparer = nullptr;

// Takes the font map for one more size once no other thread waits for it; false when the
// process ends.
bool takeTurn(PreparedFonts& p, std::unique_lock<std::recursive_mutex>& use) {
    {
        std::unique_lock<std::mutex> lock(p.mutex);
        p.left.wait(lock, [&] { return p.waiting == 0 || p.stopping; });
        if (p.stopping)
            return false;
    }
    use.lock();
    std::lock_guard<std::mutex> lock(p.mutex);
    if (p.stopping) {
        use.unlock();
        return false;
    }
    p.drawing = true;
    return true;
}

void leaveTurn(PreparedFonts& p, std::unique_lock<std::recursive_mutex>& use) {
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        p.drawing = false;
        p.done.notify_all();
    }
    use.unlock();
}

// On the preparing thread, which starts `drawing`.
void prepareFonts(PreparedFonts& p, double scale) {
    std::unique_lock<std::recursive_mutex> use(p.use);
    PangoFontMap* map = pango_cairo_font_map_new();
    auto preparer = std::make_unique<Preparer>(map, scale);
    for (const TextSize& size : kFirstSizes)
        preparer->draw(size);
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        p.map = g_object_ref(map);
        p.ready = true;
        p.done.notify_all();
    }
    // Each later size in a turn of its own, so that the main thread waits for one size at most.
    bool ended = false;
    for (const TextSize& size : kLaterSizes) {
        leaveTurn(p, use);
        if (!takeTurn(p, use)) {
            ended = true;
            break;
        }
        preparer->draw(size);
    }
    if (ended) {
        // The process ends: the objects go with it, untouched while the exit frees Pango's.
        gStoppedPreparer = preparer.release();
    } else {
        preparer.reset();
        g_object_unref(map);
        leaveTurn(p, use);
    }
    std::lock_guard<std::mutex> lock(p.mutex);
    p.finished = true;
    p.done.notify_all();
}

}  // namespace

void TextMetric::prepareInBackground() {
    PreparedFonts& p = preparedFonts();
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        if (p.started || p.settled)
            return;
        p.started = true;
    }
    double scale = Screen::scale() > 0 ? Screen::scale() : 2;  // read here, on the main thread
    // A process may end while the preparation still runs. HarfBuzz frees its static tables at
    // exit in handlers it registers on first use: used here first, on the main thread, they are
    // registered before the wait below, which therefore runs before them at exit and lets the
    // preparation finish while they are still there.
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, "a", 1, 0, 1);
    hb_buffer_guess_segment_properties(buffer);
    hb_font_t* font = hb_font_create(hb_face_get_empty());
    hb_ot_font_set_funcs(font);
    hb_shape(font, buffer, nullptr, 0);
    hb_font_destroy(font);
    hb_buffer_destroy(buffer);
    std::atexit([] {
        // The preparation stops at its next size; the exit waits for the one it is drawing.
        PreparedFonts& prepared = preparedFonts();
        std::unique_lock<std::mutex> lock(prepared.mutex);
        prepared.stopping = true;
        prepared.left.notify_all();
        prepared.done.wait(lock, [&] { return prepared.finished || !prepared.drawing; });
    });
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        p.drawing = true;
    }
    try {
        std::thread([&p, scale] { prepareFonts(p, scale); }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the main thread makes its fonts itself, at their first use.
        std::lock_guard<std::mutex> lock(p.mutex);
        p.started = false;
        p.settled = true;
        p.ready = true;
        p.finished = true;
        p.drawing = false;
    }
}

void TextMetric::takePreparedFonts() {
    PreparedFonts& p = preparedFonts();
    if (p.settled.load(std::memory_order_acquire))
        return;
    std::unique_lock<std::mutex> lock(p.mutex);
    if (p.started) {
        p.done.wait(lock, [&] { return p.ready; });
        // Pango's default font map is the thread's own: the prepared one becomes this thread's.
        pango_cairo_font_map_set_default(PANGO_CAIRO_FONT_MAP(p.map));
        g_object_unref(p.map);
        p.map = nullptr;
    }
    p.settled.store(true, std::memory_order_release);  // a later preparation would come too late
}

TextMetric::FontUse::FontUse() {
    // Taken first, without holding the font map: the preparing thread holds it until the first
    // frame's sizes are ready.
    takePreparedFonts();
    PreparedFonts& p = preparedFonts();
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        ++p.waiting;
    }
    p.use.lock();
    std::lock_guard<std::mutex> lock(p.mutex);
    if (--p.waiting == 0)
        p.left.notify_all();
}

TextMetric::FontUse::~FontUse() {
    preparedFonts().use.unlock();
}

bool TextMetric::isBold(const Font& font) {
    if (font.bold)
        return true;
    const std::string& n = font.name;
    return n.find("Bold") != std::string::npos || n.find("bold") != std::string::npos;
}

void TextMetric::prepareContext(PangoContext* context) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);  // copies them
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
}

PangoFontDescription* TextMetric::newDescription(const Font& font) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, kFamily);
    pango_font_description_set_weight(d, isBold(font) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(d, pangoUnits(font));
    return d;
}

double TextMetric::widthOf(std::string_view utf8, const Font& font) {
    if (utf8.empty())
        return 0;
    auto& m = metric();
    std::string key = std::to_string(pangoUnits(font)) + (isBold(font) ? "b" : "r");
    key += '\0';
    key.append(utf8);
    if (auto found = m.widths.find(key); found != m.widths.end())
        return found->second;

    std::u32string text = oneLine(utf8);
    double width = 0;
    if (m.shaper.face && m.shaper.shape(text, font)) {
        for (double a : m.shaper.advances(text.size()))
            width += a;
    } else {
        // Another thread measures through a font map of its own, shared with no one.
        std::optional<FontUse> use;
        if (RunLoop::isMainThread())
            use.emplace();
        width = m.viaPango().widthOf(encodeUtf8(text), font);
    }
    if (m.widths.size() >= kMaxCachedWidths)
        m.widths.clear();
    m.widths.emplace(std::move(key), width);
    return width;
}

std::vector<double> TextMetric::advancesOf(const std::u32string& text, const Font& font) {
    auto& m = metric();
    std::u32string line = text;
    std::replace(line.begin(), line.end(), U'\n', U' ');
    std::replace(line.begin(), line.end(), U'\r', U' ');
    if (m.shaper.face && m.shaper.shape(line, font))
        return m.shaper.advances(line.size());
    std::vector<double> out;
    out.reserve(line.size());
    for (char32_t c : line)
        out.push_back(widthOf(encodeUtf8(std::u32string(1, c)), font));
    return out;
}

}  // namespace kit

// Fontconfig, Pango and GLib keep their font caches and type tables for the life of the
// process on purpose; LeakSanitizer (sanitizer builds) is told not to report them, nor what the
// window system's libraries keep. This file is linked into everything that measures or draws
// text.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libpango-1.0.so\n"
           "leak:libpangoft2-1.0.so\n"
           "leak:libpangocairo-1.0.so\n"
           "leak:libharfbuzz.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libcairo.so\n"
           "leak:libX11.so\n"
           "leak:libdbus-1.so\n"
           "leak:libSDL2-2.0.so\n";
}
