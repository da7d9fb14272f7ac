/*
 * Builds a PNG by hand: the signature, then IHDR, one IDAT and IEND, framed by a shared helper.
 * The callback fills one raw row at a time, which goes straight into a zlib stream, so the raw
 * picture is never held whole. The compressed data is, because a chunk's length is written before
 * its data.
 */
#include "kit/testing/PngBytes.h"

#include <zlib.h>

#include <vector>

namespace kit::testing {

namespace {

// Most significant byte first, as PNG requires: 256 becomes 00 00 01 00.
void appendWord(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xff);
}

// The length counts `data` alone, while the checksum covers type and data. `type` must have four
// characters.
void appendChunk(std::string& out, const char* type, const std::string& data) {
    appendWord(out, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    appendWord(out, static_cast<uint32_t>(
                        crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

}  // namespace

std::string pngBytes(int width, int height, const std::function<void(int y, uint8_t* rgba)>& row) {
    std::string out = "\x89PNG\r\n\x1a\n";
    std::string header;
    appendWord(header, static_cast<uint32_t>(width));
    appendWord(header, static_cast<uint32_t>(height));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, no interlace
    appendChunk(out, "IHDR", header);

    z_stream z{};
    deflateInit(&z, Z_DEFAULT_COMPRESSION);
    // The buffer is reused, so bytes that a callback leaves unset keep the previous row's values.
    std::vector<uint8_t> line(1 + static_cast<size_t>(width) * 4, 0);  // filter byte 0: none
    std::vector<uint8_t> buffer(1 << 16);
    std::string data;
    for (int y = 0; y < height; ++y) {
        row(y, line.data() + 1);
        z.next_in = line.data();
        z.avail_in = static_cast<uInt>(line.size());
        const int flush = y == height - 1 ? Z_FINISH : Z_NO_FLUSH;
        // A full output buffer may mean that deflate holds more, so it runs again until it leaves
        // room.
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            deflate(&z, flush);
            data.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    appendChunk(out, "IDAT", data);
    appendChunk(out, "IEND", "");
    return out;
}

std::string solidPngBytes(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    return pngBytes(width, height, [&](int, uint8_t* rgba) {
        for (int x = 0; x < width; ++x, rgba += 4) {
            rgba[0] = r;
            rgba[1] = g;
            rgba[2] = b;
            rgba[3] = 255;
        }
    });
}

}  // namespace kit::testing
