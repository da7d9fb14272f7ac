// Draws the client's own images into resources/ (NAME@2x.png, twice the size in points).
//
// Simple, clean drawings: bars and button backgrounds in the client's blue, icons as white
// glyphs on coloured rounded squares (function icons) or circles (tabs and rows), field icons
// in grey, the guide pages and the start-up background. Built and run by make-resources.sh;
// the PNGs it writes are committed, so the client never needs this program to run.
#include <cairo.h>
#include <pango/pangocairo.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
// The output folder, which main may replace before the first image is drawn. It is joined into the
// file names as it stands and is not created here, so it must exist already.
std::string gOut = "resources";

// Colour channels as cairo takes them, from 0 to 1.
struct Rgb {
    double r, g, b;
};
Rgb hex(unsigned v) {
    return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}
// The light shades serve as the top of a gradient whose bottom is the plain shade of the same hue.
const Rgb kBlue = hex(0x266387), kBlueLight = hex(0x3a86b4), kTeal = hex(0x1f8a7e),
          kTealLight = hex(0x33b09f), kWhite = {1, 1, 1}, kGrey = hex(0x8e8e93);

// Replaces the current source, including a gradient set earlier, and stays in force for later
// fills and strokes until the next change.
void set(cairo_t* cr, Rgb c, double a = 1) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}

// Adds a closed outline to the current path and paints nothing; the caller fills or strokes it.
// The radius is cut to half the shorter side, so a box 22 high with radius 11 gets fully round
// ends.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min(r, std::min(w, h) / 2);
    // Without a new subpath cairo would draw a line from the current point to the start of the
    // first arc.
    cairo_new_sub_path(cr);
    // The y axis points down, so growing angles run clockwise: top right, bottom right, bottom
    // left, top left. cairo_arc joins each arc to the previous one with a straight line, which
    // makes the edges.
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// Only sets the source, so the caller must still fill. Above y0 and below y1 the end colours
// continue, since cairo extends gradients by padding.
void verticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so this gives up only the one made here.
    cairo_pattern_destroy(p);
}

// Writes `s` centred in a column `w` wide whose top left corner is (x, y); y is the top of the
// text, not its baseline. Text wider than the column wraps onto further lines.
void text(cairo_t* cr, const std::string& s, double size, double x, double y, double w,
          bool bold = false, Rgb c = kWhite, double alpha = 1) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* d = pango_font_description_from_string("WenQuanYi Micro Hei");
    // An absolute size is in drawing units and independent of the font resolution, so the text
    // scales with the shapes around it.
    pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
    pango_font_description_set_weight(d, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, d);
    // Pango counts in units of 1/1024, so a width of 320 is passed as 327680.
    pango_layout_set_width(layout, static_cast<int>(w * PANGO_SCALE));
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    pango_layout_set_text(layout, s.c_str(), -1);
    set(cr, c, alpha);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    // The layout keeps its own copy of the description, so both objects are released here
    // separately.
    pango_font_description_free(d);
    g_object_unref(layout);
}

// Writes NAME@2x.png of w by h points, drawn by `draw` in points.
void image(const std::string& name, double w, double h, const std::function<void(cairo_t*)>& draw) {
    // Sizes may be fractional points: 43.5 high gives 87 pixels.
    int pw = static_cast<int>(std::lround(w * 2)), ph = static_cast<int>(std::lround(h * 2));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(s);
    // From here on `draw` works in points, and half a point is exactly one pixel.
    cairo_scale(cr, 2, 2);
    draw(cr);
    cairo_destroy(cr);
    std::string file = gOut + "/" + name + "@2x.png";
    // A failed write is reported and the run carries on with the next image, so stderr is where to
    // look for it.
    if (cairo_surface_write_to_png(s, file.c_str()) != CAIRO_STATUS_SUCCESS)
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
    cairo_surface_destroy(s);
}

// The same for a JPEG resource ("NAME@2x.jpg", quality 90, on white: JPEG has no alpha).
void jpegImage(const std::string& name, double w, double h,
               const std::function<void(cairo_t*)>& draw) {
    int pw = static_cast<int>(std::lround(w * 2)), ph = static_cast<int>(std::lround(h * 2));
    // This format has no alpha; the top byte of each pixel is unused. The white paint below gives
    // the drawing its ground, so uncovered parts come out white.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pw, ph);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, 2, 2);
    draw(cr);
    cairo_destroy(cr);
    // Pending drawing must reach the memory before the pixels are read directly.
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    // The encoder wants tightly packed RGB triples. For 160 by 61 points that is 320 * 122 * 3 =
    // 117120 bytes.
    std::vector<unsigned char> rgb(static_cast<size_t>(pw) * ph * 3);
    for (int y = 0; y < ph; ++y) {
        for (int x = 0; x < pw; ++x) {
            uint32_t px;
            // Rows are found by the stride, which may be larger than four bytes per pixel. Each
            // pixel is a 32-bit word in the machine's byte order, so it is copied whole and split
            // with shifts, not read byte by byte.
            std::memcpy(&px, data + y * stride + x * 4, 4);
            unsigned char* out = &rgb[(static_cast<size_t>(y) * pw + x) * 3];
            out[0] = (px >> 16) & 0xff;
            out[1] = (px >> 8) & 0xff;
            out[2] = px & 0xff;
        }
    }
    std::string file = gOut + "/" + name + "@2x.jpg";
    if (!stbi_write_jpg(file.c_str(), pw, ph, 3, rgb.data(), 90))
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
    cairo_surface_destroy(s);
}

// ---- Glyphs: white line drawings in a 100 by 100 box. ----------------------------------------

using Glyph = std::function<void(cairo_t*)>;

// Draws the path gathered so far with round ends and corners, then leaves the path empty for the
// next shape. The width is in the units of the current scale, so a glyph drawn smaller gets
// thinner lines.
void stroke(cairo_t* cr, double width = 7) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Starts its own subpath, so several circles can be collected and painted by one fill without
// lines between them.
void circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
}

// Adds a separate segment to the path; several can share one stroke.
void line(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
}

// Like the other glyphs, this one expects its caller to have set the scale and an opaque source.
// Each paints its own shapes and hands back an empty path.
const Glyph gCard = [](cairo_t* cr) {
    roundedRect(cr, 18, 28, 64, 44, 7);
    stroke(cr);
    cairo_rectangle(cr, 18, 38, 64, 8);
    cairo_fill(cr);
    roundedRect(cr, 27, 54, 14, 10, 2);
    cairo_fill(cr);
};
// The shoulders are one curve whose control points lie at y 58, so its top is at (80 + 3 * 58 + 3
// * 58 + 80) / 8 = 63.5. The head ends at 36 + 13 = 49, which leaves a clear gap.
const Glyph gPerson = [](cairo_t* cr) {
    circle(cr, 50, 36, 13);
    cairo_fill(cr);
    cairo_move_to(cr, 25, 80);
    cairo_curve_to(cr, 25, 58, 75, 58, 75, 80);
    cairo_close_path(cr);
    cairo_fill(cr);
};
const Glyph gLock = [](cairo_t* cr) {
    roundedRect(cr, 27, 46, 46, 34, 6);
    cairo_fill(cr);
    // From pi to 2 pi the arc runs over the top, from (36, 44) to (64, 44). The two short legs
    // then reach y 48, inside the body that begins at 46, so no gap shows.
    cairo_arc(cr, 50, 44, 14, kPi, 2 * kPi);
    line(cr, 36, 44, 36, 48);
    line(cr, 64, 44, 64, 48);
    stroke(cr, 7);
};
const Glyph gEnvelope = [](cairo_t* cr) {
    roundedRect(cr, 18, 28, 64, 44, 5);
    stroke(cr);
    cairo_move_to(cr, 20, 31);
    cairo_line_to(cr, 50, 54);
    cairo_line_to(cr, 80, 31);
    stroke(cr, 6);
};
// The shaft starts at x 49, the right edge of the ring (36 + 13), and the two teeth hang from it.
const Glyph gKey = [](cairo_t* cr) {
    circle(cr, 36, 50, 13);
    stroke(cr);
    line(cr, 49, 50, 82, 50);
    line(cr, 72, 50, 72, 62);
    line(cr, 62, 50, 62, 59);
    stroke(cr);
};
const Glyph gCardAlert = [](cairo_t* cr) {
    gCard(cr);
    set(cr, kWhite);
    circle(cr, 72, 70, 13);
    cairo_fill(cr);
    // CLEAR erases instead of painting, so the exclamation mark becomes a hole in the disc. This
    // relies on glyphAt drawing the glyph on a layer of its own; directly on an image it would cut
    // through the background too.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    line(cr, 72, 63, 72, 71);
    stroke(cr, 4);
    // The stroke above ends at 71 and its round cap reaches 73; the dot begins at 73.8, so the two
    // stay apart.
    circle(cr, 72, 76, 2.2);
    cairo_fill(cr);
    // Back to normal painting, or whatever is drawn next would erase as well.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
};
const Glyph gCardCheck = [](cairo_t* cr) {
    gCard(cr);
    set(cr, kWhite);
    circle(cr, 72, 70, 13);
    cairo_fill(cr);
    // The tick is cut out of the disc in the same way as the mark in gCardAlert.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_move_to(cr, 66, 70);
    cairo_line_to(cr, 71, 75);
    cairo_line_to(cr, 79, 65);
    stroke(cr, 4);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
};
const Glyph gSearch = [](cairo_t* cr) {
    circle(cr, 44, 44, 20);
    stroke(cr, 8);
    // The rim at 45 degrees lies at 44 + 20 * 0.707, about 58.1, so the handle starts on the ring.
    line(cr, 59, 59, 78, 78);
    stroke(cr, 10);
};
const Glyph gSearchPerson = [](cairo_t* cr) {
    circle(cr, 44, 44, 22);
    stroke(cr, 7);
    line(cr, 61, 61, 80, 80);
    stroke(cr, 9);
    circle(cr, 44, 38, 7);
    cairo_fill(cr);
    cairo_move_to(cr, 32, 56);
    cairo_curve_to(cr, 32, 44, 56, 44, 56, 56);
    cairo_close_path(cr);
    cairo_fill(cr);
};
const Glyph gBadge = [](cairo_t* cr) {
    roundedRect(cr, 20, 24, 60, 52, 7);
    stroke(cr);
    circle(cr, 38, 44, 7);
    cairo_fill(cr);
    cairo_move_to(cr, 28, 64);
    cairo_curve_to(cr, 28, 52, 48, 52, 48, 64);
    cairo_close_path(cr);
    cairo_fill(cr);
    line(cr, 56, 42, 70, 42);
    line(cr, 56, 56, 70, 56);
    stroke(cr, 5);
};
// Two opposite arrows; the lower is the upper one turned by 180 degrees about (50, 50). All the
// pieces are gathered in one path and stroked together.
const Glyph gTransfer = [](cairo_t* cr) {
    line(cr, 22, 38, 76, 38);
    cairo_move_to(cr, 64, 26);
    cairo_line_to(cr, 78, 38);
    cairo_line_to(cr, 64, 50);
    line(cr, 78, 62, 24, 62);
    cairo_move_to(cr, 36, 50);
    cairo_line_to(cr, 22, 62);
    cairo_line_to(cr, 36, 74);
    stroke(cr);
};
const Glyph gList = [](cairo_t* cr) {
    for (int i = 0; i < 3; ++i)
        line(cr, 38, 32 + i * 18, 78, 32 + i * 18);
    // The lines are stroked before the dots join the path; otherwise the dots would be outlined
    // too.
    stroke(cr);
    for (int i = 0; i < 3; ++i)
        circle(cr, 26, 32 + i * 18, 5);
    cairo_fill(cr);
};
const Glyph gGift = [](cairo_t* cr) {
    roundedRect(cr, 22, 44, 56, 36, 4);
    stroke(cr);
    cairo_rectangle(cr, 18, 34, 64, 12);
    cairo_fill(cr);
    line(cr, 50, 34, 50, 80);
    stroke(cr);
    // The two loops of the bow mirror each other about x 50, so a change to one needs the same
    // change in the other.
    cairo_move_to(cr, 50, 34);
    cairo_curve_to(cr, 40, 18, 26, 26, 38, 34);
    cairo_move_to(cr, 50, 34);
    cairo_curve_to(cr, 60, 18, 74, 26, 62, 34);
    stroke(cr, 5);
};
const Glyph gChart = [](cairo_t* cr) {
    line(cr, 20, 80, 80, 80);
    stroke(cr, 6);
    // The three bars have different heights but share the bottom edge y 76 (52 + 24, 36 + 40, 24 +
    // 52). The axis, 6 wide at y 80, begins at 77.
    cairo_rectangle(cr, 26, 52, 12, 24);
    cairo_rectangle(cr, 44, 36, 12, 40);
    cairo_rectangle(cr, 62, 24, 12, 52);
    cairo_fill(cr);
};
// Both pages and the spine are a single outline: left page, right page, back to the top centre,
// then down the middle.
const Glyph gBook = [](cairo_t* cr) {
    cairo_move_to(cr, 50, 30);
    cairo_curve_to(cr, 40, 24, 28, 24, 18, 28);
    cairo_line_to(cr, 18, 74);
    cairo_curve_to(cr, 28, 70, 40, 70, 50, 76);
    cairo_curve_to(cr, 60, 70, 72, 70, 82, 74);
    cairo_line_to(cr, 82, 28);
    cairo_curve_to(cr, 72, 24, 60, 24, 50, 30);
    cairo_line_to(cr, 50, 76);
    stroke(cr, 6);
};
const Glyph gNews = [](cairo_t* cr) {
    roundedRect(cr, 20, 22, 60, 56, 5);
    stroke(cr);
    cairo_rectangle(cr, 30, 32, 18, 14);
    cairo_fill(cr);
    line(cr, 56, 34, 70, 34);
    line(cr, 56, 44, 70, 44);
    line(cr, 30, 56, 70, 56);
    line(cr, 30, 66, 70, 66);
    stroke(cr, 5);
};
const Glyph gGlobe = [](cairo_t* cr) {
    circle(cr, 50, 50, 28);
    stroke(cr, 6);
    // The meridian is a circle squeezed to 0.45 of its width, so it reaches 12.6 to each side. The
    // scale is undone before the stroke, which keeps the line equally thick all round.
    cairo_save(cr);
    cairo_translate(cr, 50, 50);
    cairo_scale(cr, 0.45, 1);
    circle(cr, 0, 0, 28);
    cairo_restore(cr);
    stroke(cr, 5);
    line(cr, 22, 50, 78, 50);
    stroke(cr, 5);
};
const Glyph gPin = [](cairo_t* cr) {
    cairo_move_to(cr, 50, 84);
    cairo_curve_to(cr, 22, 54, 26, 18, 50, 18);
    cairo_curve_to(cr, 74, 18, 78, 54, 50, 84);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The hole in the pin is erased, so the background of the icon shows through it.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    circle(cr, 50, 42, 10);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
};
// The strokes are all one path with one width, so gCoin and gDocYen can shrink the whole sign by
// scaling alone.
const Glyph gYen = [](cairo_t* cr) {
    cairo_move_to(cr, 30, 22);
    cairo_line_to(cr, 50, 50);
    cairo_line_to(cr, 70, 22);
    line(cr, 50, 50, 50, 80);
    line(cr, 34, 54, 66, 54);
    line(cr, 34, 66, 66, 66);
    stroke(cr, 7);
};
const Glyph gCoin = [](cairo_t* cr) {
    circle(cr, 50, 50, 30);
    stroke(cr, 6);
    cairo_save(cr);
    // Moves to the centre, scales, and moves back, which shrinks the sign about (50, 50). Its top
    // at y 22 lands at 50 - 28 * 0.6 = 33.2, and its line width drops from 7 to 4.2.
    cairo_translate(cr, 50, 50);
    cairo_scale(cr, 0.6, 0.6);
    cairo_translate(cr, -50, -50);
    gYen(cr);
    cairo_restore(cr);
};
const Glyph gShop = [](cairo_t* cr) {
    cairo_move_to(cr, 18, 40);
    cairo_line_to(cr, 26, 22);
    cairo_line_to(cr, 74, 22);
    cairo_line_to(cr, 82, 40);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_rectangle(cr, 24, 44, 52, 34);
    stroke(cr, 6);
    cairo_rectangle(cr, 42, 56, 16, 22);
    cairo_fill(cr);
};
const Glyph gBolt = [](cairo_t* cr) {
    cairo_move_to(cr, 56, 16);
    cairo_line_to(cr, 28, 56);
    cairo_line_to(cr, 48, 56);
    cairo_line_to(cr, 42, 84);
    cairo_line_to(cr, 72, 42);
    cairo_line_to(cr, 52, 42);
    cairo_close_path(cr);
    cairo_fill(cr);
};
const Glyph gDrop = [](cairo_t* cr) {
    cairo_move_to(cr, 50, 16);
    cairo_curve_to(cr, 30, 44, 26, 54, 26, 62);
    cairo_curve_to(cr, 26, 76, 38, 84, 50, 84);
    cairo_curve_to(cr, 62, 84, 74, 76, 74, 62);
    cairo_curve_to(cr, 74, 54, 70, 44, 50, 16);
    cairo_close_path(cr);
    cairo_fill(cr);
};
const Glyph gReceipt = [](cairo_t* cr) {
    cairo_move_to(cr, 26, 18);
    cairo_line_to(cr, 74, 18);
    cairo_line_to(cr, 74, 82);
    // The torn lower edge alternates between y 82 and 76 in steps of 8 from right to left.
    cairo_line_to(cr, 66, 76);
    cairo_line_to(cr, 58, 82);
    cairo_line_to(cr, 50, 76);
    cairo_line_to(cr, 42, 82);
    cairo_line_to(cr, 34, 76);
    cairo_line_to(cr, 26, 82);
    cairo_close_path(cr);
    stroke(cr, 6);
    line(cr, 36, 36, 64, 36);
    line(cr, 36, 48, 64, 48);
    line(cr, 36, 60, 54, 60);
    stroke(cr, 5);
};
const Glyph gDocYen = [](cairo_t* cr) {
    cairo_move_to(cr, 26, 16);
    cairo_line_to(cr, 62, 16);
    cairo_line_to(cr, 76, 30);
    cairo_line_to(cr, 76, 84);
    cairo_line_to(cr, 26, 84);
    cairo_close_path(cr);
    stroke(cr, 6);
    cairo_save(cr);
    // The sign at half size is centred on (51, 54), the middle of the sheet's width and a little
    // below the middle of its height, so its top comes to 54 - 14 = 40, clear of the cut corner.
    cairo_translate(cr, 51, 54);
    cairo_scale(cr, 0.5, 0.5);
    cairo_translate(cr, -50, -50);
    gYen(cr);
    cairo_restore(cr);
};
const Glyph gInfo = [](cairo_t* cr) {
    circle(cr, 50, 50, 30);
    stroke(cr, 6);
    circle(cr, 50, 34, 4.5);
    cairo_fill(cr);
    line(cr, 50, 46, 50, 68);
    stroke(cr, 8);
};
const Glyph gBubble = [](cairo_t* cr) {
    roundedRect(cr, 18, 22, 64, 44, 10);
    // The tail is an open line that starts and ends near the bubble's lower edge and is stroked
    // together with it.
    cairo_move_to(cr, 34, 64);
    cairo_line_to(cr, 30, 80);
    cairo_line_to(cr, 48, 66);
    stroke(cr, 6);
    for (int i = 0; i < 3; ++i) {
        circle(cr, 36 + i * 14, 44, 4);
        cairo_fill(cr);
    }
};
const Glyph gPhone = [](cairo_t* cr) {
    roundedRect(cr, 32, 16, 36, 68, 7);
    stroke(cr, 6);
    line(cr, 44, 26, 56, 26);
    stroke(cr, 4);
    circle(cr, 50, 72, 4);
    cairo_fill(cr);
};
const Glyph gBell = [](cairo_t* cr) {
    cairo_move_to(cr, 24, 70);
    cairo_line_to(cr, 30, 62);
    cairo_line_to(cr, 30, 46);
    cairo_curve_to(cr, 30, 20, 70, 20, 70, 46);
    cairo_line_to(cr, 70, 62);
    cairo_line_to(cr, 76, 70);
    cairo_close_path(cr);
    cairo_fill(cr);
    circle(cr, 50, 78, 7);
    cairo_fill(cr);
};
const Glyph gRefresh = [](cairo_t* cr) {
    // Sweeps clockwise from -162 to 63 degrees, over the top and down the right side. It starts at
    // about (25.3, 42), next to the arrow head's corner at (26, 40), so moving the start angle
    // means moving the head.
    cairo_arc(cr, 50, 50, 26, -kPi * 0.9, kPi * 0.35);
    stroke(cr, 7);
    cairo_move_to(cr, 18, 22);
    cairo_line_to(cr, 26, 40);
    cairo_line_to(cr, 42, 30);
    stroke(cr, 7);
};
const Glyph gGear = [](cairo_t* cr) {
    for (int i = 0; i < 8; ++i) {
        // Saved and restored for each tooth, so every rotation starts from zero; i = 2 gives a
        // quarter turn.
        cairo_save(cr);
        cairo_translate(cr, 50, 50);
        cairo_rotate(cr, i * kPi / 4);
        // A tooth reaches from radius 34 in to 20, under the disc of radius 24 drawn afterwards,
        // so no seam appears.
        cairo_rectangle(cr, -6, -34, 12, 14);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    circle(cr, 50, 50, 24);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    circle(cr, 50, 50, 10);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
};
const Glyph gGrid = [](cairo_t* cr) {
    for (int i = 0; i < 4; ++i) {
        // The remainder gives the column and the quotient the row: i = 3 is placed at (52, 52). A
        // step of 30 with squares of 24 leaves gaps of 6.
        roundedRect(cr, 22 + (i % 2) * 30, 22 + (i / 2) * 30, 24, 24, 5);
        cairo_fill(cr);
    }
};
const Glyph gHome = [](cairo_t* cr) {
    cairo_move_to(cr, 16, 50);
    cairo_line_to(cr, 50, 20);
    cairo_line_to(cr, 84, 50);
    stroke(cr, 7);
    cairo_move_to(cr, 28, 46);
    cairo_line_to(cr, 28, 80);
    cairo_line_to(cr, 44, 80);
    cairo_line_to(cr, 44, 60);
    cairo_line_to(cr, 56, 60);
    cairo_line_to(cr, 56, 80);
    cairo_line_to(cr, 72, 80);
    cairo_line_to(cr, 72, 46);
    stroke(cr, 7);
};
const Glyph gMore = [](cairo_t* cr) {
    for (int i = 0; i < 3; ++i) {
        circle(cr, 26 + i * 24, 50, 7.5);
        cairo_fill(cr);
    }
};
const Glyph gBuilding = [](cairo_t* cr) {
    cairo_rectangle(cr, 28, 18, 44, 64);
    stroke(cr, 6);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) {
            // Windows start at x 38 and 54 and at y 28, 42 and 56. The last row ends at 63, above
            // the door that begins at 68.
            cairo_rectangle(cr, 38 + c * 16, 28 + r * 14, 8, 7);
            cairo_fill(cr);
        }
    cairo_rectangle(cr, 44, 68, 12, 14);
    cairo_fill(cr);
};
const Glyph gDoor = [](cairo_t* cr) {
    cairo_rectangle(cr, 30, 16, 40, 68);
    stroke(cr, 6);
    circle(cr, 60, 52, 4.5);
    cairo_fill(cr);
};
const Glyph gQuestion = [](cairo_t* cr) {
    roundedRect(cr, 22, 22, 56, 56, 10);
    static const double kDash[] = {8, 6};
    // The round caps add 2.5 at both ends of a dash, so 8 on and 6 off look like 13 on and 1 off.
    cairo_set_dash(cr, kDash, 2, 0);
    stroke(cr, 5);
    // Dashes stay in force until changed; without this reset the question mark itself would be
    // dashed.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_arc(cr, 50, 42, 10, -kPi, kPi * 0.35);
    cairo_line_to(cr, 50, 58);
    stroke(cr, 6);
    circle(cr, 50, 66, 3.5);
    cairo_fill(cr);
};

// A glyph of `colour` (or white) in the middle `share` of a w by h image.
void glyphAt(cairo_t* cr, const Glyph& g, double x, double y, double side, Rgb colour,
             double alpha = 1) {
    // The glyph goes onto a transparent layer of its own, where the ones that use CLEAR can cut
    // holes without touching the image beneath.
    cairo_push_group(cr);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Maps the 100-unit glyph box onto `side` points: with side 36 a stroke of 7 becomes 2.52
    // points wide.
    cairo_scale(cr, side / 100, side / 100);
    set(cr, kWhite);
    g(cr);
    // Must come before the group is popped, because saves and restores have to balance inside it.
    cairo_restore(cr);
    cairo_pattern_t* mask = cairo_pop_group(cr);
    set(cr, colour, alpha);
    // Only the layer's alpha counts here: the colour is poured through the shape, so the white
    // used for drawing does not show, and erased parts let the background through.
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
}

// A function icon: a white glyph on a rounded square of two shades of `colour`.
void functionIcon(const std::string& name, const Glyph& g, unsigned colour) {
    // The drawing function captures by reference, which is fine because image() runs it before
    // returning.
    image(name, 60, 60, [&](cairo_t* cr) {
        Rgb c = hex(colour);
        // Each channel is raised and capped at 1. For 0x3587d9 the red goes from 0.208 to about
        // 0.305, while the blue, 0.851, would pass 1 and is cut off there.
        Rgb light{std::min(1.0, c.r * 1.18 + 0.06), std::min(1.0, c.g * 1.18 + 0.06),
                  std::min(1.0, c.b * 1.18 + 0.06)};
        roundedRect(cr, 2, 2, 56, 56, 13);
        verticalGradient(cr, 2, 58, light, c);
        cairo_fill(cr);
        // A glyph box of 36 at offset 12 is centred, since 12 + 36 + 12 = 60.
        glyphAt(cr, g, 12, 12, 36, kWhite);
    });
}

// A tab or row icon: a white glyph on a circle.
void roundIcon(const std::string& name, const Glyph& g, unsigned colour, double side = 45) {
    // Everything follows from `side`: at 45 the circle has radius 21.5, leaving a point for its
    // soft edge, and the glyph box is 27 at offset 9.
    image(name, side, side, [&](cairo_t* cr) {
        circle(cr, side / 2, side / 2, side / 2 - 1);
        set(cr, hex(colour));
        cairo_fill(cr);
        glyphAt(cr, g, side * 0.2, side * 0.2, side * 0.6, kWhite);
    });
}

// A field's left view: a grey glyph with room around it.
void fieldIcon(const std::string& name, const Glyph& g) {
    // The glyph box is 20 points with 2 above and below; it has 10 points on the left and 6 on the
    // right.
    image(name, 36, 24, [&](cairo_t* cr) { glyphAt(cr, g, 10, 2, 20, kGrey); });
}

void buttonBackground(const std::string& name, double w, double h, Rgb top, Rgb bottom) {
    image(name, w, h, [&](cairo_t* cr) {
        // The half-point inset puts the one-point border exactly inside the image; on the edge
        // itself half of it would be cut away.
        roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 6);
        verticalGradient(cr, 0, h, top, bottom);
        // Keeps the outline after filling, so the border below can be stroked along the same path.
        cairo_fill_preserve(cr);
        set(cr, {0, 0, 0}, 0.15);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        // A faint sheen over the upper half: at height 44 it runs from 1.5 to 22.5.
        roundedRect(cr, 1.5, 1.5, w - 3, h / 2 - 1, 5);
        set(cr, kWhite, 0.10);
        cairo_fill(cr);
    });
}

void bar(const std::string& name, double w, double h, Rgb top, Rgb bottom) {
    image(name, w, h, [&](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, w, h);
        verticalGradient(cr, 0, h, top, bottom);
        cairo_fill(cr);
        // Half a point is one pixel row in the file: a light line along the top here and a dark
        // one along the bottom below.
        cairo_rectangle(cr, 0, 0, w, 0.5);
        set(cr, kWhite, 0.25);
        cairo_fill(cr);
        cairo_rectangle(cr, 0, h - 0.5, w, 0.5);
        set(cr, {0, 0, 0}, 0.3);
        cairo_fill(cr);
    });
}

// A 320x150 header plate: a vertical gradient with translucent white circles over it.
struct Disc {
    // Centre and radius in points of the plate, and the opacity of the white.
    double x, y, r, alpha;
};
void headerPlate(const std::string& name, Rgb top, Rgb bottom, std::initializer_list<Disc> discs) {
    image(name, 320, 150, [&](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, 320, 150);
        verticalGradient(cr, 0, 150, top, bottom);
        cairo_fill(cr);
        // Discs may reach past the plate, where the image edge cuts them off. Each is filled
        // separately, so overlaps come out brighter.
        for (const Disc& d : discs) {
            circle(cr, d.x, d.y, d.r);
            set(cr, kWhite, d.alpha);
            cairo_fill(cr);
        }
    });
}

// Draws one full-screen page: gradient, glyph in a halo, title and caption. Inside it the
// parameter `line` hides the function of that name.
void guidePage(const std::string& name, Rgb top, Rgb bottom, const Glyph& g,
               const std::string& title, const std::string& line) {
    image(name, 320, 568, [&](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, 320, 568);
        verticalGradient(cr, 0, 568, top, bottom);
        cairo_fill(cr);
        // Both halo circles and the glyph box share the centre (160, 220): the box starts at (110,
        // 170) and is 100 wide. The inner circle lies over the outer one, so white covers 1 - 0.84
        // * 0.78, about 34 percent there.
        circle(cr, 160, 220, 86);
        set(cr, kWhite, 0.16);
        cairo_fill(cr);
        circle(cr, 160, 220, 64);
        set(cr, kWhite, 0.22);
        cairo_fill(cr);
        glyphAt(cr, g, 110, 170, 100, kWhite);
        text(cr, title, 28, 0, 350, 320, true);
        // The caption has 20 points of margin on both sides and may wrap; the title above uses the
        // full width.
        text(cr, line, 16, 20, 396, 280, false, kWhite, 0.85);
    });
}

}  // namespace

// Draws the images one after another; none depends on an earlier one, so blocks can be moved
// freely. The optional first argument is the output folder and has to be taken before the first
// drawing call.
int main(int argc, char** argv) {
    if (argc > 1)
        gOut = argv[1];

    // Bars and backgrounds.
    bar("topbar", 320, 44, kBlueLight, kBlue);
    bar("LumoTopNavib", 320, 44, kTealLight, kTeal);
    bar("tabBar", 320, 49, hex(0x2b2f36), hex(0x16181c));
    image("backgroundImage", 320, 548, [](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, 320, 548);
        verticalGradient(cr, 0, 548, hex(0xf4f7fa), hex(0xe3ebf2));
        cairo_fill(cr);
    });
    image("bgrepeat", 320, 568, [](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, 320, 568);
        verticalGradient(cr, 0, 568, kBlueLight, kBlue);
        cairo_fill(cr);
        glyphAt(cr, gCard, 110, 200, 100, kWhite, 0.9);
        // The text column spans the full 320 points, which centres the words under the card.
        text(cr, "校园一卡通", 24, 0, 310, 320, true);
    });
    headerPlate("headBackgroundImage", kBlueLight, kBlue,
                {{290, 20, 70, 0.08}, {230, 150, 50, 0.06}});
    image("headImage", 80, 90, [](cairo_t* cr) {
        roundedRect(cr, 0, 0, 80, 90, 6);
        set(cr, hex(0xdfe5ea));
        cairo_fill(cr);
        glyphAt(cr, gPerson, 5, 12, 70, hex(0x9aa7b2));
    });

    // Buttons.
    buttonBackground("Button", 280, 44, kBlueLight, kBlue);
    buttonBackground("button_click", 300, 44, hex(0x4a9ad0), hex(0x2f78ac));
    buttonBackground("SingleButton", 280, 44, kTealLight, kTeal);
    // A white arrow on a transparent ground, so it is visible only over a dark bar.
    image("Btn_Back_Off", 22, 14, [](cairo_t* cr) {
        cairo_move_to(cr, 9, 1.5);
        cairo_line_to(cr, 3, 7);
        cairo_line_to(cr, 9, 12.5);
        set(cr, kWhite);
        cairo_set_line_width(cr, 2.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        // The shaft uses the width and round caps set for the head, since a stroke clears the path
        // but not those settings.
        line(cr, 3.5, 7, 19, 7);
        cairo_stroke(cr);
    });
    image("type_icon_click", 30, 30, [](cairo_t* cr) { glyphAt(cr, gGear, 3, 3, 24, kWhite); });
    image("tab_icon_home", 30, 30, [](cairo_t* cr) {
        circle(cr, 15, 15, 14);
        set(cr, {0, 0, 0}, 0.35);
        cairo_fill(cr);
        glyphAt(cr, gHome, 6, 6, 18, kWhite);
    });

    // Tabs.
    roundIcon("tab_icon_card", gCard, 0x2f78ac);
    roundIcon("tab_icon_pay", gYen, 0xe08a1e);
    roundIcon("tab_icon_news", gNews, 0x3aa05a);
    roundIcon("tab_icon_notice", gBell, 0xd2574a);
    roundIcon("tab_icon_app", gGrid, 0x7a5cc2);
    roundIcon("tab_icon_set", gGear, 0x6b7785);
    roundIcon("MoreImage", gMore, 0x6b7785);
    roundIcon("defaultImage", gQuestion, 0xa0a8b0);

    // Functions.
    functionIcon("MainFunctionicon1", gEnvelope, 0x6fbfd6);
    functionIcon("MainFunctionicon2", gKey, 0x3587d9);
    functionIcon("MainFunctionicon3", gCardAlert, 0xd977d9);
    functionIcon("MainFunctionicon4", gCardCheck, 0xc7ba0d);
    functionIcon("MainFunctionicon5", gSearch, 0x3dd63d);
    functionIcon("MainFunctionicon6", gBadge, 0x75b5ed);
    functionIcon("MainFunctionicon7", gTransfer, 0xcf21d9);
    functionIcon("MainFunctionicon8", gList, 0xded612);
    functionIcon("MainFunctionicon9", gGift, 0x29a3a3);
    functionIcon("SMainfinancial", gChart, 0x2f8fd8);
    functionIcon("SMainschedule", gBook, 0xe07b39);
    functionIcon("SMainNews", gNews, 0x3aa05a);
    functionIcon("SMainNet", gGlobe, 0x5468d4);
    functionIcon("SMainNavigation", gPin, 0xd2574a);
    functionIcon("pay_icon_agent", gDocYen, 0x7a5cc2);
    functionIcon("pay_icon_merchant", gShop, 0xe08a1e);
    functionIcon("pay_icon_power", gBolt, 0xe0b321);
    functionIcon("pay_icon_records", gReceipt, 0x3587d9);
    functionIcon("pay_icon_water", gDrop, 0x2aa6d6);
    functionIcon("serchuser", gSearchPerson, 0x3a9f8f);
    functionIcon("set_icon_about", gInfo, 0x3587d9);
    functionIcon("set_icon_feedback", gBubble, 0x3aa05a);
    functionIcon("set_icon_phone", gPhone, 0xe08a1e);

    // Settings and about.
    roundIcon("setup_3", gBell, 0xd2574a, 30);
    roundIcon("setup_4", gRefresh, 0x3aa05a, 30);
    roundIcon("setting_0", gPhone, 0x3587d9, 24);
    roundIcon("setting_1", gGlobe, 0x3aa05a, 24);
    // Draws the switch in both positions. The knob, 9.5 in radius, sits at x 55 or 12 and thus
    // stays inside the track that runs from 1 to 66.
    for (bool on : {true, false})
        image(on ? "setup_on" : "setup_off", 67, 24, [on](cairo_t* cr) {
            roundedRect(cr, 1, 1, 65, 22, 11);
            set(cr, on ? hex(0x4cd964) : hex(0xd5d8dc));
            cairo_fill(cr);
            circle(cr, on ? 55 : 12, 12, 9.5);
            set(cr, kWhite);
            cairo_fill(cr);
            // The word stands on the side away from the knob: its column is 8 to 40 when on and 26
            // to 58 when off.
            text(cr, on ? "开" : "关", 12, on ? 8 : 26, 4, 32, true, kWhite);
        });
    image("setup_new", 66, 28, [](cairo_t* cr) {
        roundedRect(cr, 1, 2, 64, 24, 12);
        set(cr, hex(0xff3b30));
        cairo_fill(cr);
        text(cr, "NEW", 14, 1, 5, 64, true);
    });
    image("icon-school", 114, 114, [](cairo_t* cr) {
        // A shield whose halves mirror each other about x 57, each 47 wide. The gradient spans the
        // same 4 to 110 as the outline.
        cairo_move_to(cr, 57, 4);
        cairo_line_to(cr, 104, 20);
        cairo_curve_to(cr, 104, 70, 86, 96, 57, 110);
        cairo_curve_to(cr, 28, 96, 10, 70, 10, 20);
        cairo_close_path(cr);
        verticalGradient(cr, 4, 110, kBlueLight, kBlue);
        cairo_fill(cr);
        glyphAt(cr, gBook, 27, 16, 60, kWhite);
        text(cr, "校园卡", 17, 10, 76, 94, true);
    });

    // Forms.
    fieldIcon("form_ico_user", gPerson);
    fieldIcon("form_ico_ps", gLock);
    fieldIcon("form_ico_floor", gBuilding);
    fieldIcon("form_ico_room", gDoor);
    fieldIcon("form_ico_money", gYen);
    image("loginform_bj", 300, 500, [](cairo_t* cr) {
        roundedRect(cr, 0.5, 0.5, 299, 499, 6);
        set(cr, kWhite);
        cairo_fill_preserve(cr);
        set(cr, hex(0xa9a9a9));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    });
    // Only the top corners are rounded; the sides run straight to the bottom edge so that another
    // piece can join below.
    image("formbj_top", 300, 43.5, [](cairo_t* cr) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0.5, 43.5);
        cairo_line_to(cr, 0.5, 6);
        cairo_arc(cr, 6.5, 6.5, 6, kPi, 1.5 * kPi);
        cairo_arc(cr, 293.5, 6.5, 6, 1.5 * kPi, 2 * kPi);
        cairo_line_to(cr, 299.5, 43.5);
        cairo_close_path(cr);
        verticalGradient(cr, 0, 43.5, hex(0xf7f8fa), hex(0xe6e9ed));
        cairo_fill(cr);
        // The separator is the lowest pixel row, from 43 to 43.5.
        cairo_rectangle(cr, 0, 43, 300, 0.5);
        set(cr, hex(0xa9a9a9));
        cairo_fill(cr);
    });
    image("importbj", 280, 8, [](cairo_t* cr) {
        // A one-point line in the middle of an otherwise transparent strip, from 3.5 to 4.5 of 8.
        cairo_rectangle(cr, 0, 3.5, 280, 1);
        set(cr, hex(0xd0d5da));
        cairo_fill(cr);
    });

    // Finance: the drop-down buttons of the salary query (a JPEG, as the screen names it).
    jpegImage("triclick", 160, 61, [](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, 160, 61);
        verticalGradient(cr, 0, 61, hex(0xf4f5f7), hex(0xd9dde2));
        cairo_fill(cr);
        // The drop-down arrow, 12 wide with its tip at (144, 35), near the right edge.
        cairo_move_to(cr, 138, 27);
        cairo_line_to(cr, 150, 27);
        cairo_line_to(cr, 144, 35);
        cairo_close_path(cr);
        set(cr, hex(0x6b7785));
        cairo_fill(cr);
    });

    // Library rows: the book icon, the renewal button, the reservation button's background.
    image("bookicon", 32, 40, [](cairo_t* cr) {
        roundedRect(cr, 4, 2, 24, 34, 2);
        set(cr, hex(0x3aa05a));
        cairo_fill(cr);
        cairo_rectangle(cr, 8, 2, 2, 34);
        set(cr, kWhite, 0.7);
        cairo_fill(cr);
        // Two title lines, painted in the translucent white still set from the spine.
        cairo_rectangle(cr, 13, 9, 11, 2);
        cairo_rectangle(cr, 13, 14, 11, 2);
        cairo_fill(cr);
    });
    image("borrow_icon", 45, 22, [](cairo_t* cr) {
        roundedRect(cr, 0.5, 0.5, 44, 21, 4);
        set(cr, hex(0x3587d9));
        cairo_fill(cr);
        text(cr, "续借", 11, 0, 4, 45, true);
    });
    image("elecBookOrder", 45, 22, [](cairo_t* cr) {
        roundedRect(cr, 0.5, 0.5, 44, 21, 4);
        set(cr, hex(0xe08a1e));
        cairo_fill(cr);
        text(cr, "预约", 11, 0, 4, 45, true);
    });

    // Office items: the unread mark of a row.
    image("notreadI", 32, 34, [](cairo_t* cr) {
        roundedRect(cr, 3, 8, 26, 18, 3);
        set(cr, hex(0x3587d9));
        cairo_fill(cr);
        cairo_move_to(cr, 5, 10);
        cairo_line_to(cr, 16, 18);
        cairo_line_to(cr, 27, 10);
        set(cr, kWhite);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        // The red dot overlaps the envelope's upper right corner and ends at x 31.5, just inside
        // the 32-point image.
        circle(cr, 27, 8, 4.5);
        set(cr, hex(0xd2574a));
        cairo_fill(cr);
    });

    // Campus surroundings, bus lines and usage statistics: the row icons and the tab buttons.
    Glyph bus = [](cairo_t* cr) {
        roundedRect(cr, 24, 18, 52, 56, 9);
        stroke(cr);
        cairo_rectangle(cr, 30, 28, 40, 20);
        cairo_fill(cr);
        circle(cr, 36, 62, 5);
        circle(cr, 64, 62, 5);
        cairo_fill(cr);
        line(cr, 34, 76, 34, 84);
        line(cr, 66, 76, 66, 84);
        stroke(cr);
    };
    Glyph clock = [](cairo_t* cr) {
        circle(cr, 50, 50, 30);
        stroke(cr);
        line(cr, 50, 50, 50, 32);
        line(cr, 50, 50, 64, 58);
        stroke(cr);
    };
    roundIcon("table_icon_0", bus, 0x3587d9, 25);
    roundIcon("table_icon_1", gPin, 0xd2574a, 25);
    roundIcon("table_icon_2", gPhone, 0x3aa05a, 25);
    roundIcon("table_icon_time", clock, 0xf0a040, 25);
    // Figure i takes its glyph and colour from the same position of the two arrays and is saved as
    // Statistics_i, so i = 5 is the coin in 0x8e6bbf. A new figure needs an entry in both and a
    // higher loop limit.
    const Glyph* figures[] = {&gPerson, &gGrid, &gTransfer, &gYen, &gCardAlert, &gCoin};
    const unsigned figureColours[] = {0x3587d9, 0x3aa05a, 0x1f8a7e, 0xf0a040, 0xd2574a, 0x8e6bbf};
    for (int i = 0; i < 6; ++i)
        roundIcon("Statistics_" + std::to_string(i), *figures[i], figureColours[i], 30);
    // Two prefixes with two states make four files, and the pictures are the same for both
    // prefixes.
    for (const char* prefix : {"Statistics_form_", "Function_form_"}) {
        for (int chosen = 0; chosen < 2; ++chosen) {
            // "_0" is the chosen tab, "_1" the plain one.
            image(prefix + std::to_string(chosen), 150, 43, [chosen](cairo_t* cr) {
                cairo_rectangle(cr, 0, 0, 150, 43);
                if (chosen == 0)
                    set(cr, kWhite);
                else
                    verticalGradient(cr, 0, 43, hex(0xf2f3f5), hex(0xdfe2e6));
                cairo_fill(cr);
                // The strip covers the lowest 3 of the 43 points, in blue for the chosen tab and
                // grey for the other.
                cairo_rectangle(cr, 0, 40, 150, 3);
                set(cr, chosen == 0 ? kBlueLight : hex(0xc8ccd2));
                cairo_fill(cr);
            });
        }
    }

    // First-run guide pages.
    guidePage("0", kBlueLight, kBlue, gCard, "一卡在手", "消费、充值、查询，校园生活一卡通行");
    guidePage("1", hex(0xf0a040), hex(0xd0701a), gBolt, "缴费更轻松",
              "电费、水费、网费，随时随地缴纳");
    guidePage("2", hex(0x45b36b), hex(0x2a8a4c), gNews, "资讯早知道",
              "新闻、通知与消息，第一时间送达");

    // Payment screens: the chooser rows, the tab underline and the period header's calendar.
    image("cellImage3", 300, 44, [](cairo_t* cr) {
        roundedRect(cr, 0.5, 0.5, 299, 43, 5);
        set(cr, kWhite);
        cairo_fill_preserve(cr);
        set(cr, hex(0xa9a9a9));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    });
    image("options", 160, 5, [](cairo_t* cr) {
        // The upper 2 points stay transparent, so the visible line is 3 points thick at the
        // bottom.
        cairo_rectangle(cr, 0, 2, 160, 3);
        set(cr, kBlueLight);
        cairo_fill(cr);
    });
    image("dat", 24, 24, [](cairo_t* cr) {
        roundedRect(cr, 2, 4, 20, 18, 2.5);
        set(cr, kWhite);
        cairo_fill_preserve(cr);
        set(cr, kBlue);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // The calendar's head band is filled in the blue left set by the border, and the rings and
        // day squares below use it too.
        cairo_rectangle(cr, 2, 4, 20, 5);
        cairo_fill(cr);
        for (double x : {7.0, 17.0}) {
            line(cr, x, 1.5, x, 6);
            cairo_stroke(cr);
        }
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) {
                // Day squares start at x 5.5, 10.5 and 15.5 and at y 11.5 and 16; the last ends at
                // (18.5, 19), inside the sheet that ends at (22, 22).
                cairo_rectangle(cr, 5.5 + c * 5, 11.5 + r * 4.5, 3, 3);
                cairo_fill(cr);
            }
    });

    // Card operations, holder information, top-up.
    headerPlate("SchoolCardView", kTealLight, kBlue, {{30, 130, 60, 0.07}, {300, 10, 50, 0.09}});
    image("search", 22, 22, [](cairo_t* cr) {
        // The disc touches all four edges of the image, and the glyph box of 16 at offset 3 is
        // centred in it.
        circle(cr, 11, 11, 11);
        set(cr, kBlueLight);
        cairo_fill(cr);
        glyphAt(cr, gSearch, 3, 3, 16, kWhite);
    });
    return 0;
}
