#include "kit/ui/Image.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>

#include "kit/base/AppPaths.h"
#include "kit/base/Bundle.h"
#include "kit/base/DispatchQueue.h"
#include "kit/base/RunLoop.h"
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

// The queues that decode and scale pictures: a few, so that the pictures of a new screen decode
// side by side. Leaked on purpose, as the shared dispatch queues are.
DispatchQueue& pictureQueue() {
    constexpr int kQueues = 3;
    static DispatchQueue* queues[kQueues] = {new DispatchQueue, new DispatchQueue,
                                             new DispatchQueue};
    static std::atomic<unsigned> next{0};
    return *queues[next++ % kQueues];
}

// The queues that decode pictures asked for later (large ones a holder shows, perhaps scaled):
// two, so that a page of many large pictures holds at most two of them at full size while they
// decode, beside what it keeps, and the small pictures of a screen do not wait behind them.
DispatchQueue& largePictureQueue() {
    constexpr int kQueues = 2;
    static DispatchQueue* queues[kQueues] = {new DispatchQueue, new DispatchQueue};
    static std::atomic<unsigned> next{0};
    return *queues[next++ % kQueues];
}

// Straight RGBA bytes to premultiplied ARGB words, rounding to the nearest.
uint32_t premultiplied(const uint8_t* rgba) {
    uint32_t a = rgba[3];
    if (a == 255)  // opaque, as most pixels of most pictures: the colour stays
        return 0xff000000u | (uint32_t(rgba[0]) << 16) | (uint32_t(rgba[1]) << 8) | rgba[2];
    uint32_t r = (rgba[0] * a + 127) / 255;
    uint32_t g = (rgba[1] * a + 127) / 255;
    uint32_t b = (rgba[2] * a + 127) / 255;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// A premultiplied ARGB word back to straight RGBA bytes, rounding to the nearest.
void straight(uint32_t p, uint8_t* rgba) {
    uint32_t a = p >> 24;
    if (a == 0) {
        rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0;
        return;
    }
    auto channel = [a](uint32_t c) {
        return static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
    };
    rgba[0] = channel((p >> 16) & 0xff);
    rgba[1] = channel((p >> 8) & 0xff);
    rgba[2] = channel(p & 0xff);
    rgba[3] = static_cast<uint8_t>(a);
}

// A new ARGB surface of w by h pixels (cleared), or null when cairo cannot make one.
cairo_surface_t* newSurface(int w, int h) {
    if (w <= 0 || h <= 0)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

// Row `y` of an ARGB surface.
uint32_t* rowOf(cairo_surface_t* surface, int y) {
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface) +
                                       static_cast<size_t>(y) *
                                           cairo_image_surface_get_stride(surface));
}

// Straight RGBA bytes of w by h pixels written into `surface` (of that size).
void writeStraight(cairo_surface_t* surface, const uint8_t* rgba, int w, int h) {
    cairo_surface_flush(surface);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = rowOf(surface, y);
        for (int x = 0; x < w; ++x, rgba += 4)
            row[x] = premultiplied(rgba);
    }
    cairo_surface_mark_dirty(surface);
}

const cairo_user_data_key_t kDecodedPixels{};

// The decoder's straight RGBA pixels, premultiplied in place and taken over by a surface that
// frees them with itself: a picture's pixels are never copied on their way to the screen. Null
// when no surface can be made.
cairo_surface_t* surfaceOverDecoded(DecodedPicture picture) {
    int w = picture.size.width, h = picture.size.height;
    if (w <= 0 || h <= 0 || !picture.rgba ||
        cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w) != w * 4)
        return nullptr;
    uint8_t* rgba = picture.rgba.get();
    size_t size = static_cast<size_t>(w) * h * 4;
    for (size_t i = 0; i < size; i += 4) {
        uint32_t word = premultiplied(&rgba[i]);
        std::memcpy(&rgba[i], &word, 4);
    }
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(rgba, CAIRO_FORMAT_ARGB32, w, h, w * 4);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface, &kDecodedPixels, rgba, std::free) !=
            CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    picture.rgba.release();  // the surface's own now
    return surface;
}

// Decodes PNG or JPEG bytes of a picture known to be w by h into a surface; null when they do
// not decode to that size within `maxSide`.
cairo_surface_t* decodeToSurface(std::string_view bytes, int w, int h, int maxSide) {
    auto picture = decodePicture(bytes, maxSide);
    if (!picture || picture->size.width != w || picture->size.height != h)
        return nullptr;
    return surfaceOverDecoded(std::move(*picture));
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

// The pixels of `source` (a picture of `own` points) scaled to fit W by H pixels; null when the
// source has none.
cairo_surface_t* scaledSurface(cairo_surface_t* source, Size own, double W, double H) {
    if (!source)
        return nullptr;
    int outW = static_cast<int>(std::lround(W));
    int outH = static_cast<int>(std::lround(H));
    int pixelWidth = cairo_image_surface_get_width(source);
    int pixelHeight = cairo_image_surface_get_height(source);
    cairo_surface_t* out = newSurface(outW, outH);
    if (!out)
        return nullptr;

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
    // overlap; the colours are premultiplied, so transparent pixels lend no colour. What the
    // picture does not cover stays transparent.
    auto columns = taps(outW, pixelWidth, offX, drawnW);
    auto rows = taps(outH, pixelHeight, offY, drawnH);
    auto channel = [](double v) {
        return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L));
    };
    for (int y = 0; y < outH; ++y) {
        const auto& ry = rows[static_cast<size_t>(y)];
        if (ry.empty())
            continue;
        uint32_t* outRow = rowOf(out, y);
        for (int x = 0; x < outW; ++x) {
            const auto& cx = columns[static_cast<size_t>(x)];
            if (cx.empty())
                continue;
            double r = 0, g = 0, b = 0, a = 0;
            for (const Tap& ty : ry) {
                const uint32_t* row = rowOf(source, ty.source);
                for (const Tap& tx : cx) {
                    uint32_t p = row[tx.source];
                    double w = tx.weight * ty.weight;
                    r += w * ((p >> 16) & 0xff);
                    g += w * ((p >> 8) & 0xff);
                    b += w * (p & 0xff);
                    a += w * ((p >> 24) / 255.0);
                }
            }
            if (a <= 0)
                continue;
            // The straight colour first, then premultiplied by the rounded alpha, as a straight
            // picture of this size would be drawn.
            uint8_t rgba[4] = {
                static_cast<uint8_t>(channel(r / a)), static_cast<uint8_t>(channel(g / a)),
                static_cast<uint8_t>(channel(b / a)), static_cast<uint8_t>(channel(a * 255))};
            outRow[x] = premultiplied(rgba);
        }
    }
    cairo_surface_mark_dirty(out);
    return out;
}

}  // namespace

// Pixels being made on a picture queue, handed over once. The work is queued when the pending
// pixels are made, or, for a picture decoded when asked, at the first need of them.
struct Image::Pending {
    DispatchQueue* queue = nullptr;  // work that needs these pixels is queued after them here
    std::mutex mutex;
    std::condition_variable done;
    bool started = false;
    bool finished = false;
    cairo_surface_t* surface = nullptr;               // one reference; null when the pixels failed
    std::function<cairo_surface_t*()> work;           // what makes them, until started
    std::vector<std::function<void()>> whenFinished;  // posted to the main run loop

    ~Pending() {
        if (surface)
            cairo_surface_destroy(surface);
    }
    // Queues the work that makes the pixels, once.
    static void start(const std::shared_ptr<Pending>& pending) {
        std::function<cairo_surface_t*()> work;
        {
            std::lock_guard<std::mutex> lock(pending->mutex);
            if (pending->started)
                return;
            pending->started = true;
            work = std::move(pending->work);
        }
        pending->queue->async(
            [pending, work = std::move(work)] { pending->finish(work ? work() : nullptr); });
    }
    void finish(cairo_surface_t* made) {
        std::vector<std::function<void()>> callbacks;
        {
            std::lock_guard<std::mutex> lock(mutex);
            surface = made;
            finished = true;
            callbacks = std::move(whenFinished);
            done.notify_all();
        }
        for (auto& callback : callbacks)
            RunLoop::main().post(std::move(callback));
    }
    // Posts `callback` to the main run loop once the pixels are made (at once when they are).
    void notify(std::function<void()> callback) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (!finished) {
                whenFinished.push_back(std::move(callback));
                return;
            }
        }
        RunLoop::main().post(std::move(callback));
    }
    // A new reference to the pixels once they are made (null when they failed).
    cairo_surface_t* wait() {
        std::unique_lock<std::mutex> lock(mutex);
        done.wait(lock, [&] { return finished; });
        return surface ? cairo_surface_reference(surface) : nullptr;
    }
};

Image::Image(std::string name, int pixelWidth, int pixelHeight, double scale,
             std::vector<uint8_t> pixels)
    : name_(std::move(name)),
      pixelWidth_(std::max(0, pixelWidth)),
      pixelHeight_(std::max(0, pixelHeight)),
      scale_(scale > 0 ? scale : 1) {
    // Pixels that do not match the size would be read past their end; such an image is kept
    // as a placeholder of that size instead.
    if (!pixels.empty() && pixels.size() == static_cast<size_t>(pixelWidth_) * pixelHeight_ * 4) {
        surface_ = newSurface(pixelWidth_, pixelHeight_);
        if (surface_)
            writeStraight(surface_, pixels.data(), pixelWidth_, pixelHeight_);
    }
}

Image::~Image() {
    if (surface_)
        cairo_surface_destroy(surface_);
}

std::shared_ptr<Image> Image::named(const std::string& name) {
    if (auto file = Bundle::resourcePath(name)) {
        // Bundle images are decoded once and shared, as screens ask for the same few names
        // again and again (bars, buttons, icons). Those up to kKeptBundlePixels stay for the
        // process; a larger one (a picture the size of the screen: a guide page, a background)
        // stays while something holds it, so a screen shown once does not keep it.
        constexpr size_t kKeptBundlePixels = 256 * 1024 / 4;
        static std::mutex mutex;
        static std::map<std::string, std::shared_ptr<Image>> kept;
        static std::map<std::string, std::weak_ptr<Image>> held;
        std::string key = file->string() + "\n" + name;
        std::lock_guard<std::mutex> lock(mutex);
        if (auto found = kept.find(key); found != kept.end())
            return found->second;
        if (auto found = held.find(key); found != held.end()) {
            if (auto image = found->second.lock())
                return image;
            held.erase(found);
        }
        double scale = hasTwoTimesSuffix(*file) ? 2 : 1;
        std::string bytes;
        if (!readFile(*file, bytes))
            return std::make_shared<Image>(name, 0, 0, 1, std::vector<uint8_t>());
        if (auto image = decodedLater(std::move(bytes), scale)) {
            image->name_ = name;
            if (static_cast<size_t>(image->pixelWidth_) * image->pixelHeight_ <= kKeptBundlePixels)
                kept.emplace(key, image);
            else
                held[key] = image;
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
    int w = picture->size.width, h = picture->size.height;
    cairo_surface_t* surface = surfaceOverDecoded(std::move(*picture));
    if (!surface)
        return nullptr;
    auto image = std::make_shared<Image>(std::string(), w, h, scale, std::vector<uint8_t>());
    image->surface_ = surface;
    return image;
}

std::shared_ptr<Image> Image::decodedLater(std::string bytes, double scale) {
    return decodedLater(std::move(bytes), scale, {});
}

std::shared_ptr<Image> Image::decodedLater(std::string bytes, double scale,
                                           std::function<void(bool)> decoded) {
    auto image = decodedWhenAsked(std::move(bytes), scale);
    if (!image)
        return nullptr;
    if (decoded)
        image->pending_->work = [work = std::move(image->pending_->work),
                                 decoded = std::move(decoded)] {
            cairo_surface_t* made = work();
            decoded(made != nullptr);
            return made;
        };
    image->pending_->queue = &pictureQueue();
    Pending::start(image->pending_);
    return image;
}

std::shared_ptr<Image> Image::decodedWhenAsked(std::string bytes, double scale) {
    auto size = pictureSize(bytes);
    int limit = Settings::shared().imageMaxPixels();  // read here, on the caller's thread
    if (!size || size->width <= 0 || size->height <= 0 || size->width > limit ||
        size->height > limit)
        return nullptr;
    int w = size->width, h = size->height;
    auto image = std::make_shared<Image>(std::string(), w, h, scale, std::vector<uint8_t>());
    auto pending = std::make_shared<Pending>();
    pending->queue = &largePictureQueue();
    pending->work = [bytes = std::move(bytes), w, h, limit] {
        return decodeToSurface(bytes, w, h, limit);
    };
    image->pending_ = pending;
    return image;
}

void Image::startDecoding() const {
    if (pending_)
        Pending::start(pending_);
}

void Image::whenDecoded(std::function<void()> done) const {
    if (!pending_) {
        RunLoop::main().post(std::move(done));
        return;
    }
    pending_->notify(std::move(done));
    Pending::start(pending_);
}

void Image::straightRow(const uint32_t* argb, int count, uint8_t* rgba) {
    for (int x = 0; x < count; ++x, rgba += 4)
        straight(argb[x], rgba);
}

std::shared_ptr<Image> Image::copyOfSurface(cairo_surface_t* surface, double scale) {
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        return nullptr;
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    auto image = std::make_shared<Image>(std::string(), w, h, scale, std::vector<uint8_t>());
    image->surface_ = newSurface(w, h);
    if (!image->surface_)
        return image;
    cairo_surface_flush(surface);
    for (int y = 0; y < h; ++y)
        std::memcpy(rowOf(image->surface_, y), rowOf(surface, y), static_cast<size_t>(w) * 4);
    cairo_surface_mark_dirty(image->surface_);
    return image;
}

void Image::settle() const {
    if (pending_) {
        Pending::start(pending_);
        cairo_surface_t* made = pending_->wait();
        pending_.reset();
        if (surface_)
            cairo_surface_destroy(surface_);
        surface_ = made;
    }
    takeChangedPixels();
}

void Image::takeChangedPixels() const {
    if (!changed_)
        return;
    auto changed = std::move(changed_);
    if (changed->size() != static_cast<size_t>(pixelWidth_) * pixelHeight_ * 4)
        return;  // resized by the caller: the pixels stay as they were
    if (!surface_)
        surface_ = newSurface(pixelWidth_, pixelHeight_);
    if (surface_)
        writeStraight(surface_, changed->data(), pixelWidth_, pixelHeight_);
}

bool Image::isPlaceholder() const {
    // Pixels still being decoded or scaled are pixels to come.
    return !pending_ && !surface_ && !(changed_ && !changed_->empty());
}

std::vector<uint8_t> Image::pixels() const {
    settle();
    if (!surface_)
        return {};
    cairo_surface_flush(surface_);
    std::vector<uint8_t> out(static_cast<size_t>(pixelWidth_) * pixelHeight_ * 4);
    uint8_t* q = out.data();
    for (int y = 0; y < pixelHeight_; ++y) {
        straightRow(rowOf(surface_, y), pixelWidth_, q);
        q += static_cast<size_t>(pixelWidth_) * 4;
    }
    return out;
}

std::vector<uint8_t>& Image::mutablePixels() {
    if (pending_)
        settle();
    if (!changed_)
        changed_ = std::make_unique<std::vector<uint8_t>>(pixels());
    return *changed_;
}

cairo_surface_t* Image::surface() const {
    settle();
    return surface_;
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
    auto image = std::make_shared<Image>(std::string(), pixelWidth, pixelHeight, scale,
                                         std::vector<uint8_t>());
    image->surface_ = newSurface(image->pixelWidth_, image->pixelHeight_);  // cleared
    return image;
}

Size Image::size() const {
    return {pixelWidth_ / scale_, pixelHeight_ / scale_};
}

uint32_t Image::pixelAt(int x, int y) const {
    settle();
    if (!surface_ || x < 0 || y < 0 || x >= pixelWidth_ || y >= pixelHeight_)
        return 0;
    uint8_t p[4];
    straight(rowOf(surface_, y)[x], p);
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
    takeChangedPixels();
    if (isPlaceholder() || own.width <= 0 || own.height <= 0 || outW <= 0 || outH <= 0)
        return scaled;
    auto job = std::make_shared<Pending>();
    job->started = true;  // queued below
    scaled->pending_ = job;
    if (auto source = pending_) {
        // After the source's own decoding (started now, if it waited to be asked), on its queue.
        Pending::start(source);
        job->queue = source->queue;
        job->queue->async([source, job, own, W, H] {
            cairo_surface_t* pixels = source->wait();
            job->finish(scaledSurface(pixels, own, W, H));
            if (pixels)
                cairo_surface_destroy(pixels);
        });
    } else {
        cairo_surface_t* pixels = cairo_surface_reference(surface_);
        job->queue = &pictureQueue();
        job->queue->async([pixels, job, own, W, H] {
            job->finish(scaledSurface(pixels, own, W, H));
            cairo_surface_destroy(pixels);
        });
    }
    return scaled;
}

std::string Image::pngData() const {
    std::vector<uint8_t> rgba = pixels();
    if (rgba.empty())
        return std::string();
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, pixelWidth_, pixelHeight_, 4, rgba.data(),
                                pixelWidth_ * 4))
        return std::string();
    return png;
}

}  // namespace kit
