// kit::ImageLoader against a FakeServer: callbacks after load() returns, the memory and disk
// caches answering without the network, joined loads, failures giving null and caching nothing,
// and cancellation.
#include <gtest/gtest.h>

#include "kit/base/AppPaths.h"
#include "kit/base/RunLoop.h"
#include "kit/base/Settings.h"
#include "kit/testing/FakeServer.h"
#include "kit/testing/Quiet.h"
#include "kit/testing/TempHome.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageLoader.h"
#include "tests/support/LargePng.h"

using kit::Image;
using kit::ImageLoader;
using kit::testing::FakeAnswer;
using kit::testing::FakeServer;

namespace {

// Produces real PNG data, so the loader has to decode it. Every pixel byte gets the same value, as
// the tests tell pictures apart by size and not by content.
std::string pngOf(int w, int h) {
    auto image = Image::blank(w, h);
    for (auto& b : image->mutablePixels())
        b = 0xC0;
    return image->pngData();
}

// The delay, in seconds, keeps a fetch running long enough for a second load or a cancel to meet
// it.
FakeAnswer picture(const std::string& png, double delay = 0) {
    return FakeAnswer{.body = png, .contentType = "image/png", .delaySeconds = delay};
}

// What reached one callback.
struct Outcome {
    // Counted apart from the image, because a null image is a valid result: calls of 1 with no
    // image means failure, calls of 0 means nothing was delivered.
    int calls = 0;
    std::shared_ptr<Image> image;
};

}  // namespace

class ImageLoaderTest : public ::testing::Test {
protected:
    // Gives each test a loader with an empty memory cache.
    void SetUp() override { ImageLoader::resetShared(); }
    // Runs before the members are destroyed, so the loader is reset while the home directory and
    // the server still exist.
    void TearDown() override { ImageLoader::resetShared(); }

    std::string url(const std::string& path) { return server.baseUrl() + path; }
    // The callback writes through a reference, so out must live until it has run or the load is
    // cancelled.
    ImageLoader::Token load(const std::string& path, Outcome& out) {
        return ImageLoader::shared().load(url(path), [&out](std::shared_ptr<Image> image) {
            ++out.calls;
            out.image = std::move(image);
        });
    }
    bool wait(const Outcome& out, double seconds = 10) {
        return kit::RunLoop::main().runUntil([&] { return out.calls > 0; }, seconds);
    }
    void settle() { kit::testing::waitForQuiet(server); }

    kit::testing::TempHome home;
    FakeServer server;
};

TEST_F(ImageLoaderTest, LoadsOnceThenAnswersFromMemoryAndDiskWithoutTheNetwork) {
    server.answer("/pic/a.png", picture(pngOf(6, 4)));
    Outcome first;
    load("/pic/a.png", first);
    EXPECT_EQ(first.calls, 0);  // never inside load()
    ASSERT_TRUE(wait(first));
    ASSERT_TRUE(first.image);
    EXPECT_EQ(first.image->pixelWidth(), 6);

    Outcome fromMemory;
    load("/pic/a.png", fromMemory);
    // Even a picture already in memory is delivered later, so callers can rely on one order of
    // events.
    EXPECT_EQ(fromMemory.calls, 0);
    ASSERT_TRUE(wait(fromMemory));
    // Compares pointers: the memory cache hands out the very same image object, not a fresh
    // decode.
    EXPECT_EQ(fromMemory.image, first.image);

    // A later run: nothing in memory, the disk copy answers.
    ImageLoader::resetShared();
    // Answers directly, without a callback or the main loop.
    auto cached = ImageLoader::shared().cachedImage(url("/pic/a.png"));
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->pixelHeight(), 4);
    // Makes sure the next load has to go to disk, even if the lookup just above kept the picture
    // in memory.
    ImageLoader::shared().clearMemory();
    Outcome fromDisk;
    load("/pic/a.png", fromDisk);
    ASSERT_TRUE(wait(fromDisk));
    ASSERT_TRUE(fromDisk.image);
    // Three loads and one direct lookup, but a single request.
    EXPECT_EQ(server.count("/pic/a.png"), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(kit::AppPaths::library() / "Caches" / "images"));
}

TEST_F(ImageLoaderTest, LoadsOfOneUrlWhileItRunsShareOneRequest) {
    // The 0.2 s delay keeps the first fetch open while the second load joins it.
    server.answer("/pic/b.png", picture(pngOf(2, 2), 0.2));
    Outcome a, b;
    load("/pic/b.png", a);
    load("/pic/b.png", b);
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return a.calls && b.calls; }, 10));
    ASSERT_TRUE(a.image);
    // Both callbacks get the same object, so the picture was decoded once for the two of them.
    EXPECT_EQ(a.image, b.image);
    EXPECT_EQ(server.count("/pic/b.png"), 1u);
}

TEST_F(ImageLoaderTest, FailuresGiveNullAndCacheNothing) {
    server.answer("/pic/missing.png", FakeAnswer{404, "not found", "text/plain"});
    server.answer("/pic/page.png", FakeAnswer{200, "<html>login</html>", "text/html"});
    // The body is a valid picture, so only the status can make this load fail; the page above is
    // the reverse, a good status with a body that does not decode.
    server.answer("/pic/error.png", FakeAnswer{500, pngOf(2, 2), "image/png"});
    for (std::string path : {"/pic/missing.png", "/pic/page.png", "/pic/error.png"}) {
        SCOPED_TRACE(path);
        Outcome out;
        load(path, out);
        ASSERT_TRUE(wait(out));
        EXPECT_FALSE(out.image);
        // A failure must leave no trace in either cache, or a later lookup would find it.
        EXPECT_FALSE(ImageLoader::shared().cachedImage(url(path)));
    }
    // Nothing listens any more: the connection is refused.
    std::string gone = url("/pic/gone.png");
    server.stop();
    Outcome out;
    ImageLoader::shared().load(gone, [&](std::shared_ptr<Image> image) {
        ++out.calls;
        out.image = image;
    });
    ASSERT_TRUE(wait(out));
    EXPECT_FALSE(out.image);
}

TEST_F(ImageLoaderTest, APictureOverThePixelLimitIsRefusedNeverCachedAndACachedOneIsAbsent) {
    // Each side of 8192 is beyond the default limit of 4096.
    server.answer("/pic/bomb.png", picture(testsupport::largePng(8192, 8192)));
    Outcome bomb;
    load("/pic/bomb.png", bomb);
    ASSERT_TRUE(wait(bomb));
    EXPECT_FALSE(bomb.image);
    EXPECT_FALSE(ImageLoader::shared().cachedImage(url("/pic/bomb.png")));
    // The directory is not even created, which shows that the refused bytes were not written to
    // disk.
    EXPECT_FALSE(std::filesystem::exists(kit::AppPaths::library() / "Caches" / "images"));

    // A picture cached under a larger limit is no picture under a smaller one: it is fetched
    // again.
    server.answer("/pic/a.png", picture(pngOf(6, 4)));
    Outcome first;
    load("/pic/a.png", first);
    ASSERT_TRUE(wait(first));
    ASSERT_TRUE(first.image);
    // Empties the memory cache, so the lookup below has to judge the copy on disk.
    ImageLoader::resetShared();
    // The picture is 6 pixels wide, so a limit of 5 now rules it out.
    kit::Settings::shared().set("imageMaxPixels", "5");
    EXPECT_FALSE(ImageLoader::shared().cachedImage(url("/pic/a.png")));
    Outcome again;
    load("/pic/a.png", again);
    ASSERT_TRUE(wait(again));
    EXPECT_FALSE(again.image);
    // The second request proves that the unusable copy counted as absent; the fetched picture is
    // then refused by the same limit.
    EXPECT_EQ(server.count("/pic/a.png"), 2u);
}

// The disk copy is written off the main thread, whole: once the loader has gone (it waits for
// the writes under way) the cache holds the picture's bytes as served and nothing half-written.
// A picture whose header reads but whose pixels do not decode is neither kept in memory nor
// written: the next load fetches it again.
TEST_F(ImageLoaderTest, TheDiskKeepsTheWholeBytesOfPicturesThatDecodeAndNothingOfOthers) {
    const std::string whole = pngOf(6, 4);
    server.answer("/pic/a.png", picture(whole));
    server.answer("/pic/cut.png", picture(whole.substr(0, 40)));  // its header and no more
    Outcome a, cut;
    load("/pic/a.png", a);
    load("/pic/cut.png", cut);
    ASSERT_TRUE(wait(a));
    ASSERT_TRUE(wait(cut));
    ASSERT_TRUE(a.image);
    EXPECT_EQ(a.image->pixels().size(), 6u * 4 * 4);
    if (cut.image) {
        EXPECT_TRUE(cut.image->pixels().empty());
    }
    settle();
    Outcome again;
    load("/pic/cut.png", again);
    ASSERT_TRUE(wait(again));
    EXPECT_EQ(server.count("/pic/cut.png"), 2u);

    ImageLoader::resetShared();
    std::vector<std::filesystem::path> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(kit::AppPaths::library() / "Caches" / "images"))
        files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    std::string kept;
    ASSERT_TRUE(kit::readFile(files[0], kept));
    EXPECT_EQ(kept, whole);
}

TEST_F(ImageLoaderTest, ACancelledLoadIsNeverCalledBackWhileOthersStillAre) {
    server.answer("/pic/slow.png", picture(pngOf(3, 3), 0.2));
    Outcome cancelled, kept;
    auto token = load("/pic/slow.png", cancelled);
    load("/pic/slow.png", kept);
    // Takes away one of two waiters, so the shared fetch has to go on for the other.
    ImageLoader::shared().cancel(token);
    ASSERT_TRUE(wait(kept));
    EXPECT_TRUE(kept.image);

    // Cancelled before a cache answer is delivered.
    Outcome cachedButCancelled;
    // The load that was kept has put this picture in the cache, so the answer needs no network and
    // only its delivery can be stopped.
    ImageLoader::shared().cancel(load("/pic/slow.png", cachedButCancelled));

    // The only waiter cancels: the fetch stops and nothing is cached.
    server.answer("/pic/alone.png", picture(pngOf(3, 3), 0.2));
    Outcome alone;
    ImageLoader::shared().cancel(load("/pic/alone.png", alone));
    // Gives any stray callback time to run; without it the zero counts below would prove nothing.
    kit::testing::waitForQuiet(server);
    EXPECT_EQ(cancelled.calls, 0);
    EXPECT_EQ(cachedButCancelled.calls, 0);
    EXPECT_EQ(alone.calls, 0);
    EXPECT_FALSE(ImageLoader::shared().cachedImage(url("/pic/alone.png")));
}
