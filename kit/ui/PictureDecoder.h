// PictureDecoder: the size and the pixels of the two picture formats the client shows. JPEG goes
// through libjpeg-turbo, PNG through libpng (stb_image reads its header). Both are judged by
// pictureIsSound first, and neither decoder writes to stderr or ends the process on damaged bytes:
// a picture that does not decode is simply none.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

namespace kit {

struct PictureSize {
    int width = 0;
    int height = 0;
};

// The size a PNG's or JPEG's header gives; nothing for bytes that are no sound picture. Reads
// the header only, so a picture's size is known before any pixel buffer is made.
std::optional<PictureSize> pictureSize(std::string_view bytes);

// 8-bit RGBA pixels, row after row, of a PNG or JPEG picture, with its size; nothing for bytes
// that are no sound picture or that stop decoding on an error. `maxSide` bounds both sides: a
// picture beyond it is refused before its pixels are made. The pixels are the buffer the decoder
// wrote, handed over as they are (never copied), and freed with std::free.
struct FreeDecodedBytes {
    void operator()(uint8_t* bytes) const { std::free(bytes); }
};
struct DecodedPicture {
    PictureSize size;
    std::unique_ptr<uint8_t[], FreeDecodedBytes> rgba;  // size.width * size.height * 4 bytes
};
std::optional<DecodedPicture> decodePicture(std::string_view bytes, int maxSide);

}  // namespace kit
