// PictureCheck: the structure of PNG and JPEG bytes, judged before the picture decoder reads
// them. The decoder trusts two things a damaged or hostile picture can lie about: a JPEG
// Huffman table's sixteen code counts (it writes one entry per code into tables of 256, so more
// codes write past them) and a PNG chunk's length (it makes room for the whole chunk before
// reading it, so a 100-byte picture can ask for gigabytes). Such a picture is no picture.
#pragma once

#include <string_view>

namespace kit {

// False for JPEG bytes holding a Huffman table (a DHT segment, anywhere in the file) that claims
// more than 256 codes or has a class or number no decoder takes, and for PNG bytes with a chunk
// that claims more than 16 MB beyond the bytes the picture has; true for every other byte sequence,
// picture or not (other faults are the decoder's to find).
bool pictureIsSound(std::string_view bytes);

}  // namespace kit
