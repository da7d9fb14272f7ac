// Image: a decoded picture in memory, with its size in points.
//
// An image holds its pixels once, in the form the renderer draws them: a cairo image surface of
// premultiplied ARGB (32-bit words in the machine's order), made where the picture is decoded.
// Reads of pixels give straight RGBA, 8 bits a channel, as drawn: a colour under an alpha below
// 255 comes back to within the rounding of premultiplication, and a wholly transparent pixel
// reads as 0.
//
// Images come from the bundle by name, from bytes (PNG or JPEG), from a file, or are made
// blank. A named image the bundle lacks still exists as a placeholder that keeps its name and
// has no pixels, so screens lay out as usual and the renderer draws a labelled placeholder.
// Bundle images and pictures made with decodedLater() know their size at once and decode their
// pixels on a background queue (decodedWhenAsked(): once they are first needed), and a scaled image
// computes its pixels on one as well: whoever reads the pixels first waits for what is still under
// way, so a screen that only lays out never pays for decoding or scaling on the main thread. Main
// thread only (the background work is the image's own).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/ui/Geometry.h"

typedef struct _cairo_surface cairo_surface_t;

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
    // As decodedLater, calling `decoded` on the decoding queue once the pixels are made, with
    // whether they decoded (not when the bytes are no picture and null is returned).
    static std::shared_ptr<Image> decodedLater(std::string bytes, double scale,
                                               std::function<void(bool)> decoded);
    // As decodedLater, with the decoding queued only at the first need of the pixels: a read of
    // them, a scaling (which then decodes and scales in one go, on one queue) or whenDecoded().
    // A picture that turns out not to be shown costs no decoding.
    static std::shared_ptr<Image> decodedWhenAsked(std::string bytes, double scale = 1);
    // True for the bytes of a picture wider or higher than the limit (read from its header only).
    static bool exceedsPixelLimit(std::string_view bytes);
    static bool fileExceedsPixelLimit(const std::filesystem::path& file);
    // A transparent image of `pixelWidth` by `pixelHeight` pixels.
    static std::shared_ptr<Image> blank(int pixelWidth, int pixelHeight, double scale = 1);
    // Straight RGBA bytes of `count` premultiplied ARGB words (a row of a surface), as pixel
    // reads give them.
    static void straightRow(const uint32_t* argb, int count, uint8_t* rgba);
    // A copy of the pixels of a cairo image surface in premultiplied ARGB (a drawn frame); null
    // for a surface of another kind.
    static std::shared_ptr<Image> copyOfSurface(cairo_surface_t* surface, double scale = 1);

    const std::string& name() const { return name_; }
    bool isPlaceholder() const;
    // Size in points: pixels divided by scale (a placeholder: 0 by 0 unless given).
    Size size() const;
    double scale() const { return scale_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    // The pixels as row-major straight RGBA bytes, pixelWidth * pixelHeight * 4 (empty for a
    // placeholder): a copy made for the caller, waiting for pixels still to come.
    std::vector<uint8_t> pixels() const;
    // Straight RGBA bytes to change the pixels in place. They are a copy that the image takes
    // back at the next read of its pixels (pixels, pixelAt, surface, pngData, scaling); the
    // reference is good until then.
    std::vector<uint8_t>& mutablePixels();

    // The pixel at (x, y) as 0xRRGGBBAA; 0 outside the image.
    uint32_t pixelAt(int x, int y) const;

    // The pixels as the renderer draws them (null for a placeholder), waiting for pixels still to
    // come. The image keeps the surface: the caller neither destroys it nor draws into it.
    cairo_surface_t* surface() const;

    // This image scaled to fit `size` (in pixels of scale 1), keeping its proportions, centred,
    // with transparent bands where the proportions differ. The size is known at once; the pixels
    // are computed from this image's on a background queue, so change no pixels of an image after
    // scaling it (one whose pixels fail to decode scales to a placeholder of that size).
    std::shared_ptr<Image> imageByScalingToSize(Size size) const;

    // Calls `done` on the main run loop once the pixels are made (decoded or scaled), starting
    // a decoding that waits to be asked; at the next turn for an image whose pixels are there.
    // Reading the pixels then does not wait.
    void whenDecoded(std::function<void()> done) const;
    // Queues a decoding that waits to be asked (nothing for other images).
    void startDecoding() const;

    // Encodes the image as PNG bytes (empty for a placeholder).
    std::string pngData() const;

    // `pixels`: straight RGBA, pixelWidth * pixelHeight * 4 bytes (any other length gives a
    // placeholder of that size).
    Image(std::string name, int pixelWidth, int pixelHeight, double scale,
          std::vector<uint8_t> pixels);
    ~Image();
    // Shared through shared_ptr only: a copy would share the pixels still to come.
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

private:
    struct Pending;
    // Takes the pixels of the work under way (waiting for it) and any changed pixels back.
    void settle() const;
    void takeChangedPixels() const;

    std::string name_;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    double scale_ = 1;
    mutable cairo_surface_t* surface_ = nullptr;             // one reference, null without pixels
    mutable std::shared_ptr<Pending> pending_;               // pixels being decoded or scaled
    mutable std::unique_ptr<std::vector<uint8_t>> changed_;  // handed out by mutablePixels
};

}  // namespace kit
