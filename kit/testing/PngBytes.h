// PngBytes: the bytes of a PNG picture of any size, made a row at a time, for tests and
// benchmarks that serve large pictures (a 4096 by 4096 picture needs no 64 MB image to make).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kit::testing {

// An 8-bit RGBA PNG of `width` by `height` pixels; `row(y, rgba)` fills row y (width * 4 bytes).
std::string pngBytes(int width, int height, const std::function<void(int y, uint8_t* rgba)>& row);

// A PNG of one opaque colour.
std::string solidPngBytes(int width, int height, uint8_t r, uint8_t g, uint8_t b);

}  // namespace kit::testing
