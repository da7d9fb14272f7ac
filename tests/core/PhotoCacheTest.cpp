// The card holder's photo cache against a FakeServer: the form sent, the file written once and
// never replaced, numbers that are not a safe file name refused, error answers and cut-off
// bodies never cached (so a later download still can be), silence on failure and teardown, and
// reading the cache into an image view.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Helper.h"
#include "core/ImageDownLoad.h"
#include "core/ServerUrl.h"
#include "kit/base/AppPaths.h"
#include "kit/base/RunLoop.h"
#include "kit/base/UserDefaults.h"
#include "kit/testing/FakeServer.h"
#include "kit/testing/Quiet.h"
#include "kit/testing/TempHome.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "tests/support/LargePng.h"

using namespace core;
using kit::testing::FakeAnswer;
using kit::testing::FakeServer;
namespace fs = std::filesystem;

namespace {

// This must stay the path inside ImageDownLoad::kPhotoUrlFormat, because the fixture builds its
// address from that format while the answers are registered under this one.
const char* kPath = "/api/card/getmyphoto";

// Pictures of one size but different shades encode to different bytes, which lets a test tell
// which download a file came from.
std::string pngOf(int w, int h, uint8_t shade) {
    auto image = kit::Image::blank(w, h);
    for (auto& b : image->mutablePixels())
        b = shade;
    return image->pngData();
}

class Screen : public ImageDownLoadDelegate {
public:
    int completions = 0;
    std::string lastBody;
    // The callback also comes for error pages and pictures that are not cached, so a completion
    // says nothing about whether a file was written.
    void imageDownloadComplete(ImageDownLoad& download) override {
        ++completions;
        lastBody = download.data();
    }
};

std::string fileText(const fs::path& path) {
    std::string text;
    kit::readFile(path, text);
    return text;
}

// Every file under `dir`, recursively, but the user defaults' own file.
std::vector<fs::path> filesUnder(const fs::path& dir) {
    // Directory iteration has no fixed order, so the list is sorted to let two snapshots be
    // compared directly. A missing directory makes the iterator throw.
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (!e.is_directory() && e.path().filename() != "Preferences.json")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

class PhotoCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit::UserDefaults::standard().set("Server", server.host());
        // The "Server" default has to be set first, since serverUrl reads it here.
        download->setMUrl(serverUrl(ImageDownLoad::kPhotoUrlFormat));
        download->setMDelegate(screen);
    }
    // Waits for one more completion than before the call, so it suits only requests that get an
    // answer. A cut-off or cancelled one would run into the ten second limit.
    void fetch(const std::string& number) {
        int before = screen->completions;
        download->downloadImage(Form{{"sno", number}, {"iPlanetDirectoryPro", "token-1"}});
        ASSERT_TRUE(
            kit::RunLoop::main().runUntil([&] { return screen->completions > before; }, 10));
    }
    // The file name is the number itself: "20230001" gives tmp/20230001 under the temporary home.
    // Helper::md5ByStr must return this same path, with no hashing.
    fs::path cacheFile(const std::string& number) { return home.path() / "tmp" / number; }

    kit::testing::TempHome home;
    FakeServer server;
    std::shared_ptr<Screen> screen = std::make_shared<Screen>();
    std::shared_ptr<ImageDownLoad> download = ImageDownLoad::make();
};

TEST_F(PhotoCacheTest, WritesTheFirstPhotoOnceAndNeverReplacesIt) {
    std::string first = pngOf(4, 5, 0x40), second = pngOf(4, 5, 0x90);
    server.answer(kPath, FakeAnswer{200, first, "image/jpeg"});
    fetch("20230001");
    auto logged = server.requestsTo(kPath);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].method, "POST");
    EXPECT_EQ(logged[0].form, (std::map<std::string, std::string>{
                                  {"sno", "20230001"}, {"iPlanetDirectoryPro", "token-1"}}));
    EXPECT_EQ(Helper::md5ByStr("20230001"), cacheFile("20230001"));
    EXPECT_EQ(fileText(cacheFile("20230001")), first);
    EXPECT_EQ(screen->lastBody, first);

    // The new picture reaches the screen as the body of the answer, but the file written by the
    // first download stays.
    server.answer(kPath, FakeAnswer{200, second, "image/jpeg"});
    fetch("20230001");
    EXPECT_EQ(screen->lastBody, second);
    EXPECT_EQ(fileText(cacheFile("20230001")), first);
    EXPECT_EQ(screen->completions, 2);
    EXPECT_EQ(filesUnder(home.path() / "tmp").size(), 1u);  // no temporary file left behind
}

TEST_F(PhotoCacheTest, NumbersThatAreNotOneSafeNameAreNeitherWrittenNorRead) {
    server.answer(kPath, FakeAnswer{200, pngOf(2, 2, 0x10), "image/png"});
    // With tmp/a in place, "a/b" would be a writable path, so the absence of a file proves the
    // number was refused and not that the write failed.
    fs::create_directories(home.path() / "tmp" / "a");
    // The snapshot covers the whole home and not just tmp, because "../x" would land one level
    // above tmp.
    auto before = filesUnder(home.path());
    // Joining a directory with an absolute path yields the absolute path alone, so this number
    // would escape tmp altogether if it were accepted.
    std::string absolute = (home.path() / "abs").string();
    for (std::string number : std::vector<std::string>{"../x", "a/b", "", "..", ".", absolute,
                                                       "a b", "2023\n01", "学号", "x\\y"}) {
        SCOPED_TRACE(number);
        EXPECT_FALSE(Helper::md5ByStr(number));
        fetch(number);  // the screen still hears of the answer
    }
    EXPECT_EQ(filesUnder(home.path()), before);
    // Letters of both cases, digits, hyphen and underscore are all accepted.
    EXPECT_TRUE(Helper::md5ByStr("Ab-9_z"));

    // A form without `sno` writes nothing either.
    int completions = screen->completions;
    // The fetch helper always sends `sno`, so this request is started and awaited by hand.
    download->downloadImage(Form{{"iPlanetDirectoryPro", "token-1"}});
    ASSERT_TRUE(
        kit::RunLoop::main().runUntil([&] { return screen->completions > completions; }, 10));
    EXPECT_EQ(filesUnder(home.path()), before);
}

TEST_F(PhotoCacheTest, ErrorAnswersAreNotCachedSoALaterDownloadSucceeds) {
    std::string png = pngOf(6, 6, 0x70);
    const FakeAnswer bad[] = {
        {500, "<html><body>Internal Server Error</body></html>", "text/html"},
        {200, "<html>please sign in</html>", "text/html"},
        {404, png, "image/png"},  // a picture, but not the answer asked for
        {200, png.substr(0, png.size() / 2), "image/png"},  // cut off by the server
        {200, "", "image/png"},
    };
    for (const FakeAnswer& answer : bad) {
        SCOPED_TRACE(answer.status);
        // Each pass replaces the answer for the same path and number, so a file left by any bad
        // answer would also block the good download after the loop.
        server.answer(kPath, answer);
        fetch("20230002");
        EXPECT_FALSE(fs::exists(cacheFile("20230002")));
    }
    server.answer(kPath, FakeAnswer{200, png, "image/png"});
    fetch("20230002");
    EXPECT_EQ(fileText(cacheFile("20230002")), png);
}

TEST_F(PhotoCacheTest, APhotoOverThePixelLimitIsNotCachedAndACachedOneCountsAsAbsent) {
    // 8192 by 8192 is 67,108,864 pixels. The picture arrives with status 200 and an image type, so
    // its size is the reason it is not cached.
    std::string bomb = testsupport::largePng(8192, 8192);
    server.answer(kPath, FakeAnswer{200, bomb, "image/png"});
    fetch("20230003");
    EXPECT_FALSE(fs::exists(cacheFile("20230003")));

    // An older client left the picture in the cache: no photo is known, and a download
    // replaces it.
    kit::writeFileAtomically(cacheFile("20230003"), bomb);
    auto view = std::make_shared<kit::ImageView>(kit::Rect(0, 0, 80, 90));
    // An oversized picture counts as no photo at all, unlike a cached file that is not a picture,
    // for which the head image is shown.
    EXPECT_FALSE(Helper::loadLocalImage("20230003", *view));
    EXPECT_FALSE(view->image());
    std::string png = pngOf(4, 4, 0x50);
    server.answer(kPath, FakeAnswer{200, png, "image/png"});
    fetch("20230003");
    // This is the one case here where an existing file gives way: the rule against replacing
    // protects only a cached photo that can be used.
    EXPECT_EQ(fileText(cacheFile("20230003")), png);
    EXPECT_TRUE(Helper::loadLocalImage("20230003", *view));
}

TEST_F(PhotoCacheTest, FailuresAndTeardownAreSilent) {
    std::string png = pngOf(3, 3, 0x20);
    server.answer(kPath, FakeAnswer{.body = png, .contentType = "image/png", .dropMidBody = true});
    download->downloadImage(Form{{"sno", "20230003"}});
    // A failed download makes no callback, so the wait follows isRunning instead of the completion
    // count.
    kit::RunLoop::main().runUntil([&] { return !download->isRunning(); }, 10);
    EXPECT_FALSE(download->isRunning());

    // The screen goes away while its request runs.
    server.answer(kPath, FakeAnswer{.body = png, .contentType = "image/png", .delaySeconds = 0.2});
    download->downloadImage(Form{{"sno", "20230003"}});
    // Dropping the fixture's reference ends the request while the screen is still alive, so a
    // stray completion would be counted below.
    download.reset();
    kit::testing::waitForQuiet(server);

    EXPECT_EQ(screen->completions, 0);
    EXPECT_FALSE(fs::exists(cacheFile("20230003")));
}

TEST_F(PhotoCacheTest, OnlyTheLatestRequestReports) {
    server.answer("/slow", FakeAnswer{.body = pngOf(2, 2, 1), .delaySeconds = 0.3});
    server.answer(kPath, FakeAnswer{200, pngOf(2, 2, 2), "image/png"});
    // The address is taken when downloadImage starts, so changing it afterwards for the second
    // request leaves the first one on its way to /slow.
    download->setMUrl(serverUrl("%@/slow"));
    download->downloadImage(Form{{"sno", "first"}});
    download->setMUrl(serverUrl(ImageDownLoad::kPhotoUrlFormat));
    fetch("second");
    kit::testing::waitForQuiet(server);
    EXPECT_EQ(screen->completions, 1);
    // Being replaced stops the cache write too, not only the callback.
    EXPECT_FALSE(fs::exists(cacheFile("first")));
    EXPECT_TRUE(fs::exists(cacheFile("second")));
}

TEST_F(PhotoCacheTest, LoadLocalImageShowsTheCachedPhotoOrTheHeadAndOtherwiseLeavesTheView) {
    auto view = std::make_shared<kit::ImageView>(kit::Rect(0, 0, 60, 80));
    // This 1 by 1 picture marks the view, so any change made by a refused or unknown number would
    // be seen.
    auto before = kit::Image::blank(1, 1);
    view->setImage(before);
    for (std::string number : {"20230009", "../20230001", ""}) {
        EXPECT_FALSE(Helper::loadLocalImage(number, *view)) << number;
        EXPECT_EQ(view->image(), before);
    }

    // The files are written directly, past the checks a download makes, which is how a page that
    // is not a picture can get into the cache.
    ASSERT_TRUE(kit::writeFileAtomically(*Helper::md5ByStr("20230001"), pngOf(7, 9, 0x50)));
    ASSERT_TRUE(kit::writeFileAtomically(*Helper::md5ByStr("20230002"), "<html>error</html>"));
    ASSERT_TRUE(Helper::loadLocalImage("20230001", *view));
    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->size(), (kit::Size{7, 9}));
    // The file exists but cannot be shown as a picture, so the call still returns true and puts
    // the head image in the view.
    ASSERT_TRUE(Helper::loadLocalImage("20230002", *view));
    EXPECT_EQ(view->image()->name(), "headImage.png");
}
