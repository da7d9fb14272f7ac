// The top strip of the function menus: the banner carousel stepping on the manual clock and
// stopping with its menu, and the card-holder header with its photo and visibility rules.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "core/Database.h"
#include "core/Helper.h"
#include "kit/base/Clock.h"
#include "kit/base/RunLoop.h"
#include "kit/ui/Image.h"
#include "shell/ElecLibraryView.h"
#include "shell/MyViewController.h"
#include "shell/NoticeView.h"

using kit::testing::FakeAnswer;
using shell::MyViewController;

namespace {

// The same path programs the fake server's answer and counts the requests, so a test that expects
// zero or two requests looks at exactly the address the header uses.
constexpr const char* kPhoto = "/api/card/getmyphoto";

// Puts one card record into `InfoTable`, where the header finds the holder's name in obj5 and the
// card state in obj8; state "1" is shown as 挂失. The tests call it before they show a menu, because
// the header texts are checked right after the push.
void storeCard(const std::string& name, const std::string& state) {
    auto card = core::HttpDataItem::make();
    card->setObj3("300101");
    card->setObj5(name);
    card->setObj8(state);
    core::Database::shared().insertArray({card}, "InfoTable");
}

}  // namespace

class MenuHeaderTest : public menutest::MenuTest {
protected:
    // Without an argument this pushes a plain MyViewController, which is enough for the carousel;
    // the card-holder tests pass a NoticeView. The caller shares ownership with the navigation
    // stack, so a test about release must not keep the returned pointer.
    std::shared_ptr<MyViewController> showMenu(std::shared_ptr<MyViewController> menu = nullptr) {
        if (!menu)
            menu = std::make_shared<MyViewController>();
        driver.push(menu);
        return menu;
    }
};

// The first step lands on page 3 when there are four or five pictures and on page 0 when there are
// fewer. Each later step adds one and wraps after the last page, so five pictures give 3, 4, 0, 1
// and two give 0, 1, 0, 1.
TEST_F(MenuHeaderTest, TheCarouselStepsEveryTwoAndAHalfSecondsFromItsFirstStepAtOnce) {
    struct Case {
        size_t pictures;
        std::vector<int> dots;  // after the first step and the next three
    };
    const std::vector<Case> cases = {
        {1, {0, 0, 0, 0}}, {2, {0, 1, 0, 1}}, {3, {0, 1, 2, 0}},
        {4, {3, 0, 1, 2}}, {5, {3, 4, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pictures);
        // The list has to be stored before the push, because the menu builds its pages and starts
        // its timer from it while it loads.
        menutest::defaults().set("MyImgageUrlNumber", menutest::banners(c.pictures));
        auto menu = showMenu();
        auto& carousel = *menu->scrollview();
        EXPECT_EQ(carousel.frame(), (kit::Rect{0, 0, 320, 150}));
        EXPECT_TRUE(carousel.isPagingEnabled());
        EXPECT_FALSE(carousel.bounces());
        EXPECT_EQ(menu->pagecontrol()->numberOfPages(), static_cast<int>(c.pictures));
        EXPECT_FALSE(menu->pagecontrol()->isUserInteractionEnabled());
        // One page per picture, each loading its picture from the server.
        ASSERT_EQ(carousel.subviews().size(), c.pictures);
        auto page = std::dynamic_pointer_cast<kit::ImageView>(carousel.subviews().back());
        ASSERT_TRUE(page);
        // The stored path has no host, so the page must put the server's base address in front.
        // With three pictures the last page asks for b2.png and sits at x = 640.
        EXPECT_EQ(page->imageUrl(),
                  server.baseUrl() + "/pictures/b" + std::to_string(c.pictures - 1) + ".png");
        EXPECT_DOUBLE_EQ(page->frame().x(), 320.0 * static_cast<double>(c.pictures - 1));

        double start = kit::Clock::now();  // the first step ran at once
        for (size_t step = 0; step < c.dots.size(); ++step) {
            if (step > 0) {
                // Due times are counted from the start and not from the previous step, so the
                // small overshoot of each advance does not add up. For step 2 the clock goes from
                // 2.55 to 4.9, where the old dot must still show, and then to 5.05, where the new
                // one must.
                double due = start + 2.5 * static_cast<double>(step);
                driver.advance(due - 0.1 - kit::Clock::now());
                EXPECT_EQ(menu->pagecontrol()->currentPage(), c.dots[step - 1]) << "early step";
                driver.advance(due + 0.05 - kit::Clock::now());
            }
            EXPECT_EQ(menu->pagecontrol()->currentPage(), c.dots[step]) << "step " << step;
            // The dot and the scroll position are set separately, so both are compared: dot 2
            // belongs to offset 640.
            EXPECT_EQ(carousel.contentOffset(), (kit::Point{320.0 * c.dots[step], 0}));
        }
        // Takes this case's menu and its running timer away before the next case pushes a menu
        // with another number of pictures.
        driver.navigationController()->popToRootViewControllerAnimated(false);
        driver.settle();
    }
}

// Nothing is stored under the banner key here, so the scroll view, the page control and the timer
// must all be absent. The plate keeps its height of 150 and the table fills the rest, from 150
// down to the bottom of the view.
TEST_F(MenuHeaderTest, WithoutBannersThereIsNoCarouselAndThePlateShowsItsBackground) {
    auto menu = showMenu();
    EXPECT_FALSE(menu->scrollview());
    EXPECT_FALSE(menu->pagecontrol());
    EXPECT_FALSE(menu->carouselTimer());
    ASSERT_TRUE(menu->imageView()->image());
    EXPECT_EQ(menu->imageView()->image()->name(), "headBackgroundImage.png");
    EXPECT_EQ(menu->imageView()->frame(), (kit::Rect{0, 0, 320, 150}));
    EXPECT_TRUE(menu->imageView()->isUserInteractionEnabled());
    EXPECT_DOUBLE_EQ(menu->tableView()->frame().y(), 150);
    EXPECT_DOUBLE_EQ(menu->tableView()->frame().maxY(), menu->view()->bounds().height());
}

// Covers three ways for a menu to go: popped while still held, popped and released, and released
// without ever being pushed. The timer count taken before the first menu must be reached again
// each time it is compared.
TEST_F(MenuHeaderTest, TheCarouselStopsWithItsMenuAndNeverKeepsItAlive) {
    menutest::defaults().set("MyImgageUrlNumber", menutest::banners(3));
    size_t timersBefore = kit::RunLoop::main().timerCount();

    // Popped while the test still holds it: the timer stops at once.
    auto held = showMenu(std::make_shared<shell::ElecLibraryView>());
    ASSERT_TRUE(held->carouselTimer());
    driver.navigationController()->popViewControllerAnimated(false);
    driver.settle();
    EXPECT_FALSE(held->carouselTimer());
    int dot = held->pagecontrol()->currentPage();
    // Five seconds are two intervals. With three pictures, two missed steps would always leave a
    // different dot, for example 2 after 0, while three steps would come round to the same one and
    // prove nothing.
    driver.advance(5);
    EXPECT_EQ(held->pagecontrol()->currentPage(), dot);
    held.reset();

    // Popped and let go: the menu is released with its timer.
    std::weak_ptr<MyViewController> weak = showMenu(std::make_shared<shell::NoticeView>());
    // Only a weak pointer was kept, so the navigation stack is what holds the menu while a timer
    // step runs. After the pop nothing may hold it, and that includes the timer's own callback.
    driver.advance(2.5);
    EXPECT_FALSE(weak.expired());
    driver.navigationController()->popViewControllerAnimated(false);
    driver.settle();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(kit::RunLoop::main().timerCount(), timersBefore);

    // A menu that nobody holds any more is released though its timer runs.
    auto loose = std::make_shared<MyViewController>();
    // Asking for the view loads it, which starts the timer although the menu was never pushed. No
    // pop will come to stop this timer, so a strong reference in its callback would keep the menu
    // alive for good.
    loose->view();
    ASSERT_TRUE(loose->carouselTimer());
    weak = loose;
    loose.reset();
    EXPECT_TRUE(weak.expired());
    // The menu must be gone at once, but the timer count is compared only after one more interval,
    // which leaves room for a timer that ends when it next comes due.
    driver.advance(2.5);
    EXPECT_EQ(kit::RunLoop::main().timerCount(), timersBefore);
}

TEST_F(MenuHeaderTest, TheHeaderShowsTheCardHolderAndThePhoto) {
    signIn();
    storeCard("张小明", "1");
    // The odd size of 8 by 9 marks the served picture: the width of 8 read back later shows that
    // the image came from this answer and not from a placeholder of another size.
    server.answer(kPhoto, FakeAnswer{200, kit::Image::blank(8, 9)->pngData(), "image/png"});
    auto menu = showMenu(std::make_shared<shell::NoticeView>());
    EXPECT_EQ(menu->cardNameLabel()->text(), "张小明");
    EXPECT_EQ(menu->cardNameLabel()->textColor(), kit::Color::white());
    EXPECT_EQ(menu->cardStatusLabel()->text(), "卡状态:挂失");
    EXPECT_EQ(menu->headImage()->frame(), (kit::Rect{15, 45, 80, 90}));
    EXPECT_EQ(menu->cardNameLabel()->frame(), (kit::Rect{170, 55, 80, 30}));
    EXPECT_EQ(menu->cardStatusLabel()->frame(), (kit::Rect{160, 85, 185, 30}));

    ASSERT_TRUE(driver.runUntil([&] { return menu->headImage()->image() != nullptr; }));
    auto sent = server.requestsTo(kPhoto);
    ASSERT_EQ(sent.size(), 1u);
    // The whole form is compared, so an extra field fails as well as a missing one. Both values
    // come from what signIn() stored.
    EXPECT_EQ(sent[0].form, (std::map<std::string, std::string>{
                                {"sno", "20150101"}, {"iPlanetDirectoryPro", "token-1"}}));
    EXPECT_EQ(menu->headImage()->image()->pixelWidth(), 8);
    EXPECT_FALSE(menu->cardNameLabel()->isHidden());
    EXPECT_FALSE(menu->cardStatusLabel()->isHidden());
    // The photo request is the screen's own, one object for every refresh.
    auto download = menu->dataDict().object<core::ImageDownLoad>("ImageDownLoad");
    ASSERT_TRUE(download);
    // Covering the menu and coming back makes it appear a second time, which asks for the photo
    // again. The second request must reuse the download object kept in dataDict, so the pointer is
    // compared and not just the count.
    driver.push(std::make_shared<menutest::FunctionScreen>());
    driver.navigationController()->popViewControllerAnimated(false);
    driver.settle();
    EXPECT_TRUE(driver.runUntil([&] { return server.count(kPhoto) == 2; }));
    EXPECT_EQ(menu->dataDict().object<core::ImageDownLoad>("ImageDownLoad"), download);
}

TEST_F(MenuHeaderTest, WithoutACardRecordTheHeaderIsBlankAndThePhotoStillAsked) {
    signIn();
    // The answer succeeds with status 200 but its body is no picture, so the header has to judge
    // by the decoded image and not by the status.
    server.answer(kPhoto, FakeAnswer{200, "no photo here", "text/plain"});
    auto menu = showMenu(std::make_shared<shell::NoticeView>());
    EXPECT_EQ(menu->cardNameLabel()->text(), "");
    // With a session but no record the state falls back to 正常, while the signed-out header leaves
    // this label empty. That difference tells a filled header from an untouched one.
    EXPECT_EQ(menu->cardStatusLabel()->text(), "卡状态:正常");
    ASSERT_TRUE(driver.runUntil([&] { return server.count(kPhoto) == 1; }));
    // No picture came: the photo stays empty and the texts go.
    ASSERT_TRUE(driver.runUntil([&] { return menu->cardNameLabel()->isHidden(); }));
    EXPECT_TRUE(menu->cardStatusLabel()->isHidden());
    EXPECT_FALSE(menu->headImage()->image());
}

TEST_F(MenuHeaderTest, SignedOutTheHeaderIsNotFilledAndNoPhotoAsked) {
    menutest::defaults().set("snoKey", "20150101");  // a number without a session
    storeCard("张小明", "0");
    auto menu = showMenu(std::make_shared<shell::NoticeView>());
    // A missing request can be asserted only after the traffic has died down; checked right after
    // the push, the count would be zero even if a request were about to leave.
    driver.waitForQuiet(server);
    EXPECT_EQ(menu->cardNameLabel()->text(), "");
    EXPECT_EQ(menu->cardStatusLabel()->text(), "");
    EXPECT_EQ(server.count(kPhoto), 0u);
}

TEST_F(MenuHeaderTest, SomeSchoolsHideTheHeaderEvenAfterThePhotoCame) {
    struct Case {
        std::string key, value;
        bool hidden;
    };
    // Either the school code or the school name can hide the header. The third case is the
    // control, with a code that leaves it visible.
    const std::vector<Case> cases = {
        {"SchCode", "XSC", true}, {"SchName", "青岚大学", true}, {"SchCode", "DHSF", false}};
    signIn();
    storeCard("张小明", "0");
    server.answer(kPhoto, FakeAnswer{200, kit::Image::blank(4, 4)->pngData(), "image/png"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Both keys are cleared in each round, since a leftover XSC would hide the header in the
        // second case and a leftover name would hide it in the third.
        menutest::defaults().remove("SchCode");
        menutest::defaults().remove("SchName");
        menutest::defaults().set(c.key, c.value);
        auto menu = showMenu(std::make_shared<shell::NoticeView>());
        // The arrival of the photo also decides whether the texts show, so visibility is read only
        // after it. An earlier check would miss a header that the finished download brings back.
        ASSERT_TRUE(driver.runUntil([&] { return menu->headImage()->image() != nullptr; }));
        EXPECT_EQ(menu->headImage()->isHidden(), c.hidden);
        EXPECT_EQ(menu->cardNameLabel()->isHidden(), c.hidden);
        EXPECT_EQ(menu->cardStatusLabel()->isHidden(), c.hidden);
        if (c.key == "SchName") {
            EXPECT_EQ(menu->label()->text(), c.value);
        }
        driver.navigationController()->popToRootViewControllerAnimated(false);
        driver.settle();
    }
}
