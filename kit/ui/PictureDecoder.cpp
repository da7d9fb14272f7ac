#include "kit/ui/PictureDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <limits>

#include <jpeglib.h>
#include <png.h>

#include "kit/ui/PictureCheck.h"

// stb_image reads PNG headers only (libpng decodes their pixels): JPEG, a format damaged pictures
// of the web arrive in, goes through libjpeg-turbo, whose decoder checks its bit reader's state
// where stb's shifts by amounts a damaged entropy-coded segment drives out of range.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 16384
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wtype-limits"
// The PNG decoder copies an empty data chunk into a buffer it has not made yet (a null pointer
// and a length of 0): harmless, but undefined to the sanitizers, which stop the process on it.
// Its copies go through one that copies nothing when there is nothing to copy.
namespace {
inline void* copyBytes(void* to, const void* from, size_t count) {
    return count == 0 ? to : std::memcpy(to, from, count);
}
}  // namespace
#define memcpy copyBytes
#include <stb_image.h>
#undef memcpy
#pragma GCC diagnostic pop

namespace kit {

namespace {

bool isJpeg(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8;
}

bool fitsStb(std::string_view bytes) {
    return !bytes.empty() && bytes.size() <= static_cast<size_t>(std::numeric_limits<int>::max());
}

// A progressive JPEG may hold any number of scans, each a pass over the whole picture; real
// pictures have about ten. More than this is a picture made to hold the decoder.
constexpr int kMaxJpegScans = 500;
// What the decoder may allocate for one picture (the progressive coefficients of the largest
// picture allowed need far less).
constexpr long kMaxJpegMemory = 512L * 1024 * 1024;

// libjpeg reports errors by calling error_exit, which must not return: it jumps back to the
// decoding function, which then releases the decoder.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFailed(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

void jpegSilent(j_common_ptr) {}

void jpegProgress(j_common_ptr info) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxJpegScans)
        jpegFailed(info);
}

// The JPEG decoding proper. It holds no object with a destructor, since an error leaves it by a
// jump; the caller's buffer is only set and written.
bool decodeJpeg(std::string_view bytes, int maxSide, bool headerOnly, PictureSize& size,
                std::unique_ptr<uint8_t[], FreeDecodedBytes>* rgba) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    jpeg_progress_mgr progress;
    std::memset(&info, 0, sizeof info);
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFailed;
    errors.manager.output_message = jpegSilent;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kMaxJpegMemory;
    progress.progress_monitor = jpegProgress;
    info.progress = &progress;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 ||
        info.image_height == 0 || info.image_width > 65535 || info.image_height > 65535) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    size = {static_cast<int>(info.image_width), static_cast<int>(info.image_height)};
    if (headerOnly || size.width > maxSide || size.height > maxSide) {
        jpeg_destroy_decompress(&info);
        return headerOnly;
    }
    // Four-channel pictures are CMYK (Adobe's, stored inverted, or plain); the rest come out
    // as RGBA directly.
    bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    if (static_cast<int>(info.output_width) != size.width ||
        static_cast<int>(info.output_height) != size.height || info.output_components != 4) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    size_t stride = static_cast<size_t>(size.width) * 4;
    size_t total = stride * size.height;
    rgba->reset(static_cast<uint8_t*>(std::calloc(total, 1)));
    if (!*rgba) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgba->get() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    bool inverted = info.saw_Adobe_marker;
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (cmyk) {
        for (size_t i = 0; i < total; i += 4) {
            uint8_t* p = rgba->get() + i;
            int c = p[0], m = p[1], y = p[2], k = p[3];
            if (!inverted) {
                c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
            }
            p[0] = static_cast<uint8_t>(c * k / 255);
            p[1] = static_cast<uint8_t>(m * k / 255);
            p[2] = static_cast<uint8_t>(y * k / 255);
            p[3] = 255;
        }
    }
    return true;
}

}  // namespace

std::optional<PictureSize> pictureSize(std::string_view bytes) {
    if (!fitsStb(bytes) || !pictureIsSound(bytes))
        return std::nullopt;
    PictureSize size;
    if (isJpeg(bytes)) {
        if (!decodeJpeg(bytes, 0, true, size, nullptr))
            return std::nullopt;
        return size;
    }
    int channels = 0;
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                               static_cast<int>(bytes.size()), &size.width, &size.height,
                               &channels) ||
        size.width <= 0 || size.height <= 0)
        return std::nullopt;
    return size;
}

std::optional<DecodedPicture> decodePicture(std::string_view bytes, int maxSide) {
    DecodedPicture picture;
    if (isJpeg(bytes)) {
        // The decoding reads the header itself and refuses a side beyond maxSide before any
        // pixel is made, so the header is read once.
        if (!fitsStb(bytes) || !pictureIsSound(bytes) ||
            !decodeJpeg(bytes, maxSide, false, picture.size, &picture.rgba))
            return std::nullopt;
        return picture;
    }
    auto size = pictureSize(bytes);
    if (!size || size->width > maxSide || size->height > maxSide)
        return std::nullopt;
    // libpng writes the pixels straight into the buffer the picture keeps (with malloc, as the
    // picture frees it), and inflates faster than stb_image. Errors and warnings stay in the
    // image's message: nothing is printed.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        return std::nullopt;
    if (static_cast<int>(png.width) != size->width ||
        static_cast<int>(png.height) != size->height) {
        png_image_free(&png);
        return std::nullopt;
    }
    png.format = PNG_FORMAT_RGBA;
    const size_t total = static_cast<size_t>(size->width) * size->height * 4;
    if (PNG_IMAGE_SIZE(png) != total) {
        png_image_free(&png);
        return std::nullopt;
    }
    picture.rgba.reset(static_cast<uint8_t*>(std::malloc(total)));
    if (!picture.rgba || !png_image_finish_read(&png, nullptr, picture.rgba.get(), 0, nullptr)) {
        png_image_free(&png);
        return std::nullopt;
    }
    picture.size = *size;
    return picture;
}

}  // namespace kit
