// PngEncoder: pixels as PNG bytes, at a zlib level of the caller's choosing.
//
// The renderer writes every script shot with it: a shot is compressed at zlib's fastest level,
// which costs a fraction of the default level's time and stays lossless. Rows are stored with
// the "Sub" filter, which suits the flat colours of screens, and compressed as they are
// filtered, so encoding holds no second copy of the picture. Pure function: any thread.
#pragma once

#include <cstdint>
#include <string>

#include <zlib.h>

namespace kit {

class PngEncoder {
public:
    // `rgba` holds height rows of `stride` bytes, each starting with width * 4 bytes of straight
    // RGBA. Returns the PNG file's bytes, empty when the sizes are not usable.
    static std::string encode(const uint8_t* rgba, int width, int height, size_t stride,
                              int level = Z_BEST_SPEED);
    // The same for rows of premultiplied ARGB words in the machine's order (a cairo image
    // surface's data), written as straight RGBA as kit::Image reads them.
    static std::string encodePremultiplied(const uint8_t* argb, int width, int height,
                                           size_t stride, int level = Z_BEST_SPEED);
};

}  // namespace kit
