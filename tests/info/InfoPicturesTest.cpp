// Pictures of the news, notice and message screens for looking at: written as PNG files into
// "pictures/info" of the build folder (or the temporary folder), and checked to be there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "InfoFixture.h"
#include "core/Database.h"
#include "info/CardNoticeView.h"
#include "info/DetailsView.h"
#include "info/ListQueryView.h"
#include "info/MessageDetailsView.h"
#include "info/MyCardNewsView.h"
#include "info/MyNewsView.h"
#include "info/NewsView.h"
#include "kit/render/Renderer.h"
#include "kit/ui/BarButtonItem.h"
#include "support/PictureFolder.h"

using infotest::envelope;

namespace {

// Draws the information screens into PNG files, fed by fixed answers of a FakeServer or by rows
// put straight into the message store. A test registers its answers first, opens a screen, waits
// for it to finish loading where it depends on the network, and then has shoot() write the window
// as it stands. Screens stay on the stack while the next is pushed, and the message test depends
// on the order of its taps and pops. A picture passes when its file has more than 1000 bytes; how
// it looks is left to the viewer.
std::filesystem::path pictureFolder() {
    return testsupport::pictureFolder("info");
}

// `id % 9 + 1` keeps the day between 1 and 9, so one digit fits behind the literal 0: id 4 gives
// 2024-03-05 and id 9 gives 2024-03-01.
kit::Json newsRow(int id, const std::string& title) {
    return {{"ID", id},
            {"Title", title},
            {"Name", "党委宣传部"},
            {"StrCreateTime", "2024-03-0" + std::to_string(id % 9 + 1)}};
}

// Returns a list of one, the form insertArray() is given. The id also becomes the day behind a
// literal 0, so it has to be a single digit from 1 to 9: "3" gives 2024/03/03 09:00:00.
core::ItemList cardMessage(const std::string& id, const std::string& type,
                           const std::string& text) {
    auto item = core::HttpDataItem::make();
    item->setObj(kit::Json(text));
    item->setObj2(kit::Json(type));
    item->setObj4(kit::Json("2024/03/0" + id + " 09:00:00"));
    item->setObj6(kit::Json(id));
    item->setObj7(kit::Json("20150101"));
    return {item};
}

}  // namespace

class InfoPicturesTest : public infotest::InfoTest {
protected:
    // Settles first, so that no transition is caught half way. A failed ASSERT leaves only this
    // helper and the calling test goes on, but it does keep file_size() from throwing on a missing
    // file.
    void shoot(const std::string& name) {
        driver.settle();
        auto file = pictureFolder() / (name + ".png");
        ASSERT_TRUE(renderer.writePng(driver.window(), file)) << file;
        EXPECT_GT(std::filesystem::file_size(file), 1000u) << file;
    }
    kit::Renderer renderer;
};

TEST_F(InfoPicturesTest, NewsNoticesAndDetail) {
    defaults().set("ParAsKey", "typeCode=XWW");
    kit::Json categories = kit::Json::array();
    for (const char* name :
         {"学校要闻", "院系动态", "校园文化", "学术科研", "媒体东湖", "图片新闻"})
        categories.push_back({{"Code", name}, {"Name", name}});
    server.answerJson("//Api/News/GetCategory", envelope(categories));
    kit::Json rows = kit::Json::array(
        {newsRow(1, "我校举行2024年春季开学典礼"), newsRow(2, "计算机学院在程序设计竞赛中获佳绩"),
         newsRow(3, "图书馆延长考试周开放时间"), newsRow(4, "校园一卡通系统完成升级")});
    server.answerJson("/Api/News/GetContents", envelope(rows));
    auto news = open<info::ListQueryView>();
    ASSERT_TRUE(quiet());
    shoot("news-six-categories");

    // The campus-news list names the writer of each row.
    for (auto& row : rows)
        row["Writer"] = "新闻中心";
    // Replaces the earlier answer for the same path. The first list is already drawn, so the rows
    // with a Writer are there for NewsView.
    server.answerJson("/Api/News/GetContents", envelope(rows));
    open<info::NewsView>();
    ASSERT_TRUE(quiet());
    shoot("campus-news");

    server.answerJson("/Api/VelNotice/GetCardType",
                      envelope(kit::Json::array({{{"Code", "1"}, {"Name", "挂失公告"}},
                                                 {{"Code", "2"}, {"Name", "补卡公告"}},
                                                 {{"Code", "3"}, {"Name", "服务公告"}}})));
    // The second row leaves out FBZ, so the picture also shows a row where that field is absent.
    server.answerJson(
        "/Api/VelNotice/GetCardNoticeList",
        envelope(kit::Json::array(
            {{{"BZ", "校园卡300188挂失公告"}, {"CJSJ", "2024-03-05 10:00"}, {"FBZ", "卡务中心"}},
             {{"BZ", "校园卡300233挂失公告"}, {"CJSJ", "2024-03-06 11:20"}}})));
    open<info::CardNoticeView>();
    ASSERT_TRUE(quiet());
    shoot("card-notices");

    // The page needs its own content type, and the charset matters for the Chinese text. The path
    // is registered without the query that the screen adds, `?id=201`.
    server.answer("/infopub/notice/detail",
                  kit::testing::FakeAnswer{200,
                                           "<html><head><title>选课通知</title></head><body>"
                                           "<h1>选课通知</h1><p>本学期选课将于3月4日开始。</p>"
                                           "</body></html>",
                                           "text/html; charset=utf-8"});
    auto details = std::make_shared<info::DetailsView>();
    details->setDetailsUrl("notice/detail?id=201");
    driver.push(details);
    // Waits for the web view's own loading flag, since quiet() follows only the shared HTTP
    // client.
    ASSERT_TRUE(driver.runUntil([&] { return !details->webView()->isLoading(); }));
    shoot("detail-page");
}

TEST_F(InfoPicturesTest, MessagesBothTabsDetailAndCardMessages) {
    kit::Json inbox = kit::Json::array();
    for (int i = 0; i < 4; ++i)
        inbox.push_back({{"ID", 201 + i},
                         {"SenderName", "教务处"},
                         {"StrCreateTime", "2024-03-01 09:00"},
                         {"Title", "选课通知" + std::to_string(i + 1)},
                         {"Context", "本学期选课将于3月4日开始,请按时登录选课系统。"}});
    server.answerJson("/Api/Notice/GetReceiveList", envelope(inbox));
    server.answerJson("/Api/Notice/GetSendList",
                      envelope(kit::Json::array({{{"ID", 401},
                                                  {"SenderName", "王老师"},
                                                  {"StrCreateTime", "2024-03-04 08:00"},
                                                  {"Title", "请假申请"}}})));
    server.answerJson("/Api/Notice/SetIsReaded", envelope(nullptr));
    auto news = std::make_shared<info::MyNewsView>();
    // The flag is set before the screen becomes the root of its own navigation controller, the
    // place a notification gives it in the running app.
    news->setIsFromPushWay(true);
    driver.setRoot(std::make_shared<kit::NavigationController>(news));
    ASSERT_TRUE(quiet());
    ASSERT_TRUE(driver.selectRow(*news->tableView(), {0, 1}));
    ASSERT_TRUE(quiet());
    shoot("message-detail");
    // The inbox is drawn only after a message was opened and closed, so the picture shows it in
    // that state.
    driver.navigationController()->popViewControllerAnimated(false);
    shoot("messages-inbox-from-notification");
    ASSERT_TRUE(driver.tap("发件箱"));
    shoot("messages-outbox");

    // Has the same value as the obj7 that cardMessage() writes into each row, so the two have to
    // be changed together.
    defaults().set("snoKey", "20150101");
    auto& store = core::Database::shared();
    store.insertArray(
        cardMessage("1", "CardInfo", "您的校园卡在第一食堂消费12.50元,余额128.50元。"),
        "CardMessageTable");
    store.insertArray(cardMessage("2", "SystemInfo", "您有一笔50.00元的伙食补助已到账。"),
                      "CardMessageTable");
    // The longest of the three texts, to show how a row copes with one that does not fit on a
    // line.
    store.insertArray(
        cardMessage("3", "NFixCard",
                    "有同学在图书馆三楼拾到校园卡一张,卡号300101,请携带有效证件到卡务中心领取。"
                    "领取时间为工作日上午八点至下午五点。"),
        "CardMessageTable");
    auto cards = std::make_shared<info::MyCardNewsView>();
    driver.push(cards);
    // No wait for requests is needed here, because the rows come from the local store.
    shoot("card-messages");
    // The button sits inside the bar item as a custom view, so it is reached through a cast. The
    // same button turns editing on and, with the second tap, off again before the swipe.
    auto edit = std::dynamic_pointer_cast<kit::Button>(
        cards->navigationItem().rightBarButtonItem()->customView());
    ASSERT_TRUE(driver.tap(*edit));
    shoot("card-messages-editing");
    ASSERT_TRUE(driver.tap(*edit));
    // Forces the layout after editing has ended, so that row 1 has a cell for the swipe to
    // dereference.
    cards->tableView()->layoutIfNeeded();
    ASSERT_TRUE(driver.swipe(*cards->tableView()->cellForRowAtIndexPath({0, 1}),
                             kit::SwipeGestureRecognizer::Left));
    shoot("card-messages-swiped");
}
