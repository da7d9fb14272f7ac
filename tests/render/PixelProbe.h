// Reading rendered pictures in points: the colour at a point, and where pixels of a kind lie.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "kit/base/AppPaths.h"
#include "kit/ui/Geometry.h"
#include "kit/ui/Image.h"

namespace probe {

// Channels from 0 to 255, kept as int so that differences between them can go below zero without
// wrapping.
struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    std::string describe() const {
        return "(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) +
               ", " + std::to_string(a) + ")";
    }
};

using Test = std::function<bool(const Rgba&)>;

// Rounds down to the pixel that holds the point: at scale 2, x 10.25 becomes 20.5 and reads pixel
// 20. The point is not clamped to the picture as each() does.
inline Rgba at(const kit::Image& image, double x, double y) {
    int px = static_cast<int>(std::floor(x * image.scale()));
    int py = static_cast<int>(std::floor(y * image.scale()));
    // Red is in the top byte and alpha in the lowest, so 0xff0000ff reads as (255, 0, 0, 255).
    uint32_t v = image.pixelAt(px, py);
    return {int(v >> 24), int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff)};
}

// Compares channel by channel with the limit included, so 249 still matches 255 at the default of
// 6. Alpha is left out, and callers that care test it themselves.
inline bool near(const Rgba& c, int r, int g, int b, int tolerance = 6) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
           std::abs(c.b - b) <= tolerance;
}

// Visits every pixel inside `area` (points) of the picture.
inline void each(const kit::Image& image, const kit::Rect& area,
                 const std::function<void(int px, int py, const Rgba&)>& f) {
    double s = image.scale();
    // Near edges round down and far edges up, so pixels partly inside the area count. Clamping to
    // the picture makes an area wholly outside it visit nothing.
    int x0 = std::max(0, static_cast<int>(std::floor(area.minX() * s)));
    int y0 = std::max(0, static_cast<int>(std::floor(area.minY() * s)));
    int x1 = std::min(image.pixelWidth(), static_cast<int>(std::ceil(area.maxX() * s)));
    int y1 = std::min(image.pixelHeight(), static_cast<int>(std::ceil(area.maxY() * s)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            uint32_t v = image.pixelAt(x, y);
            f(x, y, {int(v >> 24), int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff)});
        }
}

// Counts pixels, not points: at scale 2 a square of one point holds 4.
inline int count(const kit::Image& image, const kit::Rect& area, const Test& test) {
    int n = 0;
    each(image, area, [&](int, int, const Rgba& c) { n += test(c) ? 1 : 0; });
    return n;
}

// The smallest rectangle (points) holding every pixel of `area` that passes; empty when none.
inline kit::Rect bounds(const kit::Image& image, const kit::Rect& area, const Test& test) {
    // The minima start above any pixel and the maxima below, so the first hit sets all four; x1
    // still at -1 means that nothing passed.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    each(image, area, [&](int x, int y, const Rgba& c) {
        if (!test(c))
            return;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    });
    if (x1 < 0)
        return {};
    double s = image.scale();
    // The last pixel belongs to the box, hence the + 1: pixels 20 to 29 at scale 2 give x 10 and
    // width 5.
    return {x0 / s, y0 / s, (x1 + 1 - x0) / s, (y1 + 1 - y0) / s};
}

// One channel below 245 is enough, which leaves room for faint off-white. Alpha is ignored, so a
// transparent black pixel counts as not white.
inline bool notWhite(const Rgba& c) {
    return c.r < 245 || c.g < 245 || c.b < 245;
}

// The default slack of half a point is one pixel at scale 2.
inline bool contains(const kit::Rect& outer, const kit::Rect& inner, double slack = 0.5) {
    return inner.minX() >= outer.minX() - slack && inner.minY() >= outer.minY() - slack &&
           inner.maxX() <= outer.maxX() + slack && inner.maxY() <= outer.maxY() + slack;
}

// Keeps a picture for a person to look at when CAMPUSCARD_KEEP_PICTURES names a folder.
inline void keep(const kit::Image& image, std::string name) {
    const char* dir = std::getenv("CAMPUSCARD_KEEP_PICTURES");
    if (!dir || !*dir)
        return;
    // Names of parameterised tests contain a slash, which would otherwise be taken for a folder.
    std::replace(name.begin(), name.end(), '/', '_');
    std::filesystem::create_directories(dir);
    kit::writeFileAtomically(std::filesystem::path(dir) / (name + ".png"), image.pngData());
}

}  // namespace probe
