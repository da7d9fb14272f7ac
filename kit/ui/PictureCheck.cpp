#include "kit/ui/PictureCheck.h"

#include <cstddef>
#include <cstdint>

namespace kit {

namespace {

// The byte at `i`, 0 past the end (as the decoder reads a file that ends early).
uint8_t at(std::string_view bytes, size_t i) {
    return i < bytes.size() ? static_cast<uint8_t>(bytes[i]) : 0;
}

// The tables of one DHT segment whose data (after its length) runs from `begin` to `end`.
bool tablesAreSound(std::string_view bytes, size_t begin, size_t end) {
    size_t i = begin;
    while (i < end) {
        const uint8_t classAndNumber = at(bytes, i);
        if ((classAndNumber >> 4) > 1 || (classAndNumber & 15) > 3)
            return false;
        size_t codes = 0;
        for (size_t k = 1; k <= 16; ++k)
            codes += at(bytes, i + k);
        if (codes > 256)
            return false;
        i += 17 + codes;
    }
    return true;
}

bool jpegTablesAreSound(std::string_view bytes) {
    // Every marker of the file is looked at, those between the scans of a progressive picture
    // included: inside a scan's coded data a 0xFF is always followed by 0x00 (a stuffed byte) or
    // a restart marker, so any other 0xFF pair there is a marker too.
    size_t i = 2;
    while (i + 1 < bytes.size()) {
        if (at(bytes, i) != 0xFF) {
            ++i;
            continue;
        }
        const uint8_t marker = at(bytes, i + 1);
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            i += 2;  // stuffed byte, TEM, restart markers and SOI have no length
            continue;
        }
        if (marker == 0xD9)
            return true;
        const size_t length = (size_t{at(bytes, i + 2)} << 8) | at(bytes, i + 3);
        if (length < 2)
            return true;  // the decoder refuses the segment itself
        if (marker == 0xC4 && !tablesAreSound(bytes, i + 4, i + 2 + length))
            return false;
        i += 2 + length;
    }
    return true;
}

uint32_t bigEndian32(std::string_view bytes, size_t i) {
    return (uint32_t{at(bytes, i)} << 24) | (uint32_t{at(bytes, i + 1)} << 16) |
           (uint32_t{at(bytes, i + 2)} << 8) | at(bytes, i + 3);
}

// No chunk claims more than 16 MB beyond the bytes the picture has, so the room the decoder makes
// is bounded (a picture cut short by its transfer still reaches the decoder, which makes it a
// placeholder).
bool pngChunksFit(std::string_view bytes) {
    constexpr size_t kSlack = size_t{1} << 24;
    size_t i = 8;  // past the signature
    while (i + 8 <= bytes.size()) {
        const size_t length = bigEndian32(bytes, i);
        if (length > bytes.size() + kSlack)
            return false;
        if (bytes.substr(i + 4, 4) == "IEND")
            return true;
        i += 12 + length;
    }
    return true;
}

}  // namespace

bool pictureIsSound(std::string_view bytes) {
    // The decoder takes any number of 0xFF fill bytes before a JPEG's start marker.
    size_t start = 0;
    while (start < bytes.size() && at(bytes, start) == 0xFF)
        ++start;
    if (start > 0 && at(bytes, start) == 0xD8)
        return jpegTablesAreSound(bytes.substr(start - 1));
    if (bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8))
        return pngChunksFit(bytes);
    return true;
}

}  // namespace kit
