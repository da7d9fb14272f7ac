/*
 * Builds a PNG in memory: the rows are filtered into one buffer, deflated in a single call, and
 * wrapped with the signature and the IHDR, IDAT and IEND chunks. Unusable sizes and a zlib failure
 * both give an empty string.
 */
#include "kit/render/PngEncoder.h"

#include <vector>

namespace kit {

namespace {

void appendBigEndian(std::string& out, uint32_t v) {
    // PNG stores numbers with the most significant byte first: 320 (0x140) becomes 00 00 01 40.
    out += static_cast<char>(v >> 24);
    out += static_cast<char>(v >> 16);
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
}

// The length counts the data alone, while the CRC covers type and data together, hence the joined
// body.
void appendChunk(std::string& out, const char type[4], const std::string& data) {
    appendBigEndian(out, static_cast<uint32_t>(data.size()));
    std::string body(type, 4);
    body += data;
    out += body;
    uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    appendBigEndian(out, static_cast<uint32_t>(crc));
}

}  // namespace

std::string PngEncoder::encode(const uint8_t* rgba, int width, int height, size_t stride,
                               int level) {
    if (!rgba || width <= 0 || height <= 0 || width > (1 << 24) || height > (1 << 24) ||
        stride < static_cast<size_t>(width) * 4)
        return {};
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // Each row: the filter byte (1, "Sub": each byte less the one a pixel before it), then the
    // row.
    std::vector<uint8_t> filtered((rowBytes + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        // Stepping by stride leaves any padding after a row's pixels out of the picture.
        const uint8_t* row = rgba + static_cast<size_t>(y) * stride;
        uint8_t* out = &filtered[(rowBytes + 1) * static_cast<size_t>(y)];
        out[0] = 1;
        // The difference wraps modulo 256, and a decoder undoes it by adding: 5 after 10 is stored
        // as 251. The first pixel has no left neighbour and is kept as it is.
        for (size_t i = 0; i < rowBytes; ++i)
            out[1 + i] = static_cast<uint8_t>(row[i] - (i >= 4 ? row[i - 4] : 0));
    }
    uLongf size = compressBound(static_cast<uLong>(filtered.size()));
    std::string compressed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &size, filtered.data(),
                  static_cast<uLong>(filtered.size()), level) != Z_OK)
        return {};
    // size held the upper bound from compressBound; compress2 has replaced it with the real
    // length.
    compressed.resize(size);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    appendBigEndian(header, static_cast<uint32_t>(width));
    appendBigEndian(header, static_cast<uint32_t>(height));
    header += '\x08';                // bits a channel
    header += '\x06';                // RGBA
    header += std::string(3, '\0');  // deflate, adaptive filtering, no interlace
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", "");
    return png;
}

}  // namespace kit
