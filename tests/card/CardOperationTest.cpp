// The card-operation base and its three forms (loss report, loss cancellation, query-password
// change) on the headless kit against a FakeServer: the header's record from the store or the
// server, the card state, the photo, the edit limit, the back road to the card menu, the input
// checks and forms sent, and how answers and failures end.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "CardFixture.h"
#include "card/ModifyPwdView.h"
#include "card/SetCardLostView.h"
#include "card/SetCardUnLostView.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Toast.h"

using namespace cardtest;
using kit::testing::FakeAnswer;

namespace {

// The forms post to separate paths, and the tests count requests by path, so a form that posted to
// the wrong one would show up as a missing request.
constexpr const char* kLostPath = "/Api/Card/SetCardLost";
constexpr const char* kUnLostPath = "/Api/Card/SetCardUnLost";
constexpr const char* kModifyPath = "/Api/Card/ChangeQueryPwd";

// Returns the common base, so that the case tables can drive the forms through fields() and
// confirmButton(). A name that matches neither of the first two yields the password form; pathOf
// falls back in the same way, and the two must stay in step.
std::shared_ptr<card::CardOperationView> makeForm(const std::string& name) {
    if (name == "SetCardLostView")
        return std::make_shared<card::SetCardLostView>();
    if (name == "SetCardUnLostView")
        return std::make_shared<card::SetCardUnLostView>();
    return std::make_shared<card::ModifyPwdView>();
}

std::string pathOf(const std::string& name) {
    if (name == "SetCardLostView")
        return kLostPath;
    if (name == "SetCardUnLostView")
        return kUnLostPath;
    return kModifyPath;
}

}  // namespace

class CardOperationTest : public CardTest {
protected:
    void SetUp() override {
        // The base has to run as well: it sets the session token, the account and the answers for
        // the record and the photo, which the forms need before anything is typed.
        CardTest::SetUp();
        for (const char* path : {kLostPath, kUnLostPath, kModifyPath})
            server.answerJson(path, envelope(true, "操作成功", nullptr));
    }
};

TEST_F(CardOperationTest, StoredRecordShowsAtOnceWithoutARequest) {
    storeCard({{"state", 1}});
    auto screen = std::make_shared<card::SetCardLostView>();
    // Pushed directly and not through show(), which would wait for the requests and so hide
    // whether the record was there from the start.
    driver.push(screen);
    // Shown in the build itself, before any answer could have come.
    EXPECT_FALSE(screen->scrollView()->isHidden());
    EXPECT_FALSE(screen->aiv()->isAnimating());
    EXPECT_EQ(screen->cardNameLabel()->text(), "张小明");
    EXPECT_EQ(screen->cardStatusLabel()->text(), "卡状态: 挂失");
    quiet();
    // Counted after the wait, so that a request started late would be noticed too.
    EXPECT_EQ(server.count(kInfoPath), 0u);
}

TEST_F(CardOperationTest, EmptyTableAsksForTheSignedInAccountAndStoresTheAnswer) {
    auto screen = show(std::make_shared<card::SetCardLostView>());
    auto sent = server.requestsTo(kInfoPath);
    ASSERT_EQ(sent.size(), 1u);
    // The whole form is compared, so an extra field fails the test just as a missing one does.
    EXPECT_EQ(sent[0].form, (std::map<std::string, std::string>{
                                {"account", "300101"}, {"iPlanetDirectoryPro", "token-1"}}));
    auto stored = storedCards();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(core::textForm(stored[0]->obj3()), "300101");
    EXPECT_FALSE(screen->scrollView()->isHidden());
    EXPECT_FALSE(screen->aiv()->isAnimating());
    EXPECT_EQ(screen->cardNameLabel()->text(), "张小明");
    EXPECT_EQ(screen->scrollView()->contentSize(), (kit::Size{0, 505}));
    EXPECT_EQ(screen->view()->backgroundColor(),
              core::FunctionOfClass::colorWithHexColor("#f4f4f4"));
}

TEST_F(CardOperationTest, AnswerReplacesTheTableAndARefusalLeavesItEmpty) {
    storeCard({{"cardno", "999999"}});
    auto screen = show(std::make_shared<card::SetCardLostView>());
    server.answerJson(kInfoPath, envelope(false, "NL", nullptr));
    // The stored record spared the screen its own request when it opened, so the download is
    // started by hand. The refusal must then clear the old row 999999 as well, not merely add
    // nothing.
    screen->startInfoDownLoad(card::SchoolCardView::kInfoRequestNumber);
    quiet();
    EXPECT_TRUE(storedCards().empty());
    EXPECT_EQ(lastToast(), "没有您要查询的资料");

    // A record replaces what was there instead of joining it.
    storeCard({{"cardno", "999999"}});
    server.answerJson(kInfoPath, cardAnswer());
    screen->startInfoDownLoad(card::SchoolCardView::kInfoRequestNumber);
    quiet();
    auto stored = storedCards();
    // Joining would leave two rows, 999999 and 300101; replacing leaves the one just answered.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(core::textForm(stored[0]->obj3()), "300101");
}

TEST_F(CardOperationTest, RefusedOrFailedRecordKeepsTheFormHidden) {
    server.answerJson(kInfoPath, envelope(false, "查无此卡户", nullptr));
    auto refused = show(std::make_shared<card::ModifyPwdView>());
    EXPECT_TRUE(refused->scrollView()->isHidden());
    EXPECT_TRUE(storedCards().empty());
    EXPECT_EQ(lastToast(), "没有您要查询的资料");

    // The body is a good record, but the last member, true, makes the request fail, so the screen
    // must report the connection and not show the card. The refusal before it stored nothing,
    // which is why this second screen asks the server again.
    server.answer(kInfoPath, FakeAnswer{200, cardAnswer(), "application/json", 0, true});
    auto failed = show(std::make_shared<card::ModifyPwdView>());
    EXPECT_TRUE(failed->scrollView()->isHidden());
    EXPECT_FALSE(failed->aiv()->isAnimating());
    EXPECT_EQ(lastToast(), "连接失败,稍后再试");
}

TEST_F(CardOperationTest, CardStateReadsLostOnlyWhenTrue) {
    struct Case {
        kit::Json changes;
        std::string shown;
    };
    // The state may arrive as a number, a string or a boolean. The last case, with no changes,
    // stands for a record that lacks the member altogether.
    const std::vector<Case> cases = {
        {{{"state", 1}}, "卡状态: 挂失"},     {{{"state", "1"}}, "卡状态: 挂失"},
        {{{"state", true}}, "卡状态: 挂失"},  {{{"state", 0}}, "卡状态: 正常"},
        {{{"state", false}}, "卡状态: 正常"}, {kit::Json::object(), "卡状态: 正常"},
    };
    for (const auto& c : cases) {
        // The previous case left its answer in the table; a new screen would show that record and
        // never ask for this one.
        core::Database::shared().deleteHeadLinesDb("InfoTable");
        kit::Json record = cardRecord(c.changes);
        // cardRecord always puts in a state of 0, so the member has to be taken out to test its
        // absence.
        if (c.changes.empty())
            record.erase("state");
        server.answerJson(kInfoPath, envelope(true, "", record));
        auto screen = show(std::make_shared<card::SetCardLostView>());
        EXPECT_EQ(screen->cardStatusLabel()->text(), c.shown) << c.changes.dump();
    }
}

TEST_F(CardOperationTest, EditLimitCountsOnlyWhereTheEditStarts) {
    storeCard();
    auto screen = show(std::make_shared<card::SetCardLostView>());
    auto& field = *screen->passTextField();
    struct Case {
        std::string text;
        kit::TextRange range;
        std::string replacement;
        bool accepted;
    };
    // A range is start and length, and an edit passes when its start is below 6. Adding at 5 makes
    // the sixth character and passes, adding at 6 is refused, and inserting at 3 passes although
    // the text then has seven characters.
    const std::vector<Case> cases = {
        {"12345", {5, 0}, "6", true},           // the sixth character
        {"123456", {6, 0}, "7", false},         // a seventh
        {"123456", {0, 1}, "", true},           // deleting any of the six
        {"123456", {2, 1}, "", true},           //
        {"123456", {5, 1}, "", true},           //
        {"123456", {3, 0}, "9", true},          // an insertion among them: only the start counts
        {"一二三四五六", {6, 0}, "七", false},  // code points, not bytes
        {"一二三四五", {5, 0}, "六", true},
    };
    for (const auto& c : cases) {
        field.setText(c.text);
        EXPECT_EQ(field.replaceCharacters(c.range, c.replacement), c.accepted)
            << c.text << " at " << c.range.location;
    }
    // Typing stops after six characters.
    field.setText("");
    // The characters 1 to 6 go in at positions 0 to 5; 7 and 8 would both start at 6 and are
    // refused.
    driver.type(field, "12345678");
    EXPECT_EQ(field.text(), "123456");
}

TEST_F(CardOperationTest, EditingMakesRoomAndReturnPutsItBack) {
    storeCard();
    auto screen = show(std::make_shared<card::ModifyPwdView>());
    auto& scroll = *screen->scrollView();
    ASSERT_TRUE(driver.type(*screen->newTextField(), "12"));
    EXPECT_EQ(scroll.contentSize(), (kit::Size{0, 550}));
    // Moved by hand so that the later check for 0 proves a reset; an offset that had never changed
    // would pass as well.
    scroll.setContentOffset({0, 40});
    EXPECT_TRUE(driver.pressReturn(*screen->newTextField()));
    EXPECT_EQ(scroll.contentSize(), (kit::Size{0, 505}));
    EXPECT_EQ(scroll.contentOffset(), (kit::Point{0, 0}));
    EXPECT_FALSE(screen->newTextField()->isFirstResponder());
}

// The stored record supplies the name and state, yet a refused photo hides these labels together
// with the picture. Covering the screen with another and popping back makes it appear again, which
// must undo the hiding even though the server's photo answer is still a refusal.
TEST_F(CardOperationTest, NoPhotoHidesPhotoAndLabelsUntilTheNextAppearance) {
    storeCard();
    server.answerJson(kPhotoPath, envelope(false, "暂无照片", nullptr));
    auto screen = show(std::make_shared<card::SetCardLostView>());
    EXPECT_TRUE(screen->headImage()->isHidden());
    EXPECT_TRUE(screen->cardNameLabel()->isHidden());
    EXPECT_TRUE(screen->cardStatusLabel()->isHidden());
    driver.push(std::make_shared<OtherScreen>());
    driver.navigationController()->popViewControllerAnimated(false);
    driver.settle();
    EXPECT_FALSE(screen->headImage()->isHidden());
    EXPECT_FALSE(screen->cardNameLabel()->isHidden());
    EXPECT_FALSE(screen->cardStatusLabel()->isHidden());
}

TEST_F(CardOperationTest, PhotoIsFetchedOnceAndThenReadFromTheCache) {
    storeCard();
    auto first = show(std::make_shared<card::SetCardLostView>());
    ASSERT_EQ(server.count(kPhotoPath), 1u);
    EXPECT_EQ(server.requestsTo(kPhotoPath)[0].form,
              (std::map<std::string, std::string>{{"sno", "20150101"},
                                                  {"iPlanetDirectoryPro", "token-1"}}));
    ASSERT_TRUE(first->headImage()->image());
    EXPECT_FALSE(first->headImage()->isHidden());
    // A separate screen object: it shows the photo while the request count stays at one, so the
    // picture cannot come from the first screen's own fields.
    auto second = show(std::make_shared<card::SetCardLostView>());
    EXPECT_EQ(server.count(kPhotoPath), 1u);
    EXPECT_TRUE(second->headImage()->image());
}

TEST_F(CardOperationTest, BackReachesTheCardMenuPastOtherScreens) {
    storeCard();
    auto menu = std::make_shared<CardMenuStandIn>();
    driver.push(menu);
    driver.push(std::make_shared<OtherScreen>());
    auto screen = show(std::make_shared<card::SetCardUnLostView>());
    screen->backAction();
    driver.settle();
    EXPECT_EQ(driver.topViewController(), menu);

    // Without a menu below: the root, with the hide-tab-bar flag cleared.
    auto alone = show(std::make_shared<card::SetCardUnLostView>());
    alone->setHidesBottomBarWhenPushed(true);
    // The menu from the first half is still below the form. Popping to the root removes it, and
    // pushing the form again leaves just the root beneath, the case in which no menu can be found.
    driver.navigationController()->popToRootViewControllerAnimated(false);
    driver.push(alone);
    alone->backAction();
    driver.settle();
    EXPECT_EQ(driver.navigationController()->viewControllers().size(), 1u);
    EXPECT_FALSE(alone->hidesBottomBarWhenPushed());
}

// The three forms: what is typed, and either the toast that stops it or the form sent.
TEST_F(CardOperationTest, FormsCheckTheirInputInOrder) {
    struct Case {
        std::string screen;
        std::vector<std::string> typed;
        std::string toast;                        // "" when the form goes out
        std::map<std::string, std::string> sent;  // beside the session token
    };
    // The rows pin the order of the checks. An empty repeat entry gives the empty-input toast
    // although the two entries also differ; 12a456 has six characters, so the digit check must
    // stop it; 12345 is numeric and fails on length. The loss cancellation sends eight characters
    // in both fields, so the limit of six does not hold there.
    const std::vector<Case> cases = {
        {"SetCardLostView", {""}, "请输入密码", {}},
        {"SetCardLostView", {"123456"}, "", {{"account", "300101"}, {"password", "123456"}}},
        {"SetCardUnLostView", {"300101", ""}, "输入不能为空", {}},
        {"SetCardUnLostView", {"", "123456"}, "输入不能为空", {}},
        {"SetCardUnLostView",
         {"30010199", "12345678"},
         "",
         {{"account", "30010199"}, {"password", "12345678"}}},
        {"ModifyPwdView", {"", "123456", "123456"}, "请输入密码", {}},
        {"ModifyPwdView", {"111111", "", "123456"}, "请输入密码", {}},
        {"ModifyPwdView", {"111111", "123456", ""}, "请输入密码", {}},
        {"ModifyPwdView", {"111111", "123456", "123457"}, "两次输入不正确", {}},
        {"ModifyPwdView", {"111111", "12a456", "12a456"}, "校园卡密码必须是数字", {}},
        {"ModifyPwdView", {"111111", "12345", "12345"}, "校园卡密码必须是6位数", {}},
        {"ModifyPwdView",
         {"111111", "123456", "123456"},
         "",
         {{"account", "300101"}, {"newPwd", "123456"}, {"oldPwd", "111111"}}},
        // The integer check takes a sign: a minus and five digits pass both checks.
        {"ModifyPwdView",
         {"111111", "-12345", "-12345"},
         "",
         {{"account", "300101"}, {"newPwd", "-12345"}, {"oldPwd", "111111"}}},
    };
    storeCard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen + " " + ::testing::PrintToString(c.typed));
        // The cases share one server; without this, the count below would include the requests of
        // earlier rows.
        server.clearLog();
        auto screen = show(makeForm(c.screen));
        for (size_t i = 0; i < c.typed.size(); ++i) {
            if (!c.typed[i].empty()) {
                ASSERT_TRUE(driver.type(*screen->fields()[i], c.typed[i]));
            }
        }
        // The toast at this index is the first one raised by the tap, so neither an older toast
        // nor a later one can pass for it.
        size_t toastsBefore = toasts().size();
        ASSERT_TRUE(driver.tap(*screen->confirmButton()));
        quiet();
        auto sent = server.requestsTo(pathOf(c.screen));
        if (!c.toast.empty()) {
            EXPECT_TRUE(sent.empty());
            ASSERT_GT(toasts().size(), toastsBefore);
            EXPECT_EQ(toasts()[toastsBefore], c.toast);
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        // The token goes out with all three forms, so it is added here and the rows list just what
        // differs.
        auto expected = c.sent;
        expected["iPlanetDirectoryPro"] = "token-1";
        EXPECT_EQ(sent[0].form, expected);
        EXPECT_EQ(lastToast(), "操作成功");
        // The fields keep what was typed.
        for (size_t i = 0; i < c.typed.size(); ++i)
            EXPECT_EQ(screen->fields()[i]->text(), c.typed[i]);
    }
}

// What matters for the table is whether a readable answer came, not whether it was a success: a
// refusal in JSON empties it for the loss report and its cancellation. An HTML page or a broken
// connection leaves it alone, and the password form keeps it even after a refusal.
TEST_F(CardOperationTest, AnswersShowTheServersWordAndEmptyTheTableForStateChanges) {
    struct Case {
        std::string screen;
        FakeAnswer answer;
        std::string toast;
        bool emptiesTable;
    };
    const std::string refusal = envelope(false, "查询密码错误", nullptr);
    // The status is 200, so the body alone tells the form that this is no answer; it then shows
    // its own failure text.
    const FakeAnswer html{200, "<html><body>Server Error</body></html>", "text/html"};
    const std::vector<Case> cases = {
        {"SetCardLostView", {200, refusal}, "查询密码错误", true},
        {"SetCardUnLostView", {200, refusal}, "查询密码错误", true},
        {"ModifyPwdView", {200, refusal}, "查询密码错误", false},
        {"SetCardLostView", html, "挂失失败...", false},
        {"SetCardUnLostView", html, "解挂失败...", false},
        {"ModifyPwdView", html, "修改失败...", false},
        {"SetCardLostView", {200, refusal, "application/json", 0, true}, "连接失败...", false},
        {"ModifyPwdView", {200, refusal, "application/json", 0, true}, "连接失败...", false},
    };
    // These entries pass the input checks, so that each form really sends its request.
    const std::map<std::string, std::vector<std::string>> typed = {
        {"SetCardLostView", {"123456"}},
        {"SetCardUnLostView", {"300101", "123456"}},
        {"ModifyPwdView", {"123456", "654321", "654321"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen + " " + c.toast);
        server.clearLog();
        // Emptying and storing again gives each case exactly one record to start from, whatever
        // the case before it left behind.
        core::Database::shared().deleteHeadLinesDb("InfoTable");
        storeCard();
        auto answer = c.answer;
        // Holds the answer back long enough for the checks between the tap and quiet() to see the
        // request still running.
        answer.delaySeconds = 0.2;
        server.answer(pathOf(c.screen), answer);
        auto screen = show(makeForm(c.screen));
        for (size_t i = 0; i < typed.at(c.screen).size(); ++i)
            ASSERT_TRUE(driver.type(*screen->fields()[i], typed.at(c.screen)[i]));
        ASSERT_TRUE(driver.tap(*screen->confirmButton()));
        // While it runs: the activity toast, and no touches.
        EXPECT_TRUE(driver.isActivityToastShown());
        EXPECT_FALSE(screen->view()->isUserInteractionEnabled());
        // This tap must not reach the button; the count of one request below confirms that it sent
        // nothing.
        EXPECT_FALSE(driver.tap(*screen->confirmButton()));
        quiet();
        EXPECT_EQ(server.count(pathOf(c.screen)), 1u);
        EXPECT_EQ(lastToast(), c.toast);
        EXPECT_EQ(storedCards().empty(), c.emptiesTable);
        EXPECT_TRUE(screen->view()->isUserInteractionEnabled());
        EXPECT_FALSE(driver.isActivityToastShown());
    }
}
