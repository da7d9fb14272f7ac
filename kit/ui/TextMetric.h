// TextMetric: how wide a text is, measured in the face the renderer draws with, so that what
// the headless kit lays out is what the renderer draws.
//
// Every kit font is drawn in "WenQuanYi Micro Hei" (package fonts-wqy-microhei), bold when the
// font is bold or its name says so, at the font's size in points, unhinted and with glyph
// positions unrounded, so a text measures the same at every scale. The metric shapes texts with
// HarfBuzz straight from that face's file, as Pango does when it draws them, which costs a
// fraction of a millisecond at start-up and a few microseconds a text. A text with a character
// the face lacks, or a machine without the face, is measured by Pango itself through the same
// fonts the renderer falls back on. Widths of whole texts are kept in a bounded cache. Any
// thread: each thread measures with a metric of its own (the main thread's lives for the whole
// process, another's ends with its thread), in the same face with the same options, so a text
// measures alike on every thread (a web page is laid out off the main thread).
//
// Pango and fontconfig cost a first frame tens of milliseconds when they start at its first
// text: prepareInBackground() starts them on a thread of its own instead (fontconfig's set-up, a
// font map with the kit's face loaded at the usual sizes and its common glyphs drawn once, at the
// screen's scale), and the main thread takes that font map over at its first use of Pango
// (takePreparedFonts), waiting for the sizes of a first frame only. The thread goes on with the
// other usual sizes in that font map while the main thread does not use it: whatever sets texts
// with Pango holds a FontUse meanwhile.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/ui/Font.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoFontDescription PangoFontDescription;

namespace kit {

class TextMetric {
public:
    // The faces every font is drawn and measured in, as a Pango family list.
    static constexpr const char* kFamily = "WenQuanYi Micro Hei,Noto Sans CJK SC,Sans";
    // The file of the first of them, and its index in that collection.
    static constexpr const char* kFaceFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    static constexpr unsigned kFaceIndex = 0;

    // The width of `utf8` on one line (line breaks measure as blanks), in points. Invalid
    // UTF-8 measures as U+FFFD, as the renderer draws it.
    static double widthOf(std::string_view utf8, const Font& font);
    // The advance of each character of `text` set on one line, in points: the width of a run
    // of characters is the sum of theirs (up to the kerning at its ends).
    static std::vector<double> advancesOf(const std::u32string& text, const Font& font);

    // What the renderer shares with the metric: the set-up of a Pango context (font options
    // without hinting, grey antialias, unrounded glyph positions) and a new description of a
    // kit font (the caller frees it with pango_font_description_free).
    static void prepareContext(PangoContext* context);
    static PangoFontDescription* newDescription(const Font& font);
    // Whether a kit font is drawn bold.
    static bool isBold(const Font& font);

    // Starts preparing the text machinery on a thread of its own; once a process (later calls do
    // nothing). Call it on the main thread, early (the application's launch does).
    static void prepareInBackground();
    // Makes the prepared font map the main thread's own (Pango's default for the thread),
    // waiting for it when it is still being prepared; nothing when none was prepared or it was
    // taken already. Whatever uses Pango on the main thread calls it first.
    static void takePreparedFonts();

    // Held while Pango is used to set texts (a painter's life, a measuring): the preparing
    // thread uses the main thread's font map in between. Takes the prepared fonts first. Nested
    // holds on one thread are fine.
    class FontUse {
    public:
        FontUse();
        ~FontUse();
        FontUse(const FontUse&) = delete;
        FontUse& operator=(const FontUse&) = delete;
    };
};

}  // namespace kit
