// Pictures of the card record screens as the phone shows them, written as PNG files (under the
// build folder's "pictures/card") to be looked at: the transaction query with today's records,
// with its type panel open and with the history form, the day picker, and the detail of a
// found-card notice.
#include <gtest/gtest.h>

#ifdef CAMPUSCARD_PICTURES

#include "CardListFixture.h"
#include "card/NfixCard_ContentView.h"
#include "card/PickUpDetailsView.h"
#include "card/TrjnQueryView.h"
#include "card/schoolcard_lscxTimeView.h"
#include "core/MyNavigationController.h"
#include "kit/render/Renderer.h"
#include "support/PictureFolder.h"

using cardtest::defaults;
using cardtest::envelope;

namespace {

// Makes rows that can be told apart: i = 0 gives 08:10, -450 and 12850, i = 1 gives 08:11, -451
// and 12851. The minute is 10 + i, so a count above 50 would run past 08:59.
kit::Json transactions(int count) {
    kit::Json list = kit::Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back({{"JnDateTime", "2026/12/19 08:" + std::to_string(10 + i)},
                        {"MercName", "第一食堂"},
                        {"TranName", "持卡人消费"},
                        {"TranAmt", -450 - i},
                        {"CardBalance", 12850 + i}});
    return list;
}

// Signs in and stubs the answers for both screens before a test builds one, so that the pictures
// show filled lists and not a login.
class CardRecordsPicturesTest : public cardtest::CardScreenTest {
protected:
    void SetUp() override {
        CardScreenTest::SetUp();
        signIn();
        server.answerJson("/Api/Card/GetConsumeType",
                          envelope(kit::Json::array({{{"Code", "15"}, {"Name", "持卡人消费"}},
                                                     {{"Code", "14"}, {"Name", "银行转账"}}})));
        server.answerJson("/Api/Card/GetCurrentTrjn", envelope(transactions(3)));
        // Has to agree with the three transactions above, since the screen shows the count next to
        // the rows.
        server.answerJson("/Api/Card/GetTrjnCount", envelope(3));
        server.answerJson("/Api/VelNotice/GetNFixCardList",
                          envelope(kit::Json::array({{{"Addr", "图书馆一楼服务台"},
                                                      {"FromCardID", "300304"},
                                                      {"FromName", "王小虎"},
                                                      {"Sno", "20160204"},
                                                      {"Tel", "13700000011"},
                                                      {"ToName", "李同学"}}})));
    }
    template <class Screen>
    std::shared_ptr<Screen> showAlone(std::shared_ptr<Screen> screen, const std::string& title) {
        screen->setTitle(title);
        // The new root drops the previous stack, so the picture shows this screen as the first
        // one.
        driver.setRoot(std::make_shared<core::MyNavigationController>(screen));
        waitForQuiet();
        return screen;
    }
    void shoot(const std::string& name) {
        // The callers shoot right after a tap, so the transition has to end here before the window
        // is drawn.
        driver.settle();
        kit::Renderer renderer;
        EXPECT_TRUE(renderer.writePng(driver.window(),
                                      testsupport::pictureFolder("card") / (name + ".png")));
    }
};

}  // namespace

TEST_F(CardRecordsPicturesTest, TransactionQueryTodayPanelAndHistory) {
    // The range is stored before the screen is built, so the history form has two days to show.
    defaults().set("beginDate", "2026/12/01");
    defaults().set("endDate", "2026/12/18");
    auto screen = showAlone(std::make_shared<card::TrjnQueryView>(), "卡记录查询");
    shoot("TrjnQueryView-today");
    screen->rightBarButtonItemClick();
    shoot("TrjnQueryView-panel");
    // The same button closes the panel again, which clears the way for the tap on the history tab.
    screen->rightBarButtonItemClick();
    driver.settle();
    ASSERT_TRUE(driver.tap("历史查询"));
    shoot("TrjnQueryView-history");
    // Section 1 opens the day picker. No history query is started in this test, so no answer is
    // stubbed for one.
    ASSERT_TRUE(driver.selectRow(*screen->historyTableView(), {1, 0}));
    driver.settle();
    shoot("schoolcard_lscxTimeView");
}

TEST_F(CardRecordsPicturesTest, FoundCardNoticeDetail) {
    auto list = showAlone(std::make_shared<card::NfixCard_ContentView>(), "拾卡信息");
    ASSERT_TRUE(driver.selectRow(*list->tableView(), {0, 0}));
    shoot("PickUpDetailsView");
}

#endif  // CAMPUSCARD_PICTURES
