// The start-up screen against a FakeServer: which requests a run sends and with what fields,
// the configuration copied into the defaults, the version check and its alerts, the retry
// alert, the pictures, the guide pages on the first start only, the home root by `FirstPage`,
// and going on exactly once.
#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include "kit/base/AppPaths.h"
#include "kit/render/InputRouter.h"
#include "kit/render/WindowHost.h"
#include "kit/ui/PageControl.h"
#include "shell/BootScreenView.h"
#include "shell/UpdatesView.h"
#include "tests/render/XSession.h"
#include "tests/shell/StartupFixture.h"

using namespace shelltest;
using kit::testing::FakeAnswer;

namespace {

// The waiting helpers report failure through their result instead of failing themselves. Tests
// wrap them in ASSERT_TRUE, because the lines that follow often dereference the alert or screen
// that was waited for.
class WelcomeViewTest : public StartupFixture {
protected:
    // A run that is not the first: the guide pages were seen before.
    void notFirstStart() { defaults().set("firstStart", true); }
    bool waitForHome() {
        return waitFor([&] { return homeScreen() != nullptr; });
    }
    bool waitForAlert() {
        return waitFor([&] { return driver.alert() != nullptr; });
    }
    // The guide pages once they are the root; nullptr when they do not come.
    std::shared_ptr<shell::BootScreenView> waitForGuide() {
        // The lambda writes to this variable on each try, so after a timeout it holds the last
        // failed cast, nullptr. That is why the result of waitFor can be ignored.
        std::shared_ptr<shell::BootScreenView> guide;
        waitFor([&] {
            guide = std::dynamic_pointer_cast<shell::BootScreenView>(root());
            return guide != nullptr;
        });
        return guide;
    }
};

// The start-up screens in the client's window under a real X server, driven by xdotool.
class WelcomeWindowTest : public WelcomeViewTest {
protected:
    void SetUp() override {
        if (!xsession::haveTools())
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        if (!xsession::XServer::shared().start())
            GTEST_SKIP() << "Xvfb did not start";
    }
    // Destroyed before the base fixture's members, so the window is gone before the screens it
    // shows.
    kit::WindowHost host;
};

// The list is fetched when the version differs from the configuration's "7" or when the table is
// empty. An equal version alone is not enough: "UnchangedVersionEmptyTable" has "7" stored and
// still has to fetch.
struct SequenceCase {
    const char* name;
    bool storedList;           // table `UI` as the last run left it
    kit::OptJson lastVersion;  // `FunVesion` of the last run
    bool fetchesList;
};

// GoogleTest finds this overload through the type's namespace and prints the case's name in
// failure messages instead of the raw bytes of the struct.
void PrintTo(const SequenceCase& c, std::ostream* os) {
    *os << c.name;
}

class StartupSequenceTest : public WelcomeViewTest,
                            public ::testing::WithParamInterface<SequenceCase> {};

}  // namespace

TEST_P(StartupSequenceTest, SendsTheStepsItNeedsWithTheirFields) {
    const SequenceCase& c = GetParam();
    // Everything the last run would have left behind has to be in place before launch(), since the
    // start-up reads it from there on. Leaving the guide pages out lets the run end on the home
    // screen.
    notFirstStart();
    if (c.storedList)
        storeFunctionList();
    if (c.lastVersion)
        defaults().set("FunVesion", *c.lastVersion);
    defaults().set("Server", "stale.host");  // the start-up always uses the client's own host

    launch();
    ASSERT_TRUE(waitForHome()) << "still on the start-up screen";
    // Gives requests still under way time to reach the log; counting right after the home appears
    // could miss a superfluous one.
    letAnswersArrive();

    std::vector<kit::testing::LoggedRequest> requests;  // the pictures themselves aside
    // rfind with position 0 tests for a prefix. Downloads such as /pictures/welcome.png have other
    // paths and would otherwise change the count.
    for (auto& r : server.requests())
        if (r.path.rfind("/Api/", 0) == 0)
            requests.push_back(r);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front().path, kConfigPath);
    // Compares the whole map, so an additional field fails the test just as a missing one does.
    EXPECT_EQ(requests.front().form, (std::map<std::string, std::string>{
                                         {"ServerIP", server.host()}, {"ClientType", "Ios"}}));
    EXPECT_EQ(server.count(kConfigPath), 1u);
    ASSERT_EQ(server.count(kPicturePath), 1u);
    EXPECT_EQ(server.requestsTo(kPicturePath)[0].form,
              (std::map<std::string, std::string>{{"code", "S01"}}));
    // Configuration and pictures make two requests; the function list is the third.
    EXPECT_EQ(requests.size(), c.fetchesList ? 3u : 2u);
    if (c.fetchesList) {
        ASSERT_EQ(server.count(kFunctionPath), 1u);
        EXPECT_EQ(server.requestsTo(kFunctionPath)[0].form,
                  (std::map<std::string, std::string>{{"type", "ios"}, {"schoolcode", "S01"}}));
        // Two rows and not three: in "ChangedVersion" the stored row was there before, so the new
        // list must replace it, not be added to it.
        EXPECT_EQ(uiRows(), 2u);  // the new list
    } else {
        EXPECT_EQ(server.count(kFunctionPath), 0u);
        auto rows = core::Database::shared().readItem(0, 100, "UI");
        ASSERT_EQ(rows.size(), 1u);  // untouched
        EXPECT_EQ(core::textForm(rows[0]->obj()), "Stored");
    }
    EXPECT_EQ(defaults().text("Server"), server.host());
    EXPECT_EQ(defaults().text("FunVesion"), "7");
    EXPECT_EQ(defaults().text("ServicePhone"), "123");  // every key is copied
    EXPECT_EQ(TabsStandIn::made, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, StartupSequenceTest,
    ::testing::Values(SequenceCase{"FirstRun", false, std::nullopt, true},
                      SequenceCase{"UnchangedVersion", true, kit::Json("7"), false},
                      SequenceCase{"ChangedVersion", true, kit::Json("6"), true},
                      // The version came with an earlier configuration but the list never did.
                      SequenceCase{"UnchangedVersionEmptyTable", false, kit::Json("7"), true}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers the three things an item can do: remove a key with a null value, replace a key, or be
// skipped because it is malformed. Reaching the home screen shows that malformed items do not hold
// up the configuration step.
TEST_F(WelcomeViewTest, ConfigurationItemsReplaceTheirKeysAndBadItemsAreSkipped) {
    notFirstStart();
    defaults().set("Obsolete", "old");
    defaults().set("Remark", "old note");
    auto items = with(defaultConfig(), "Obsolete", kit::Json(nullptr));
    items = with(items, "Remark", kit::Json("新说明"));
    kit::Json body = kit::Json::parse(configBody(items));
    // These three are added to the parsed body because they do not fit the key and value pairs of
    // the item list: a key that is a number, an item without a key, and an item that is no object.
    body["obj"].push_back({{"K", 5}, {"V", "number key"}});
    body["obj"].push_back({{"V", "no key"}});
    body["obj"].push_back("not an item");
    server.answerJson(kConfigPath, body.dump());

    launch();
    ASSERT_TRUE(waitForHome());
    EXPECT_FALSE(defaults().contains("Obsolete"));  // a null V leaves the key removed
    EXPECT_EQ(defaults().text("Remark"), "新说明");
    // The number key must not be turned into the text "5" and stored under that.
    EXPECT_FALSE(defaults().contains("5"));
}

// Server items land in the same defaults in which the client keeps its own state. Some of the keys
// below hold a value beforehand, where an overwrite would show as a changed text; others are
// absent, where it would show as a new key.
TEST_F(WelcomeViewTest, ConfigurationPairsNeverRewriteTheClientsOwnKeys) {
    notFirstStart();
    defaults().set("snoKey", "20150101");
    defaults().set("flag", "41");
    auto items = defaultConfig();
    for (const char* key : {"Server", "iPlanetDirectoryPro", "snoKey", "firstStart", "flag",
                            "MyNewsRead", "welcomeImageUrl", "Paylogin", "ParAsKey"})
        items.emplace_back(key, "from the server");
    server.answerJson(kConfigPath, configBody(items));

    launch();
    ASSERT_TRUE(waitForHome());
    EXPECT_EQ(defaults().text("Server"), server.host());
    EXPECT_FALSE(defaults().contains("iPlanetDirectoryPro"));  // the launch signs out
    EXPECT_EQ(defaults().text("snoKey"), "20150101");
    EXPECT_EQ(defaults().text("flag"), "41");
    EXPECT_TRUE(defaults().boolValue("firstStart"));
    for (const char* key : {"MyNewsRead", "Paylogin", "ParAsKey"})
        EXPECT_FALSE(defaults().contains(key)) << key;
    // The value comes from the picture answer, which is the only source allowed to set it; the
    // text sent with the configuration is gone.
    EXPECT_EQ(defaults().text("welcomeImageUrl"), "/pictures/welcome.png");
    // The configuration keys the client reads, and others, are still taken.
    EXPECT_EQ(defaults().text("SchCode"), "S01");
    EXPECT_EQ(defaults().text("ServicePhone"), "123");
    // Every later request went to the client's own host.
    EXPECT_EQ(server.count(kPicturePath), 1u);
}

// Picture paths are appended to the server's base address, so they have to start with a single
// slash. A path starting with "@" would turn the client's own host into the user part of the URL,
// and a name without a slash would run into the host name.
TEST_F(WelcomeViewTest, APicturePathThatLeavesTheServerIsSkipped) {
    notFirstStart();
    kit::Json list = kit::Json::array();
    list.push_back({{"PicType", "WelPic"}, {"PicPath", "@evil.example/w.png"}});
    for (const char* path :
         {"//evil.example/b.png", "http://evil.example/b.png", "@evil/b.png", "b.png", "/ok.png"})
        list.push_back({{"PicType", "Banner"}, {"PicPath", path}});
    server.answerJson(kPicturePath,
                      kit::Json{{"success", true}, {"msg", ""}, {"obj", list}}.dump());

    launch();
    // Held before the home replaces it as the root, because its picture view is examined
    // afterwards.
    auto start = welcome();
    ASSERT_TRUE(waitForHome());
    EXPECT_FALSE(defaults().contains("welcomeImageUrl"));
    EXPECT_TRUE(start->backgroundImage()->imageUrl().empty());
    // Of the five banners only the last has an acceptable path. The others are dropped one by one
    // and do not spoil the whole list.
    EXPECT_EQ(defaults().object("MyImgageUrlNumber"),
              kit::Json::array({{{"PicType", "Banner"}, {"PicPath", "/ok.png"}}}));

    // A welcome address stored by an older client is not asked for either.
    defaults().set("welcomeImageUrl", "@evil.example/w.png");
    // A new screen stands for the next start. Calling view() loads it, which is when a stored
    // welcome address would be taken up, without launching the client again.
    auto again = std::make_shared<shell::WelcomeView>();
    again->view();
    EXPECT_TRUE(again->backgroundImage()->imageUrl().empty());
}

// An answer that arrives but cannot be parsed lets the start-up go on with the stored values,
// unlike a transfer that breaks off, which brings the retry alert in
// FailedConfigurationIsAskedAgainFirst.
TEST_F(WelcomeViewTest, AConfigurationThatDoesNotParseKeepsTheLastRunsValues) {
    notFirstStart();
    for (const auto& [k, v] : defaultConfig())
        defaults().set(k, v);
    defaults().set("SchName", "上次的学校");
    // With a filled table and the stored version unchanged there is no reason to fetch the list,
    // hence the count of 0 below.
    storeFunctionList();
    server.answerJson(kConfigPath, "<html>gateway</html>");

    launch();
    ASSERT_TRUE(waitForHome());
    EXPECT_EQ(defaults().text("SchName"), "上次的学校");
    EXPECT_EQ(server.count(kFunctionPath), 0u);
}

namespace {

// The tag tells the outcome: 301 is an update that can be postponed, 302 one that cannot. Versions
// are compared for being different, not for being newer: client "1.2" against server "1.0" is
// offered the update too.
struct VersionCase {
    const char* name;
    const char* client;
    kit::OptJson server;  // `Vesion`
    kit::OptJson must;    // `IsMustUpgrade`
    int tag;              // 0: no alert
};

void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << c.name;
}

class VersionCheckTest : public WelcomeViewTest,
                         public ::testing::WithParamInterface<VersionCase> {};

}  // namespace

TEST_P(VersionCheckTest, OffersTheUpdateTheConfigurationCallsFor) {
    const VersionCase& c = GetParam();
    notFirstStart();
    kit::Bundle::setShortVersion(c.client);
    // Set beforehand so that both outcomes can be seen: equal versions remove the key, and an
    // optional update leaves it at "1".
    defaults().set("new", "1");
    // A nullopt in the case stands for a configuration that lacks the key, which is not the same
    // as one that sends the text "<null>".
    answerStartUp(with(with(defaultConfig(), "Vesion", c.server), "IsMustUpgrade", c.must));

    launch();
    if (c.tag == 0) {
        ASSERT_TRUE(waitForHome());
        EXPECT_EQ(driver.alert(), nullptr);
        EXPECT_FALSE(defaults().contains("new"));
        return;
    }
    ASSERT_TRUE(waitForAlert());
    // The picture step is expected to be done below, so its answer must have come in while the
    // alert stays open.
    letAnswersArrive();
    auto alert = driver.alert();
    EXPECT_EQ(alert->tag(), c.tag);
    EXPECT_EQ(alert->title(), "有版本更新");
    EXPECT_EQ(alert->message(), "修复了若干问题");
    // Only the optional alert has a second button; the mandatory one leaves the update as the sole
    // choice.
    if (c.tag == shell::WelcomeView::kOptionalUpdateTag) {
        EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"立即更新", "稍后更新"}));
        EXPECT_EQ(defaults().text("new"), "1");
    } else {
        EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"立即更新"}));
    }
    // The other steps go on while the alert is shown; the start-up waits for the answer.
    ASSERT_NE(welcome(), nullptr);
    EXPECT_TRUE(welcome()->isStepDone(shell::WelcomeView::kPictureStep));
    EXPECT_FALSE(welcome()->isStepDone(shell::WelcomeView::kConfigStep));
    EXPECT_EQ(homeScreen(), nullptr);
}

// The update is optional only when the flag is 0, as text or as number; "1" and a missing flag
// both give 302. A missing server version and the text "<null>" bring no alert in these cases,
// even with the flag set to "1".
INSTANTIATE_TEST_SUITE_P(
    Versions, VersionCheckTest,
    ::testing::Values(
        VersionCase{"Equal", "1.2.0.6", kit::Json("1.2.0.6"), kit::Json("0"), 0},
        VersionCase{"AbsentIsTheDefaultVersion", "1.2.0.6", std::nullopt, kit::Json("1"), 0},
        VersionCase{"NullText", "1.2", kit::Json("<null>"), kit::Json("1"), 0},
        VersionCase{"OlderServerIsOffered", "1.2", kit::Json("1.0"), kit::Json("0"), 301},
        VersionCase{"OptionalByNumber", "1.2", kit::Json("1.3"), kit::Json(0), 301},
        VersionCase{"Mandatory", "1.2", kit::Json("1.3"), kit::Json("1"), 302},
        VersionCase{"MandatoryWithoutFlag", "1.2", kit::Json("1.3"), std::nullopt, 302}),
    [](const auto& info) { return std::string(info.param.name); });

// Going on needs every step closed. Postponing closes the configuration step, but the delayed
// picture answer is still open, so the home appears only when that arrives.
TEST_F(WelcomeViewTest, PostponedUpdateGoesOnWhenTheLastAnswerComes) {
    notFirstStart();
    kit::Bundle::setShortVersion("1.2");
    answerStartUp(with(defaultConfig(), "Vesion", kit::Json("1.3")));
    server.answer(kPicturePath, FakeAnswer{200, pictureBody(1), "application/json", 1.0});

    launch();
    ASSERT_TRUE(waitForAlert());
    ASSERT_TRUE(driver.pressAlertButton("稍后更新"));
    EXPECT_EQ(homeScreen(), nullptr);  // the pictures are still on their way
    ASSERT_TRUE(waitForHome());
    EXPECT_EQ(TabsStandIn::made, 1);
    EXPECT_EQ(defaults().text("new"), "1");  // the settings can offer it later
}

// The page is pushed on the start-up's own navigation controller, so there is a way back. Going
// back runs the start-up again from the configuration, and since "1.2" and "1.3" still differ, the
// same alert returns.
TEST_F(WelcomeViewTest, UpdateNowShowsThePageAndComingBackAsksAgain) {
    notFirstStart();
    kit::Bundle::setShortVersion("1.2");
    answerStartUp(with(defaultConfig(), "Vesion", kit::Json("1.3")));
    server.answer(
        "/download/main",
        FakeAnswer{200, "<html><head><title>新版本</title></head><body><p>请更新</p></body></html>",
                   "text/html; charset=utf-8"});

    launch();
    ASSERT_TRUE(waitForAlert());
    auto start = welcome();
    ASSERT_TRUE(driver.pressAlertButton("立即更新"));
    auto nav = start->navigationController();
    auto page = std::dynamic_pointer_cast<shell::UpdatesView>(nav->topViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->mIsmlag());
    EXPECT_TRUE(defaults().boolValue("viewWill"));
    // Title and text come from the page the server sends, so they can be compared only once
    // loading has ended.
    ASSERT_TRUE(waitFor([&] { return !page->webView()->isLoading(); }));
    EXPECT_EQ(page->webView()->pageTitle(), "新版本");
    EXPECT_EQ(page->webView()->text(), "请更新");
    EXPECT_EQ(page->titleLabel()->text(), "更新");
    EXPECT_FALSE(page->aiv()->isAnimating());
    letAnswersArrive();
    EXPECT_EQ(homeScreen(), nullptr);  // the configuration step is still open

    page->backAction();
    driver.settle();
    ASSERT_TRUE(waitFor([&] { return server.count(kConfigPath) == 2; }));
    ASSERT_TRUE(waitForAlert());  // the versions still differ
    EXPECT_EQ(driver.alert()->tag(), shell::WelcomeView::kOptionalUpdateTag);
    ASSERT_TRUE(driver.pressAlertButton("稍后更新"));
    ASSERT_TRUE(waitForHome());
    // Gives late answers of both rounds time to arrive; one of them building a second root would
    // raise the count above 1.
    letAnswersArrive();
    EXPECT_EQ(TabsStandIn::made, 1);  // the root is built once
    EXPECT_EQ(server.count(kPicturePath), 2u);
}

// Unlike the optional update, the page is presented over everything and has no navigation
// controller. The start-up is stopped for good, so the client cannot be used without updating.
TEST_F(WelcomeViewTest, MandatoryUpdateEndsTheStartUp) {
    notFirstStart();
    kit::Bundle::setShortVersion("1.2");
    answerStartUp(
        with(with(defaultConfig(), "Vesion", kit::Json("1.3")), "IsMustUpgrade", kit::Json("1")));
    server.answer("/download/main", FakeAnswer{200, "<title>更新</title>", "text/html"});

    launch();
    ASSERT_TRUE(waitForAlert());
    auto start = welcome();
    ASSERT_TRUE(driver.pressAlertButton("立即更新"));
    // Presented from the root of the start-up screen's container chain.
    auto page = std::dynamic_pointer_cast<shell::UpdatesView>(root()->presentedViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->mIsmlag());
    EXPECT_EQ(page->navigationController(), nullptr);  // no bar, no way back
    letAnswersArrive();
    // Moves the clock far ahead, so that a timer still able to go on, ask again or raise an alert
    // would have done so before the checks.
    driver.advance(60);
    letAnswersArrive();
    EXPECT_EQ(homeScreen(), nullptr);
    EXPECT_EQ(TabsStandIn::made, 0);
    EXPECT_EQ(welcome(), start);
    EXPECT_TRUE(start->isStopped());
    EXPECT_EQ(driver.alert(), nullptr);
    // One request in all: a stopped start-up does not begin again.
    EXPECT_EQ(server.count(kConfigPath), 1u);
}

// The configuration succeeds and the two later steps fail, so the retry must repeat those two and
// leave the first alone: the counts end at 1, 2 and 2.
TEST_F(WelcomeViewTest, OneRetryAlertRestartsOnlyTheOpenSteps) {
    notFirstStart();
    // Status and body are fine, but the connection breaks off inside the body, so the client sees
    // a failed transfer and not a bad answer.
    FakeAnswer dropped{200, functionBody()};
    dropped.dropMidBody = true;
    server.answer(kFunctionPath, dropped);
    FakeAnswer droppedPictures{200, pictureBody(2)};
    droppedPictures.dropMidBody = true;
    server.answer(kPicturePath, droppedPictures);

    launch();
    ASSERT_TRUE(waitFor(
        [&] { return server.count(kPicturePath) == 1 && server.count(kFunctionPath) == 1; }));
    letAnswersArrive();
    ASSERT_TRUE(waitForAlert());
    // The second failure may come after the first has raised the alert, so it gets time to arrive
    // before the alerts are counted.
    letAnswersArrive();
    ASSERT_EQ(driver.alerts().size(), 1u);  // two failures, one alert
    EXPECT_EQ(driver.alert()->message(), "加载失败,请确定您的网络已连接");
    EXPECT_EQ(driver.alert()->buttonTitles(), (std::vector<std::string>{"点击重试"}));
    EXPECT_EQ(driver.alert()->tag(), shell::WelcomeView::kRetryAlertTag);

    // The dots stand while the alert is shown.
    auto dots = welcome()->pageControl();
    // The page is whatever the dots had reached, so only a change can be tested. Advancing by 2
    // would be five ticks of 0.4, and five steps round six dots cannot end on the same dot, so
    // running dots would be noticed.
    int page = dots->currentPage();
    driver.advance(2);
    EXPECT_EQ(dots->currentPage(), page);

    // The new answers take a while, so the dots are seen running before the start-up goes on.
    server.answer(kFunctionPath, FakeAnswer{.body = functionBody(), .delaySeconds = 1});
    server.answer(kPicturePath, FakeAnswer{.body = pictureBody(2), .delaySeconds = 1});
    ASSERT_TRUE(driver.pressAlertButton("点击重试"));
    // One tick is enough to leave the remembered dot.
    driver.advance(0.4);
    EXPECT_NE(dots->currentPage(), page);  // running again with the new requests
    ASSERT_TRUE(waitForHome());
    EXPECT_EQ(server.count(kConfigPath), 1u);
    EXPECT_EQ(server.count(kFunctionPath), 2u);
    EXPECT_EQ(server.count(kPicturePath), 2u);
}

// The other requests carry the school code that the configuration delivers, so none is sent while
// it is missing. The retry has to start with the configuration, and the pictures follow once.
TEST_F(WelcomeViewTest, FailedConfigurationIsAskedAgainFirst) {
    notFirstStart();
    FakeAnswer dropped{200, configBody(defaultConfig())};
    dropped.dropMidBody = true;
    server.answer(kConfigPath, dropped);

    launch();
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(server.count(kPicturePath), 0u);
    // The good answer is put in place before the button is pressed, because the retry sends its
    // request right away.
    server.answerJson(kConfigPath, configBody(defaultConfig()));
    ASSERT_TRUE(driver.pressAlertButton("点击重试"));
    ASSERT_TRUE(waitForHome());
    EXPECT_EQ(server.count(kConfigPath), 2u);
    EXPECT_EQ(server.count(kPicturePath), 1u);
}

// The text "<null>" counts as no school code. The configuration did arrive, yet its step is opened
// again, since repeating only the later steps would still leave them without a code.
TEST_F(WelcomeViewTest, NoSchoolCodeAlertsAndTheRetryAsksForTheConfigurationAgain) {
    notFirstStart();
    answerStartUp(with(defaultConfig(), "SchCode", kit::Json("<null>")));

    launch();
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(driver.alert()->message(), "学校数据获取失败");
    EXPECT_EQ(server.count(kFunctionPath) + server.count(kPicturePath), 0u);

    answerStartUp(defaultConfig());
    ASSERT_TRUE(driver.pressAlertButton("点击重试"));
    ASSERT_TRUE(waitForHome());
    EXPECT_EQ(server.count(kConfigPath), 2u);
}

// An answer marked as successful still fails the step when its list is empty; otherwise the home
// would be built without any function.
TEST_F(WelcomeViewTest, EmptyFunctionListAlertsAndIsFetchedAgain) {
    notFirstStart();
    server.answerJson(kFunctionPath, R"({"success":true,"msg":"","obj":[]})");

    launch();
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(driver.alert()->message(), "功能点数据获取失败");
    server.answerJson(kFunctionPath, functionBody());
    ASSERT_TRUE(driver.pressAlertButton("点击重试"));
    ASSERT_TRUE(waitForHome());
    EXPECT_EQ(server.count(kFunctionPath), 2u);
    EXPECT_EQ(uiRows(), 2u);
}

TEST_F(WelcomeViewTest, ADamagedStoreIsSetAsideAndTheStartUpFillsANewOne) {
    notFirstStart();
    defaults().set("FunVesion", "7");  // unchanged: only an empty table asks for the list
    // Lets go of the shared database first, so that the next use opens the file anew and meets the
    // damaged content written below.
    core::Database::resetShared();
    auto file = kit::AppPaths::documents() / "Database.db";
    // A run of one repeated byte lacks the header that an SQLite file starts with, so it cannot be
    // opened as a database.
    kit::writeFileAtomically(file, std::string(5000, '\x5A'));

    launch();
    ASSERT_TRUE(waitForHome());
    // The new table starts empty, which makes the start-up fetch the list although the version is
    // unchanged.
    EXPECT_EQ(uiRows(), 2u);
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".corrupt"));
}

// The stored version must describe the stored list. If "7" were saved although the new list could
// not be written, the next start would find the versions equal and keep the old list.
TEST_F(WelcomeViewTest, AFunctionListThatIsNotTakenAlertsAndIsAskedForAgainNowAndNextStart) {
    notFirstStart();
    defaults().set("FunVesion", "6");
    storeFunctionList();
    {
        // The trigger is part of the database file, so it also acts on the client's own
        // connection: inserts into `UI` fail while reading still works. The block closes this
        // second connection before the launch.
        SQLite::Database other((kit::AppPaths::documents() / "Database.db").string(),
                               SQLite::OPEN_READWRITE);
        other.exec(
            "CREATE TRIGGER refuse BEFORE INSERT ON UI BEGIN SELECT RAISE(ABORT, 'full'); END");
    }

    launch();
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(driver.alert()->message(), "功能点数据获取失败");
    auto rows = core::Database::shared().readItem(0, 100, "UI");
    // Replacing the list is all or nothing: the new rows were refused, and the old one must not
    // have been deleted on the way.
    ASSERT_EQ(rows.size(), 1u);  // the last run's list stands
    EXPECT_EQ(core::textForm(rows[0]->obj()), "Stored");
    // A run ending here leaves the version of the list it still has.
    EXPECT_EQ(defaults().text("FunVesion"), "6");

    {
        SQLite::Database other((kit::AppPaths::documents() / "Database.db").string(),
                               SQLite::OPEN_READWRITE);
        // With the trigger gone, the retry stores the same answer without trouble, and only then
        // does the version move to "7".
        other.exec("DROP TRIGGER refuse");
    }
    ASSERT_TRUE(driver.pressAlertButton("点击重试"));
    ASSERT_TRUE(waitForHome());
    EXPECT_EQ(server.count(kFunctionPath), 2u);
    EXPECT_EQ(uiRows(), 2u);
    EXPECT_EQ(defaults().text("FunVesion"), "7");
}

// The list is not empty, but none of its three items is usable: a null, a number, and an object
// with a name but no code. Whether there is anything to store has to be judged after the items are
// sorted out, before the old rows are touched.
TEST_F(WelcomeViewTest, AJunkFunctionListAlertsAndKeepsTheStoredList) {
    notFirstStart();
    storeFunctionList();
    server.answerJson(kFunctionPath, R"({"success":true,"msg":"","obj":[null,5,{"Name":"x"}]})");

    launch();
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(driver.alert()->message(), "功能点数据获取失败");
    EXPECT_EQ(uiRows(), 1u);
    EXPECT_FALSE(defaults().contains("FunVesion"));  // the next start asks for the list again
}

// Seven banners are sent and b1 to b5 are kept in their order. The defaults hold the path alone,
// and the full address is made with the server's base when the picture is shown.
TEST_F(WelcomeViewTest, StoresTheFirstFiveBannersAndTheWelcomePicture) {
    notFirstStart();
    answerStartUp(defaultConfig(), 7);

    launch();
    auto start = welcome();
    ASSERT_NE(start, nullptr);
    // Checked right after launch(), before an answer can supply a picture, so the bundled image
    // must be showing.
    EXPECT_EQ(start->backgroundImage()->image()->name(), "bgrepeat");  // nothing stored yet
    EXPECT_TRUE(start->backgroundImage()->imageUrl().empty());
    ASSERT_TRUE(waitForHome());

    auto banners = defaults().object("MyImgageUrlNumber");
    ASSERT_TRUE(banners && banners->is_array());
    ASSERT_EQ(banners->size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ((*banners)[i],
                  (kit::Json{{"PicType", "Banner"},
                             {"PicPath", "/pictures/b" + std::to_string(i + 1) + ".png"}}));
    EXPECT_EQ(defaults().text("welcomeImageUrl"), "/pictures/welcome.png");
    EXPECT_EQ(start->backgroundImage()->imageUrl(), server.baseUrl() + "/pictures/welcome.png");
}

// Pictures are treated more leniently than the function list: an unusable answer closes the step
// without an alert and leaves the stored ones alone. Only a broken transfer asks for a retry.
TEST_F(WelcomeViewTest, UnreadablePicturesKeepTheLastRunsAndDoNotHoldTheStartUp) {
    notFirstStart();
    kit::Json last = kit::Json::array({{{"PicType", "Banner"}, {"PicPath", "/old.png"}}});
    defaults().set("MyImgageUrlNumber", last);
    defaults().set("welcomeImageUrl", "/old-welcome.png");
    defaults().set("Server", server.host());
    server.answerJson(kPicturePath, R"({"success":false,"msg":"SE","obj":null})");

    launch();
    auto start = welcome();
    // There is no waiting before this line, so the picture of the last run is shown from the start
    // and not only once the new list has come.
    EXPECT_EQ(start->backgroundImage()->imageUrl(), server.baseUrl() + "/old-welcome.png");
    ASSERT_TRUE(waitForHome());
    EXPECT_EQ(defaults().object("MyImgageUrlNumber"), last);
    EXPECT_EQ(defaults().text("welcomeImageUrl"), "/old-welcome.png");
}

TEST_F(WelcomeViewTest, DotsRunRoundEveryFourTenths) {
    // The configuration never completes, which keeps the start-up on this screen while the clock
    // is moved.
    server.answer(kConfigPath, FakeAnswer{200, "", "application/json", 0, false, true});  // stall
    launch();
    auto dots = welcome()->pageControl();
    EXPECT_EQ(dots->numberOfPages(), 6);
    EXPECT_EQ(dots->currentPage(), 0);
    EXPECT_EQ(dots->frame(), (kit::Rect{0, welcome()->view()->bounds().height() - 50,
                                        welcome()->view()->bounds().width(), 50}));
    driver.advance(0.4);
    EXPECT_EQ(dots->currentPage(), 1);
    // Five more ticks after the first make six, and six steps round six dots lead back to 0. The
    // extra 0.05 keeps rounding in the sum from losing the last tick.
    driver.advance(0.4 * 5 + 0.05);
    EXPECT_EQ(dots->currentPage(), 0);  // after the sixth, the first
    // Ends the stalled request before the fixture is taken down.
    server.stop();
}

TEST_F(WelcomeViewTest, GuidePagesOnTheFirstStartOnly) {
    launch();
    auto guide = waitForGuide();
    ASSERT_TRUE(guide);
    EXPECT_TRUE(defaults().boolValue("firstStart"));  // set when the pages open
    auto& pages = *guide->scrollView();
    double w = pages.bounds().width();
    // Three pages plus 2 points. The surplus lets the last page move slightly beyond its start at
    // 2 * w, up to the regular end at 2 * w + 2, without leaving the guide; only a drag beyond
    // that, such as to 2 * w + 40, opens the home.
    EXPECT_EQ(pages.contentSize().width, 3 * w + 2);

    // Swiping through the three pages stays on them.
    driver.scroll(pages, {w, 0});
    driver.scroll(pages, {2 * w, 0});
    driver.scroll(pages, {2 * w + 2, 0});
    EXPECT_EQ(root(), guide);
    // Dragging the last page beyond its end opens the home root.
    driver.scroll(pages, {2 * w + 40, 0});
    ASSERT_NE(homeScreen(), nullptr);
    EXPECT_EQ(TabsStandIn::made, 1);

    // The next run goes straight to the home root.
    kit::Application::resetShared();
    server.clearLog();
    launch();
    ASSERT_TRUE(waitForHome());
    EXPECT_EQ(TabsStandIn::made, 2);
    EXPECT_EQ(server.count(kFunctionPath), 0u);  // the list is stored and unchanged
}

TEST_F(WelcomeViewTest, AQuickFlickTurnsAGuidePageAndPastTheLastOneOpensTheHomeRoot) {
    launch();
    auto guide = waitForGuide();
    ASSERT_TRUE(guide);
    auto& pages = *guide->scrollView();
    double w = pages.bounds().width();
    kit::InputRouter input;
    // A person's flick: 245 points to the left, still moving fast when the finger lifts.
    EXPECT_TRUE(input.flickAt({280, 300}, {-245, 0}, {-1600, 0}));
    // However fast the flick, it turns exactly one page.
    EXPECT_EQ(pages.contentOffset().x, w);
    // A short one turns a page too; a slow short drag comes back to its page.
    EXPECT_TRUE(input.flickAt({280, 300}, {-60, 0}, {-900, 0}));
    // 60 points is well short of half a page, so here the speed decides and not the distance.
    EXPECT_EQ(pages.contentOffset().x, 2 * w);
    EXPECT_TRUE(input.flickAt({40, 300}, {60, 0}, {900, 0}));
    EXPECT_EQ(pages.contentOffset().x, w);
    // Moves farther than the short flicks above but slowly, and so must fall back to the page it
    // started from.
    pages.drag({-100, 0}, kit::Point{-80, 0});
    EXPECT_EQ(pages.contentOffset().x, w);
    EXPECT_EQ(root(), guide);
    // Flicks on to the last page and past it.
    EXPECT_TRUE(input.flickAt({280, 300}, {-245, 0}, {-1600, 0}));
    // From page w the first flick only reaches the last page, so the guide is still the root; the
    // second goes past the end and opens the home.
    EXPECT_EQ(root(), guide);
    EXPECT_TRUE(input.flickAt({280, 300}, {-245, 0}, {-1600, 0}));
    EXPECT_NE(homeScreen(), nullptr);
}

TEST_F(WelcomeWindowTest, APersonsQuickFlickTurnsTheFirstGuidePage) {
    launch();
    auto guide = waitForGuide();
    ASSERT_TRUE(guide);
    auto& pages = *guide->scrollView();
    double w = pages.bounds().width();
    ASSERT_TRUE(host.open()) << host.error();
    ASSERT_TRUE(host.runUntil([&] { return host.framesDrawn() > 0; }, 10));
    // From about window pixel (550, 500) to (60, 500) in a quarter of a second.
    kit::Point from{275, 250}, to{30, 250};
    // Waits for the exact offset w, which is reached only after the page has come to rest, so the
    // next stroke starts from a settled page.
    ASSERT_TRUE(xsession::xdotool(host, xsession::stroke(host, from, to, 5, 0.05),
                                  [&] { return pages.contentOffset().x == w; }))
        << "offset " << pages.contentOffset().x;
    ASSERT_TRUE(xsession::xdotool(host, xsession::stroke(host, from, to, 5, 0.05),
                                  [&] { return pages.contentOffset().x == 2 * w; }))
        << "offset " << pages.contentOffset().x;
    // Back to the right, one page.
    ASSERT_TRUE(xsession::xdotool(host, xsession::stroke(host, to, from, 5, 0.05),
                                  [&] { return pages.contentOffset().x == w; }))
        << "offset " << pages.contentOffset().x;
    EXPECT_EQ(root(), guide);
}

namespace {

// Only 0 selects the single page, as text or as number. Other values and a missing key give the
// tab bar, so a configuration without the key still leads to a usable home.
struct RootCase {
    const char* name;
    kit::OptJson firstPage;
    bool single;
};

void PrintTo(const RootCase& c, std::ostream* os) {
    *os << c.name;
}

class HomeRootTest : public WelcomeViewTest, public ::testing::WithParamInterface<RootCase> {};

}  // namespace

TEST_P(HomeRootTest, FollowsTheLookSwitch) {
    notFirstStart();
    answerStartUp(with(defaultConfig(), "FirstPage", GetParam().firstPage));
    launch();
    ASSERT_TRUE(waitForHome());
    if (GetParam().single) {
        // The single page sits inside a navigation controller, which is the root itself, while the
        // tab bar controller is the root directly.
        EXPECT_NE(std::dynamic_pointer_cast<core::MyNavigationController>(root()), nullptr);
        EXPECT_EQ(SingleStandIn::made, 1);
        EXPECT_EQ(TabsStandIn::made, 0);
    } else {
        EXPECT_TRUE(rootIs("MyTabBarController"));
        EXPECT_EQ(SingleStandIn::made, 0);
    }
    // Exchanging the root must not cost the window its key status.
    EXPECT_TRUE(window().isKeyWindow());
}

INSTANTIATE_TEST_SUITE_P(Looks, HomeRootTest,
                         ::testing::Values(RootCase{"Single", kit::Json("0"), true},
                                           RootCase{"SingleByNumber", kit::Json(0), true},
                                           RootCase{"NineTiles", kit::Json("1"), false},
                                           RootCase{"Tabs", kit::Json("3"), false},
                                           RootCase{"Absent", std::nullopt, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WelcomeViewTest, GoesOnOncePerStartUp) {
    notFirstStart();
    launch();
    auto start = welcome();  // held, so that late calls can still reach it
    ASSERT_TRUE(waitForHome());
    // Kept to compare the object itself: a root built a second time would have the same class but
    // be another object.
    auto home = root();
    // A late or repeated answer after going on builds nothing.
    start->downLoadComplete(*start->downLoadDict().request(3));
    // The completion check and the step to the home are also called directly, without an answer
    // behind them, so the guard has to sit in the screen's own state and not in the handling of
    // requests.
    start->thatJudgeDidNotRequestTheDownloadIsComplete();
    start->goToHome();
    letAnswersArrive();
    EXPECT_EQ(root(), home);
    EXPECT_EQ(TabsStandIn::made, 1);
    EXPECT_TRUE(start->hasGoneOn());
    // The timer that moves the dots has to end as well, although this test still holds the screen.
    EXPECT_FALSE(start->timer()->isValid());
}
