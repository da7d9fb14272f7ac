#include "kit/ui/Image.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>

#include "kit/base/AppPaths.h"
#include "kit/base/Bundle.h"
#include "kit/base/DispatchQueue.h"
#include "kit/base/Settings.h"
#include "kit/ui/PictureDecoder.h"

// The PNG encoder lives in this file only; decoding is PictureDecoder's.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace kit {

namespace {

// The largest side a scaled image may have.
constexpr double kMaxScaledSide = 16384;

bool hasTwoTimesSuffix(const std::filesystem::path& file) {
    std::string stem = file.stem().string();
    return stem.size() >= 3 && stem.compare(stem.size() - 3, 3, "@2x") == 0;
}

// The queues that decode pictures: a few, so that the pictures a new screen shows decode side by
// side rather than one after the other. Leaked on purpose, as the shared dispatch queues are.
DispatchQueue& pictureQueue() {
    constexpr unsigned kQueues = 3;
    static DispatchQueue* queues[kQueues] = {new DispatchQueue, new DispatchQueue,
                                             new DispatchQueue};
    static std::atomic<unsigned> next{0};
    return *queues[next++ % kQueues];
}

// One destination pixel's share of source pixels along one axis: the source pixel index and
// the length (in destination pixels) of the overlap.
struct Tap {
    int source;
    double weight;
};

// For each of `destCount` destination pixels, the source pixels of a picture of `sourceCount`
// pixels drawn over [offset, offset + drawn) that fall into it, with their overlap lengths.
std::vector<std::vector<Tap>> taps(int destCount, int sourceCount, double offset, double drawn) {
    std::vector<std::vector<Tap>> result(static_cast<size_t>(destCount));
    if (sourceCount <= 0 || drawn <= 0)
        return result;
    double step = drawn / sourceCount;  // destination length of one source pixel
    for (int d = 0; d < destCount; ++d) {
        double lo = std::max<double>(d, offset);
        double hi = std::min<double>(d + 1, offset + drawn);
        if (hi <= lo)
            continue;
        int first =
            std::clamp(static_cast<int>(std::floor((lo - offset) / step)), 0, sourceCount - 1);
        int last =
            std::clamp(static_cast<int>(std::ceil((hi - offset) / step)) - 1, 0, sourceCount - 1);
        for (int s = first; s <= last; ++s) {
            double sLo = offset + s * step;
            double sHi = sLo + step;
            double w = std::min(hi, sHi) - std::max(lo, sLo);
            if (w > 0)
                result[static_cast<size_t>(d)].push_back({s, w});
        }
    }
    return result;
}

}  // namespace

// Pixels being decoded on the background queue, handed over once.
struct Image::Decoding {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::vector<uint8_t> pixels;
};

Image::Image(std::string name, int pixelWidth, int pixelHeight, double scale,
             std::vector<uint8_t> pixels)
    : name_(std::move(name)),
      pixelWidth_(std::max(0, pixelWidth)),
      pixelHeight_(std::max(0, pixelHeight)),
      scale_(scale > 0 ? scale : 1),
      pixels_(std::move(pixels)) {
    // Pixels that do not match the size would be read past their end; such an image is kept
    // as a placeholder of that size instead.
    if (!pixels_.empty() && pixels_.size() != static_cast<size_t>(pixelWidth_) * pixelHeight_ * 4)
        pixels_.clear();
}

std::shared_ptr<Image> Image::named(const std::string& name) {
    if (auto file = Bundle::resourcePath(name)) {
        // Bundle images are decoded once and shared, as screens ask for the same few names
        // again and again (bars, buttons, backgrounds).
        static std::mutex mutex;
        static std::map<std::string, std::shared_ptr<Image>> decoded;
        std::string key = file->string() + "\n" + name;
        std::lock_guard<std::mutex> lock(mutex);
        if (auto found = decoded.find(key); found != decoded.end())
            return found->second;
        double scale = hasTwoTimesSuffix(*file) ? 2 : 1;
        std::string bytes;
        if (!readFile(*file, bytes))
            return std::make_shared<Image>(name, 0, 0, 1, std::vector<uint8_t>());
        if (auto image = decodedLater(std::move(bytes), scale)) {
            image->name_ = name;
            decoded.emplace(key, image);
            return image;
        }
    }
    return std::make_shared<Image>(name, 0, 0, 1, std::vector<uint8_t>());
}

std::shared_ptr<Image> Image::fromBytes(std::string_view bytes, double scale) {
    // The size is known from the header: a picture beyond the limit is never decoded, however
    // small its bytes are.
    auto picture = decodePicture(bytes, Settings::shared().imageMaxPixels());
    if (!picture)
        return nullptr;
    return std::make_shared<Image>(std::string(), picture->size.width, picture->size.height, scale,
                                   std::move(picture->rgba));
}

std::shared_ptr<Image> Image::decodedLater(std::string bytes, double scale) {
    auto size = pictureSize(bytes);
    int limit = Settings::shared().imageMaxPixels();  // read here, on the caller's thread
    if (!size || size->width > limit || size->height > limit)
        return nullptr;
    int w = size->width, h = size->height;
    auto image = std::make_shared<Image>(std::string(), w, h, scale, std::vector<uint8_t>());
    auto decoding = std::make_shared<Decoding>();
    image->decoding_ = decoding;
    pictureQueue().async([decoding, bytes = std::move(bytes), w, h, limit] {
        std::vector<uint8_t> pixels;
        auto picture = decodePicture(bytes, limit);
        if (picture && picture->size.width == w && picture->size.height == h)
            pixels = std::move(picture->rgba);
        std::lock_guard<std::mutex> lock(decoding->mutex);
        decoding->pixels = std::move(pixels);
        decoding->finished = true;
        decoding->done.notify_all();
    });
    return image;
}

void Image::awaitPixels() const {
    if (decoding_) {
        std::unique_lock<std::mutex> lock(decoding_->mutex);
        decoding_->done.wait(lock, [&] { return decoding_->finished; });
        pixels_ = std::move(decoding_->pixels);
        lock.unlock();
        decoding_.reset();
    }
    if (deferred_) {
        auto compute = std::move(deferred_);
        deferred_ = nullptr;
        pixels_ = compute();
        if (pixels_.size() != static_cast<size_t>(pixelWidth_) * pixelHeight_ * 4)
            pixels_.clear();
    }
}

bool Image::isPlaceholder() const {
    // A picture still decoding, or scaled and not yet computed, has pixels to come.
    return !decoding_ && !deferred_ && pixels_.empty();
}

const std::vector<uint8_t>& Image::pixels() const {
    awaitPixels();
    return pixels_;
}

std::vector<uint8_t>& Image::mutablePixels() {
    awaitPixels();
    return pixels_;
}

bool Image::exceedsPixelLimit(std::string_view bytes) {
    auto size = pictureSize(bytes);
    int limit = Settings::shared().imageMaxPixels();
    return size && (size->width > limit || size->height > limit);
}

bool Image::fileExceedsPixelLimit(const std::filesystem::path& file) {
    std::string bytes;
    return readFile(file, bytes) && exceedsPixelLimit(bytes);
}

std::shared_ptr<Image> Image::fromFile(const std::filesystem::path& file, double scale) {
    std::string bytes;
    if (!readFile(file, bytes))
        return nullptr;
    return fromBytes(bytes, scale);
}

std::shared_ptr<Image> Image::blank(int pixelWidth, int pixelHeight, double scale) {
    pixelWidth = std::max(0, pixelWidth);
    pixelHeight = std::max(0, pixelHeight);
    std::vector<uint8_t> pixels(static_cast<size_t>(pixelWidth) * pixelHeight * 4, 0);
    return std::make_shared<Image>(std::string(), pixelWidth, pixelHeight, scale,
                                   std::move(pixels));
}

Size Image::size() const {
    return {pixelWidth_ / scale_, pixelHeight_ / scale_};
}

uint32_t Image::pixelAt(int x, int y) const {
    awaitPixels();
    if (isPlaceholder() || x < 0 || y < 0 || x >= pixelWidth_ || y >= pixelHeight_)
        return 0;
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * pixelWidth_ + x) * 4];
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

std::shared_ptr<Image> Image::imageByScalingToSize(Size target) const {
    // The new image has scale 1, so its pixels are the target's points.
    double W = std::isfinite(target.width) ? std::clamp(target.width, 0.0, kMaxScaledSide) : 0;
    double H = std::isfinite(target.height) ? std::clamp(target.height, 0.0, kMaxScaledSide) : 0;
    int outW = static_cast<int>(std::lround(W));
    int outH = static_cast<int>(std::lround(H));
    Size own = size();
    auto scaled = std::make_shared<Image>(name_, outW, outH, 1, std::vector<uint8_t>());
    if (isPlaceholder() || own.width <= 0 || own.height <= 0 || outW <= 0 || outH <= 0)
        return scaled;
    auto source = weak_from_this().lock();
    if (!source) {  // not shared: scaled now, while this image is sure to be there
        scaled->pixels_ = scaledPixels(*this, W, H);
        return scaled;
    }
    scaled->deferred_ = [source, W, H] { return scaledPixels(*source, W, H); };
    return scaled;
}

std::vector<uint8_t> Image::scaledPixels(const Image& source, double W, double H) {
    const auto& pixels = source.pixels();
    if (pixels.empty())
        return {};
    int outW = static_cast<int>(std::lround(W));
    int outH = static_cast<int>(std::lround(H));
    int pixelWidth = source.pixelWidth_, pixelHeight = source.pixelHeight_;
    Size own = source.size();

    // Fit: the smaller factor keeps the whole picture inside; the other axis is centred.
    double fx = W / own.width, fy = H / own.height;
    double f = std::min(fx, fy);
    double drawnW = own.width * f, drawnH = own.height * f;
    double offX = 0, offY = 0;
    if (fx < fy)
        offY = (H - drawnH) / 2;
    else if (fy < fx)
        offX = (W - drawnW) / 2;

    // Area sampling: each destination pixel takes the source pixels under it, weighted by the
    // overlap, with alpha premultiplied so transparent pixels lend no colour. What the picture
    // does not cover stays transparent.
    auto columns = taps(outW, pixelWidth, offX, drawnW);
    auto rows = taps(outH, pixelHeight, offY, drawnH);
    std::vector<uint8_t> out(static_cast<size_t>(outW) * outH * 4, 0);
    for (int y = 0; y < outH; ++y) {
        const auto& ry = rows[static_cast<size_t>(y)];
        if (ry.empty())
            continue;
        for (int x = 0; x < outW; ++x) {
            const auto& cx = columns[static_cast<size_t>(x)];
            if (cx.empty())
                continue;
            double r = 0, g = 0, b = 0, a = 0;
            for (const Tap& ty : ry) {
                const uint8_t* row = &pixels[static_cast<size_t>(ty.source) * pixelWidth * 4];
                for (const Tap& tx : cx) {
                    const uint8_t* p = row + static_cast<size_t>(tx.source) * 4;
                    double w = tx.weight * ty.weight * (p[3] / 255.0);
                    r += w * p[0];
                    g += w * p[1];
                    b += w * p[2];
                    a += w;
                }
            }
            uint8_t* q = &out[(static_cast<size_t>(y) * outW + x) * 4];
            if (a <= 0)
                continue;
            auto channel = [](double v) {
                return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
            };
            q[0] = channel(r / a);
            q[1] = channel(g / a);
            q[2] = channel(b / a);
            q[3] = channel(a * 255);
        }
    }
    return out;
}

std::string Image::pngData() const {
    awaitPixels();
    if (isPlaceholder())
        return std::string();
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, pixelWidth_, pixelHeight_, 4, pixels_.data(),
                                pixelWidth_ * 4))
        return std::string();
    return png;
}

}  // namespace kit
