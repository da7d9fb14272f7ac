/*
 * Builds a PNG in memory from rows of pixels. Both public calls check their input and supply a
 * function that writes one row as straight RGBA; encodeRows filters each row, feeds it to a single
 * zlib stream and wraps the result in the header, data and end chunks. Any failure comes back as
 * an empty string.
 */
#include "kit/render/PngEncoder.h"

#include <cstring>
#include <functional>
#include <vector>

#include "kit/ui/Image.h"

namespace kit {

namespace {

// PNG stores its integers with the high byte first: a width of 320 becomes the bytes 0, 0, 1, 64.
void appendBigEndian(std::string& out, uint32_t v) {
    out += static_cast<char>(v >> 24);
    out += static_cast<char>(v >> 16);
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
}

// A chunk of `type` whose data is the `size` bytes at `data`.
void appendChunk(std::string& out, const char type[4], const char* data, size_t size) {
    appendBigEndian(out, static_cast<uint32_t>(size));
    out.append(type, 4);
    out.append(data, size);
    // The checksum runs over the type and the data but not the length, as PNG defines it, so it is
    // carried from one call into the next.
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(size));
    appendBigEndian(out, static_cast<uint32_t>(crc));
}

// The PNG of `height` rows that `rowAt(y, out)` writes as width * 4 bytes of straight RGBA.
std::string encodeRows(int width, int height, int level,
                       const std::function<void(int, uint8_t*)>& rowAt) {
    // The upper limit keeps a filtered row, at most 67108865 bytes, within zlib's 32-bit input
    // count.
    if (width <= 0 || height <= 0 || width > (1 << 24) || height > (1 << 24))
        return {};
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    z_stream z{};
    if (deflateInit(&z, level) != Z_OK)
        return {};
    std::vector<uint8_t> row(rowBytes);
    // Each row: the filter byte (1, "Sub": each byte less the one a pixel before it), then the
    // row.
    std::vector<uint8_t> filtered(rowBytes + 1);
    std::string compressed;
    std::vector<uint8_t> chunk(1 << 16);
    bool ok = true;
    auto drain = [&](int flush) {
        // A full output buffer may mean more is waiting, so the loop goes on until one comes back
        // partly empty. 150000 pending bytes leave as 65536, 65536 and 18928.
        do {
            z.next_out = chunk.data();
            z.avail_out = static_cast<uInt>(chunk.size());
            int status = deflate(&z, flush);
            if (status == Z_STREAM_ERROR) {
                ok = false;
                return;
            }
            compressed.append(reinterpret_cast<const char*>(chunk.data()),
                              chunk.size() - z.avail_out);
        } while (z.avail_out == 0);
    };
    for (int y = 0; y < height && ok; ++y) {
        rowAt(y, row.data());
        filtered[0] = 1;
        // Differences wrap modulo 256: 203 after 200 is stored as 3, and 5 after 250 as 11. The
        // subtraction reads the unfiltered row, which is why the result goes to a second buffer.
        for (size_t i = 0; i < rowBytes; ++i)
            filtered[1 + i] = static_cast<uint8_t>(row[i] - (i >= 4 ? row[i - 4] : 0));
        z.next_in = filtered.data();
        z.avail_in = static_cast<uInt>(filtered.size());
        drain(Z_NO_FLUSH);
    }
    if (ok) {
        z.next_in = nullptr;
        z.avail_in = 0;
        // Only this call makes zlib write out what it still holds and close the stream.
        drain(Z_FINISH);
    }
    deflateEnd(&z);
    if (!ok)
        return {};

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    appendBigEndian(header, static_cast<uint32_t>(width));
    appendBigEndian(header, static_cast<uint32_t>(height));
    header += '\x08';                // bits a channel
    header += '\x06';                // RGBA
    header += std::string(3, '\0');  // deflate, adaptive filtering, no interlace
    // The bytes around the compressed data come to 57: 8 of signature, 25 for the header chunk and
    // 12 each for framing the data and end chunks.
    png.reserve(compressed.size() + 64);
    appendChunk(png, "IHDR", header.data(), header.size());
    appendChunk(png, "IDAT", compressed.data(), compressed.size());
    appendChunk(png, "IEND", "", 0);
    return png;
}

}  // namespace

std::string PngEncoder::encode(const uint8_t* rgba, int width, int height, size_t stride,
                               int level) {
    // The width is tested before the cast, where a negative one would turn into a huge size. The
    // height is left to encodeRows.
    if (!rgba || width <= 0 || stride < static_cast<size_t>(width) * 4)
        return {};
    return encodeRows(width, height, level, [&](int y, uint8_t* out) {
        std::memcpy(out, rgba + static_cast<size_t>(y) * stride, static_cast<size_t>(width) * 4);
    });
}

std::string PngEncoder::encodePremultiplied(const uint8_t* argb, int width, int height,
                                            size_t stride, int level) {
    if (!argb || width <= 0 || stride < static_cast<size_t>(width) * 4)
        return {};
    return encodeRows(width, height, level, [&](int y, uint8_t* out) {
        // The rows are read as 32-bit words, so the data and the stride must be aligned to 4
        // bytes, as a cairo image surface's are.
        Image::straightRow(
            reinterpret_cast<const uint32_t*>(argb + static_cast<size_t>(y) * stride), width, out);
    });
}

}  // namespace kit
