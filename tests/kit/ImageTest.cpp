// kit::Image: decoding PNG and JPEG from bytes and files, refusing what is not a picture, named
// bundle images (scale 2 for "@2x", placeholders for missing ones), PNG round trips, and the
// fit-and-centre scaling with its transparent bands, also of a picture still decoding.
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <cstdlib>
#include <fstream>

#include "kit/base/AppPaths.h"
#include "kit/base/Settings.h"
#include "kit/testing/TempHome.h"
#include "kit/ui/Image.h"
#include "tests/support/LargePng.h"

using kit::Image;
using kit::Size;

namespace {

// A picture of w by h pixels where every pixel has the colour `rgba` (0xRRGGBBAA).
std::shared_ptr<Image> solid(int w, int h, uint32_t rgba) {
    // The buffer holds four bytes per pixel in the order red, green, blue, alpha, so the loop
    // steps by 4 and writes the top byte of `rgba` first. 0x11223344 is stored as 11 22 33 44.
    auto image = Image::blank(w, h);
    auto& p = image->mutablePixels();
    for (size_t i = 0; i < p.size(); i += 4) {
        p[i] = rgba >> 24;
        p[i + 1] = (rgba >> 16) & 0xFF;
        p[i + 2] = (rgba >> 8) & 0xFF;
        p[i + 3] = rgba & 0xFF;
    }
    return image;
}

void setPixel(Image& image, int x, int y, uint32_t rgba) {
    // Rows lie one after another, so the byte index is (y * width + x) * 4. In a 3 x 2 picture the
    // pixel (2, 1) starts at (1 * 3 + 2) * 4 = 20, the last four of 24 bytes. Nothing checks x and
    // y here: the caller must keep them inside the picture.
    uint8_t* q = &image.mutablePixels()[(static_cast<size_t>(y) * image.pixelWidth() + x) * 4];
    q[0] = rgba >> 24;
    q[1] = (rgba >> 16) & 0xFF;
    q[2] = (rgba >> 8) & 0xFF;
    q[3] = rgba & 0xFF;
}

uint8_t alphaAt(const Image& image, int x, int y) {
    // pixelAt packs a pixel as 0xRRGGBBAA, so alpha is the lowest byte and `>> 8` elsewhere leaves
    // the bare colour.
    return image.pixelAt(x, y) & 0xFF;
}

std::string jpegOf(const Image& image) {
    std::string out;
    stbi_write_jpg_to_func(
        [](void* ctx, void* data, int size) {
            // The writer may deliver the file in several pieces, so each call has to append to the
            // string behind `ctx`.
            static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size);
        },
        &out, image.pixelWidth(), image.pixelHeight(), 4, image.pixels().data(), 95);
    return out;
}

}  // namespace

class ImageTest : public ::testing::Test {
protected:
    kit::testing::TempHome home;
};

TEST_F(ImageTest, PngRoundTripKeepsEveryPixelAndJpegDecodes) {
    auto original = solid(3, 2, 0x11223344);
    // One pixel differs from the rest, in the last column and row, so swapped axes or a lost final
    // pixel would show. Both alphas are below 0xFF, so the comparison also demands that colours
    // survive beside partial transparency.
    setPixel(*original, 2, 1, 0xFF000080);
    std::string png = original->pngData();
    ASSERT_FALSE(png.empty());
    auto decoded = Image::fromBytes(png, 2);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixels(), original->pixels());
    EXPECT_EQ(decoded->pixelAt(2, 1), 0xFF000080u);
    // Scale 2 halves the pixel counts into points: 3 x 2 pixels give 1.5 x 1, and the half point
    // is kept.
    EXPECT_EQ(decoded->size(), (Size{1.5, 1}));
    EXPECT_EQ(decoded->pixelAt(3, 0), 0u);  // outside

    std::string jpeg = jpegOf(*solid(16, 8, 0x2080F0FF));
    auto fromJpeg = Image::fromBytes(jpeg);
    ASSERT_TRUE(fromJpeg);
    EXPECT_EQ(fromJpeg->pixelWidth(), 16);
    EXPECT_EQ(fromJpeg->pixelHeight(), 8);
    uint32_t p = fromJpeg->pixelAt(5, 5);
    // JPEG is lossy, so each colour channel may drift a little. It also stores no alpha, so the
    // decoded pixel has to be fully opaque, which is checked exactly.
    EXPECT_NEAR(int(p >> 24), 0x20, 6);
    EXPECT_NEAR(int((p >> 16) & 0xFF), 0x80, 6);
    EXPECT_NEAR(int((p >> 8) & 0xFF), 0xF0, 6);
    EXPECT_EQ(p & 0xFF, 0xFFu);

    auto file = home.path() / "photo.png";
    ASSERT_TRUE(kit::writeFileAtomically(file, png));
    auto viaFile = Image::fromFile(file);
    ASSERT_TRUE(viaFile);
    EXPECT_EQ(viaFile->pixels(), original->pixels());
}

TEST_F(ImageTest, WhatIsNotAPictureGivesNull) {
    std::string png = solid(4, 4, 0xFFFFFFFF)->pngData();
    // Nothing at all, a text, a PNG cut in half and a bare eight-byte PNG signature: the last two
    // begin like a picture, so a check of the first bytes alone would let them pass.
    for (std::string bytes : {std::string(), std::string("<html><body>500</body></html>"),
                              png.substr(0, png.size() / 2), std::string("\x89PNG\r\n\x1a\n")}) {
        EXPECT_FALSE(Image::fromBytes(bytes)) << bytes.size() << " bytes";
    }
    EXPECT_FALSE(Image::fromFile(home.path() / "missing.png"));
    EXPECT_FALSE(Image::fromFile(home.path()));  // a folder
}

// Damaged or hostile pictures from a page or the server that lie about their structure are
// refused before they are decoded, at once or on the background queue: a JPEG Huffman table
// claiming more codes than the decoder's tables of 256 hold (it would write past them), and a
// PNG chunk longer than the bytes that follow (the decoder would make room for gigabytes).
TEST_F(ImageTest, APictureThatLiesAboutItsStructureIsNoPicture) {
    std::string jpeg = jpegOf(*solid(16, 8, 0x2080F0FF));
    ASSERT_TRUE(Image::fromBytes(jpeg));
    size_t table = jpeg.find("\xFF\xC4");
    ASSERT_NE(table, std::string::npos);
    std::string manyCodes = jpeg;
    manyCodes[table + 4 + 15] = '\xFF';  // codes of 15 bits
    manyCodes[table + 4 + 16] = '\xFF';  // codes of 16 bits: 510 codes and more in all

    std::string png = solid(8, 6, 0x11223344)->pngData();
    ASSERT_TRUE(Image::fromBytes(png));
    size_t data = png.find("IDAT");
    ASSERT_NE(data, std::string::npos);
    std::string longChunk = png;
    longChunk.replace(data - 4, 4, "\x7F\xFF\xFF\xF0");  // 2 GB of picture data, it says

    for (const std::string& hostile : {manyCodes, "\xFF\xFF\xFF" + manyCodes, longChunk}) {
        EXPECT_FALSE(Image::fromBytes(hostile));
        EXPECT_FALSE(Image::decodedLater(hostile));
        EXPECT_FALSE(Image::exceedsPixelLimit(hostile));
    }
}

TEST_F(ImageTest, PicturesBeyondThePixelLimitAreNeverDecoded) {
    auto small = Image::fromBytes(testsupport::largePng(64, 32));
    ASSERT_TRUE(small);  // the test's pictures are valid PNGs
    EXPECT_EQ(small->pixelWidth(), 64);
    EXPECT_EQ(small->pixelAt(63, 31), 0x000000FFu);

    std::string bomb = testsupport::largePng(8192, 8192);
    // The file is small but would unfold to 8192 * 8192 * 4 bytes, 256 MiB. The size of the file
    // therefore says nothing about the memory needed, and the dimensions must be judged before the
    // pixels are decoded.
    EXPECT_LT(bomb.size(), 300u * 1024);
    EXPECT_TRUE(Image::exceedsPixelLimit(bomb));
    EXPECT_FALSE(Image::fromBytes(bomb));
    // These hold just 4097 pixels each, so they are refused for the length of one side and not for
    // their area. Both directions are tried because width and height each have to be checked.
    EXPECT_FALSE(Image::fromBytes(testsupport::largePng(4097, 1)));
    EXPECT_FALSE(Image::fromBytes(testsupport::largePng(1, 4097)));
    // Bytes without readable dimensions do not count as too large; fromBytes turns them down on
    // its own.
    EXPECT_FALSE(Image::exceedsPixelLimit("not a picture"));

    // The limit applies to a side and includes its own value: 100 x 100 passes although it has
    // 10000 pixels, while 101 x 1 does not. The change has to reach the very next decode.
    kit::Settings::shared().set("imageMaxPixels", "100");
    EXPECT_TRUE(Image::fromBytes(testsupport::largePng(100, 100)));
    EXPECT_FALSE(Image::fromBytes(testsupport::largePng(101, 1)));
}

TEST_F(ImageTest, NamedImagesComeFromTheBundleAndMissingOnesArePlaceholders) {
    auto folder = home.path() / "resources";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(
        kit::writeFileAtomically(folder / "tab_icon@2x.png", solid(60, 40, 0xFF0000FF)->pngData()));
    ASSERT_TRUE(kit::writeFileAtomically(folder / "plain.png", solid(5, 5, 0xFF0000FF)->pngData()));
    ASSERT_TRUE(kit::writeFileAtomically(folder / "broken.png", "not a png"));
    const char* before = std::getenv("CAMPUSCARD_RESOURCES");
    // The value is copied because setenv may invalidate the pointer getenv returned. Afterwards
    // `before` serves only as a flag that tells an unset variable from one set to an empty text.
    std::string saved = before ? before : "";
    ::setenv("CAMPUSCARD_RESOURCES", folder.c_str(), 1);

    auto retina = Image::named("tab_icon");
    auto plain = Image::named("plain.png");
    auto broken = Image::named("broken.png");
    auto missing = Image::named("headImage.png");

    // The environment is put back before the first check on the images, since a failing ASSERT
    // leaves the test at once and would otherwise leave later tests with this folder.
    if (before)
        ::setenv("CAMPUSCARD_RESOURCES", saved.c_str(), 1);
    else
        ::unsetenv("CAMPUSCARD_RESOURCES");

    ASSERT_FALSE(retina->isPlaceholder());
    EXPECT_EQ(retina->scale(), 2);
    EXPECT_EQ(retina->size(), (Size{30, 20}));
    EXPECT_EQ(retina->name(), "tab_icon");
    EXPECT_EQ(plain->scale(), 1);
    EXPECT_EQ(plain->size(), (Size{5, 5}));
    // A file that exists but does not decode is treated like a missing one: the caller gets an
    // object without size or data, not a null pointer.
    for (const auto& p : {broken, missing}) {
        EXPECT_TRUE(p->isPlaceholder());
        EXPECT_EQ(p->size(), (Size{0, 0}));
        EXPECT_TRUE(p->pngData().empty());
    }
    EXPECT_EQ(missing->name(), "headImage.png");
}

TEST_F(ImageTest, ScalingFitsCentresAndLeavesTransparentBands) {
    struct Case {
        int w, h;
        Size target;
        int band;  // rows (or columns) above (or left of) the picture that stay clear
        bool vertical;
    };
    // 200 x 100 into 50 x 50: the picture is 50 x 25 at a vertical offset of 12.5.
    for (Case c : {Case{200, 100, {50, 50}, 12, true}, Case{100, 200, {50, 50}, 12, false},
                   Case{40, 10, {20, 20}, 7, true}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        auto scaled = solid(c.w, c.h, 0x3366CCFF)->imageByScalingToSize(c.target);
        ASSERT_FALSE(scaled->isPlaceholder());
        EXPECT_EQ(scaled->scale(), 1);
        EXPECT_EQ(scaled->size(), c.target);
        int n = static_cast<int>(c.target.height);
        auto at = [&](int along, int across) {
            return c.vertical ? scaled->pixelAt(across, along) : scaled->pixelAt(along, across);
        };
        for (int across = 0; across < n; ++across) {
            for (int i = 0; i < c.band; ++i) {
                ASSERT_EQ(at(i, across), 0u) << i;
                ASSERT_EQ(at(n - 1 - i, across), 0u) << i;
            }
            // The half-covered edge lines are half transparent, the inside fully covered.
            EXPECT_NEAR(at(c.band, across) & 0xFF, 128, 1);
            EXPECT_NEAR(at(n - 1 - c.band, across) & 0xFF, 128, 1);
            // Held premultiplied, as drawn: a half-covered colour reads back within its rounding.
            for (int shift : {24, 16, 8})
                EXPECT_NEAR(int((at(c.band, across) >> shift) & 0xFF),
                            int((0x3366CCFFu >> shift) & 0xFF), 1);
            EXPECT_EQ(at(n / 2, across), 0x3366CCFFu);
            EXPECT_EQ(at(c.band + 1, across), 0x3366CCFFu);
        }
    }
}

TEST_F(ImageTest, ScalingAveragesWithoutTintFromTransparentPixelsAndKeepsEqualSizes) {
    auto image = Image::blank(2, 2);
    setPixel(*image, 0, 0, 0x0000FFFF);  // opaque blue
    setPixel(*image, 1, 0, 0xFF000000);  // fully transparent red
    setPixel(*image, 0, 1, 0x0000FFFF);
    setPixel(*image, 1, 1, 0xFF000000);
    // Colours have to be weighted by alpha. The two red pixels weigh nothing, so the colour stays
    // blue, while alpha is the plain mean (255 + 0 + 255 + 0) / 4 = 127.5.
    auto one = image->imageByScalingToSize({1, 1});
    EXPECT_EQ(one->pixelAt(0, 0) >> 8, 0x0000FFu);  // blue, not purple
    EXPECT_NEAR(alphaAt(*one, 0, 0), 128, 1);

    auto pattern = solid(3, 2, 0x204060FF);
    setPixel(*pattern, 1, 0, 0xF0E0D080);
    setPixel(*pattern, 2, 1, 0x00000000);
    // At an unchanged size the bytes must come back exactly, without rounding, even for half and
    // fully transparent pixels.
    auto same = pattern->imageByScalingToSize({3, 2});
    EXPECT_EQ(same->pixels(), pattern->pixels());

    // A picture of scale 2 counts in points: 4 x 4 pixels are 2 x 2 points, drawn unscaled.
    auto retina = solid(4, 4, 0x102030FF);
    // Going through PNG bytes lets the test set the scale to 2.
    retina = Image::fromBytes(retina->pngData(), 2);
    auto fromRetina = retina->imageByScalingToSize({2, 2});
    EXPECT_EQ(fromRetina->pixelWidth(), 2);
    EXPECT_EQ(fromRetina->pixelAt(1, 1), 0x102030FFu);

    auto placeholder = Image::named("no-such-icon")->imageByScalingToSize({30, 30});
    // A placeholder has no pixels to scale, but takes on the size asked for and keeps its name, so
    // layout can still count on the size.
    EXPECT_TRUE(placeholder->isPlaceholder());
    EXPECT_EQ(placeholder->size(), (Size{30, 30}));
    EXPECT_EQ(placeholder->name(), "no-such-icon");
    // A target without width can hold no pixels, so even a real source gives a placeholder.
    EXPECT_TRUE(image->imageByScalingToSize({0, 10})->isPlaceholder());
}

TEST_F(ImageTest, AScaledPictureWaitsForItsSourceAndIsAPlaceholderWhenTheSourceFails) {
    auto picture = Image::blank(64, 32);
    // Red is x * 4, at most 252, and green y * 8, at most 248, so neither spills into the next
    // channel. The gradient makes a misplaced pixel visible, which a single colour would hide.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            setPixel(*picture, x, y, (uint32_t(x * 4) << 24) | (uint32_t(y * 8) << 16) | 0x80FF);
    std::string png = picture->pngData();
    auto eager = Image::fromBytes(png)->imageByScalingToSize({16, 16});
    // Scaled while its source still decodes: the same pixels, once they are read.
    auto later = Image::decodedLater(png)->imageByScalingToSize({16, 16});
    EXPECT_EQ(later->size(), (Size{16, 16}));
    EXPECT_EQ(later->pixels(), eager->pixels());
    EXPECT_FALSE(later->isPlaceholder());

    // A source whose header reads but whose pixels do not decode scales to a placeholder of
    // the size asked for.
    auto broken = Image::decodedLater(png.substr(0, png.size() / 2));
    // Unlike fromBytes, decodedLater returns an object for a truncated PNG; the failure shows only
    // once the pixels are wanted.
    ASSERT_TRUE(broken);
    auto scaled = broken->imageByScalingToSize({16, 16});
    EXPECT_EQ(scaled->size(), (Size{16, 16}));
    EXPECT_TRUE(scaled->pixels().empty());
    EXPECT_TRUE(scaled->isPlaceholder());
    EXPECT_TRUE(scaled->pngData().empty());
}
