// PngEncoder: straight RGBA pixels as PNG bytes, at a zlib level of the caller's choosing.
//
// The renderer writes every script shot with it: a shot is compressed at zlib's fastest level,
// which costs a fraction of the default level's time and stays lossless. Rows are stored with
// the "Sub" filter, which suits the flat colours of screens. Pure function: any thread.
#pragma once

#include <cstdint>
#include <string>

#include <zlib.h>

namespace kit {

class PngEncoder {
public:
    // `rgba` holds height rows of `stride` bytes, each starting with width * 4 bytes of RGBA.
    // Returns the PNG file's bytes, empty when the sizes are not usable.
    static std::string encode(const uint8_t* rgba, int width, int height, size_t stride,
                              int level = Z_BEST_SPEED);
};

}  // namespace kit
