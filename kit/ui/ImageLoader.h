// ImageLoader: remote pictures for image views, with a memory cache and a disk cache.
//
// load() fetches a picture by URL (HTTP GET through kit::HttpClient) and hands the decoded image
// to the callback on the main run loop, always after load() returned; null when the picture
// could not be fetched or decoded (a large one's pixels may still be decoding, see Decoding).
// Decoded pictures are kept in memory; the bytes of every
// picture that decoded are kept on disk in the app home's Library/Caches/images, named by a hash
// of the URL, so a later run shows them without the network. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "kit/ui/Image.h"

namespace kit {

class ImageLoader {
public:
    using Callback = std::function<void(std::shared_ptr<Image>)>;
    using Token = uint64_t;
    // Whether a large picture (over a megapixel) decodes as it arrives, or only once its holder
    // asks for its pixels (Image::decodedWhenAsked: a page that shows it smaller scales it
    // instead, and one over its budget never decodes it). Smaller pictures decode as they
    // arrive either way.
    enum class Decoding { AtOnce, WhenAsked };

    static ImageLoader& shared();
    static void resetShared();  // tests: forget the memory cache and pending loads

    // Starts (or joins) the load of `url`. The callback is not called after cancel(token).
    Token load(const std::string& url, Callback callback, Decoding decoding = Decoding::AtOnce);
    void cancel(Token token);

    // The picture if it is in the memory or disk cache, else null; never touches the network.
    std::shared_ptr<Image> cachedImage(const std::string& url);

    void clearMemory();

    virtual ~ImageLoader();

private:
    ImageLoader();
    std::shared_ptr<Image> lookUp(const std::string& url);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kit
