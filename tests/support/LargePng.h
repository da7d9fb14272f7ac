// A valid black PNG of any size whose bytes stay small (a 8192 by 8192 picture is about 50 KB):
// one-bit greyscale rows, compressed as runs of zeros. For tests of the picture size limit.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace testsupport {

namespace detail {

inline uint32_t crc32(const std::string& bytes) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

inline void putBig32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

inline void chunk(std::string& png, const char* type, const std::string& data) {
    putBig32(png, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    png += body;
    putBig32(png, crc32(body));
}

// Deflate bits, least significant first; Huffman codes go most significant bit first.
struct BitWriter {
    std::string out;
    uint32_t buffer = 0;
    int count = 0;
    void bits(uint32_t value, int n) {
        for (int i = 0; i < n; ++i) {
            buffer |= ((value >> i) & 1u) << count;
            if (++count == 8) {
                out += static_cast<char>(buffer);
                buffer = 0;
                count = 0;
            }
        }
    }
    void code(uint32_t value, int n) {
        for (int i = n - 1; i >= 0; --i)
            bits((value >> i) & 1u, 1);
    }
    void flush() {
        if (count > 0)
            out += static_cast<char>(buffer);
        buffer = 0;
        count = 0;
    }
};

// A zlib stream of `n` zero bytes in one fixed-Huffman block: a literal zero, then copies of
// 258 bytes at distance 1, then literal zeros for the rest.
inline std::string zlibZeros(uint64_t n) {
    BitWriter w;
    w.out = "\x78\x01";
    w.bits(1, 1);  // last block
    w.bits(1, 2);  // fixed Huffman codes
    uint64_t left = n;
    if (left > 0) {
        w.code(0x30, 8);  // literal 0
        --left;
    }
    while (left >= 258) {
        w.code(0xC5, 8);  // length code 285: 258 bytes
        w.code(0, 5);     // distance code 0: distance 1
        left -= 258;
    }
    for (; left > 0; --left)
        w.code(0x30, 8);
    w.code(0, 7);  // end of block
    w.flush();
    uint32_t b = static_cast<uint32_t>(n % 65521);  // Adler-32 of zeros: a stays 1
    putBig32(w.out, (b << 16) | 1u);
    return w.out;
}

}  // namespace detail

inline std::string largePng(uint32_t width, uint32_t height) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    detail::putBig32(header, width);
    detail::putBig32(header, height);
    header += std::string("\x01\x00\x00\x00\x00", 5);  // 1-bit greyscale, no interlace
    detail::chunk(png, "IHDR", header);
    uint64_t rowBytes = 1 + (width + 7) / 8;  // a filter byte and the row's bits
    detail::chunk(png, "IDAT", detail::zlibZeros(rowBytes * height));
    detail::chunk(png, "IEND", "");
    return png;
}

}  // namespace testsupport
