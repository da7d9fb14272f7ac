// PngPicture: the sample school's pictures, drawn in code and encoded as PNG files.
//
// The banner and welcome pictures are vertical gradients with a lighter band; a user photo is
// a plain head-and-shoulders figure on a background. Pictures are made once at start-up and
// served as bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sampleserver {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    // "#rrggbb"; nullopt for anything else.
    static std::optional<Rgb> fromText(const std::string& text);
};

class PngPicture {
public:
    static std::string gradient(int width, int height, Rgb top, Rgb bottom);
    static std::string portrait(int width, int height, Rgb background, Rgb figure);
};

}  // namespace sampleserver
