#include "sampleserver/PngPicture.h"

#include <vector>

// The encoder is a third-party single-header library; its own code is not held to our warnings.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace sampleserver {

namespace {

// Adding 0.5 before the cast rounds to nearest instead of down. With t from 0 to 1 the result
// stays within a byte: mix(200, 255, 0.35) is 200 + 19.25 + 0.5 = 219.75, stored as 219.
uint8_t mix(uint8_t a, uint8_t b, double t) {
    return static_cast<uint8_t>(a + (b - a) * t + 0.5);
}

std::string encode(int width, int height, const std::vector<uint8_t>& rgb) {
    // The pictures are flat along their rows, so the "sub" filter and light compression give
    // small files at once; the encoder's default tries every filter on every row. The two are
    // the encoder's globals: set once, before the first picture, not by every worker thread.
    static const bool configured = [] {
        stbi_write_force_png_filter = 1;
        stbi_write_png_compression_level = 2;
        return true;
    }();
    (void)configured;
    std::string png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       static_cast<size_t>(size));
        },
        &png, width, height, 3, rgb.data(), width * 3);
    return png;
}

}  // namespace

std::optional<Rgb> Rgb::fromText(const std::string& text) {
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    uint8_t parts[3];
    for (int i = 0; i < 3; ++i) {
        int value = 0;
        for (int k = 1; k <= 2; ++k) {
            // Pair i sits at positions 2i + 1 and 2i + 2, just after the "#". The digits "1a" give
            // 1 * 16 + 10 = 26.
            char c = text[static_cast<size_t>(2 * i + k)];
            int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
            if (d < 0)
                return std::nullopt;
            value = value * 16 + d;
        }
        parts[i] = static_cast<uint8_t>(value);
    }
    return Rgb{parts[0], parts[1], parts[2]};
}

std::string PngPicture::gradient(int width, int height, Rgb top, Rgb bottom) {
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        // The first row is exactly top and the last exactly bottom. A single row takes top, which
        // avoids a division by zero.
        double t = height > 1 ? static_cast<double>(y) / (height - 1) : 0;
        Rgb row{mix(top.r, bottom.r, t), mix(top.g, bottom.g, t), mix(top.b, bottom.b, t)};
        // A lighter band across the middle fifth, so the pictures tell apart at a glance.
        bool band = y >= height * 2 / 5 && y < height * 3 / 5;
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            // In a picture 100 rows high the band covers rows 40 to 59, each moved 35% of the way
            // to white.
            p[0] = band ? mix(row.r, 255, 0.35) : row.r;
            p[1] = band ? mix(row.g, 255, 0.35) : row.g;
            p[2] = band ? mix(row.b, 255, 0.35) : row.b;
        }
    }
    return encode(width, height, rgb);
}

std::string PngPicture::portrait(int width, int height, Rgb background, Rgb figure) {
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    // The head radius depends on the width alone, so the head stays a circle in any format. At 100
    // by 100 it spans rows 14 to 58, and the shoulder ellipse, centred just below the picture,
    // begins at row 60.
    double cx = width / 2.0, headY = height * 0.36, headR = width * 0.22;
    double shoulderY = height * 1.02, shoulderRx = width * 0.45, shoulderRy = height * 0.42;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double hx = (x - cx) / headR, hy = (y - headY) / headR;
            double sx = (x - cx) / shoulderRx, sy = (y - shoulderY) / shoulderRy;
            bool inFigure = hx * hx + hy * hy <= 1 || sx * sx + sy * sy <= 1;
            Rgb c = inFigure ? figure : background;
            uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    }
    return encode(width, height, rgb);
}

}  // namespace sampleserver
