// Image: a decoded picture in memory (straight RGBA, 8 bits a channel), with its size in points.
//
// Images come from the bundle by name, from bytes (PNG or JPEG), from a file, or are made
// blank. A named image the bundle lacks still exists as a placeholder that keeps its name and
// has no pixels, so screens lay out as usual and the renderer draws a labelled placeholder.
// Bundle images and pictures made with decodedLater() know their size at once and decode their
// pixels on a background queue: whoever reads the pixels first waits for them, so a screen that
// only lays out never pays for the decoding on the main thread. In the same way a scaled image
// computes its pixels when they are first read, not when it is made.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/ui/Geometry.h"

namespace kit {

class Image : public std::enable_shared_from_this<Image> {
public:
    // The bundle's image of that name ("topbar", "topbar.png"); a "@2x" file has scale 2.
    // Never null: a missing resource gives a placeholder (isPlaceholder()). Bundle images are
    // decoded once and shared: do not change their pixels.
    static std::shared_ptr<Image> named(const std::string& name);
    // Decodes PNG or JPEG bytes; null when they are not a picture, or a picture wider or higher
    // than Settings::imageMaxPixels (which is never decoded).
    static std::shared_ptr<Image> fromBytes(std::string_view bytes, double scale = 1);
    static std::shared_ptr<Image> fromFile(const std::filesystem::path& file, double scale = 1);
    // As fromBytes, with the size read now and the pixels decoded on a background queue; null
    // when the bytes are not a picture (a picture whose pixels then fail to decode is a
    // placeholder of its size).
    static std::shared_ptr<Image> decodedLater(std::string bytes, double scale = 1);
    // True for the bytes of a picture wider or higher than the limit (read from its header only).
    static bool exceedsPixelLimit(std::string_view bytes);
    static bool fileExceedsPixelLimit(const std::filesystem::path& file);
    // A transparent image of `pixelWidth` by `pixelHeight` pixels.
    static std::shared_ptr<Image> blank(int pixelWidth, int pixelHeight, double scale = 1);

    const std::string& name() const { return name_; }
    bool isPlaceholder() const;
    // Size in points: pixels divided by scale (a placeholder: 0 by 0 unless given).
    Size size() const;
    double scale() const { return scale_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    // Row-major RGBA bytes, pixelWidth * pixelHeight * 4 (waiting for them while they decode).
    const std::vector<uint8_t>& pixels() const;
    std::vector<uint8_t>& mutablePixels();

    // The pixel at (x, y) as 0xRRGGBBAA; 0 outside the image.
    uint32_t pixelAt(int x, int y) const;

    // This image scaled to fit `size` (in pixels of scale 1), keeping its proportions, centred,
    // with transparent bands where the proportions differ. The size is known at once; the
    // pixels are computed from this image's when first read, so change no pixels of an image
    // after scaling it (one whose pixels fail to decode scales to a placeholder of that size).
    std::shared_ptr<Image> imageByScalingToSize(Size size) const;

    // Encodes the image as PNG bytes (empty for a placeholder).
    std::string pngData() const;

    Image(std::string name, int pixelWidth, int pixelHeight, double scale,
          std::vector<uint8_t> pixels);
    // Shared through shared_ptr only: a copy would share the pixels still decoding.
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

private:
    struct Decoding;
    // Takes the pixels of a decoding under way, or computes the deferred ones (main thread).
    void awaitPixels() const;
    // The pixels of `source` scaled to fit W by H (empty when it has none).
    static std::vector<uint8_t> scaledPixels(const Image& source, double W, double H);

    std::string name_;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    double scale_ = 1;
    mutable std::vector<uint8_t> pixels_;
    mutable std::shared_ptr<Decoding> decoding_;
    mutable std::function<std::vector<uint8_t>()> deferred_;  // pixels computed on first read
};

}  // namespace kit
