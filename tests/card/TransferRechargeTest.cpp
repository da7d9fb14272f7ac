// The bank-transfer top-up and its account picker on the headless kit against a FakeServer: the
// form's shape by the transfer settings, the amount check in whole fen, values kept by row
// across scrolling and reloads, the picker and its check mark, the answers and the back hold,
// and the keyboard room.
#include <gtest/gtest.h>

#include <map>

#include "CardFixture.h"
#include "card/PaymentTypeView.h"
#include "card/TransferRechargeView.h"
#include "core/TextFieldCell.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/NavigationController.h"

using namespace cardtest;
using card::TransferRechargeView;
using kit::testing::FakeAnswer;

namespace {

constexpr const char* kSettingsPath = "/Api/System/GetTransferInfo";
constexpr const char* kTransferPath = "/Api/Card/BankTransfer";

// limit is Json so that a test can send text that is no number; a null leaves the key out of the
// answer altogether.
std::string settings(bool bankNo, bool bankPassword, const kit::Json& limit = "500") {
    kit::Json obj = {{"isNeedBankNo", bankNo}, {"isNeedBankPwd", bankPassword}};
    if (!limit.is_null())
        obj["limit"] = limit;
    return envelope(true, "", obj);
}

}  // namespace

// The helpers address the form's table by section: 1 holds the account to top up, 2 the input
// rows, 3 the confirm row. With the settings given in SetUp the input rows are 0 for the amount, 1
// for the query password and 2 for the bank password, which is why many tests type into three
// rows.
class TransferRechargeTest : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        storeCard();
        // A default that a test may replace, but only before open(): the form takes its shape from
        // the settings it gets on opening.
        server.answerJson(kSettingsPath, settings(false, true));
        // No message: the alert that only closes.
        server.answerJson(kTransferPath, envelope(true, "", nullptr));
        server.answerJson(kEaccPath,
                          envelope(true, "",
                                   kit::Json::array({{{"acctype", "201"}, {"name", "电子钱包"}},
                                                     {{"acctype", "202"}, {"name", "补助账户"}}})));
    }

    // The helpers below act on the form opened last, so a test calls this before any of them.
    std::shared_ptr<TransferRechargeView> open() {
        screen = show(std::make_shared<TransferRechargeView>());
        return screen;
    }
    kit::TableView& table() { return *screen->tableView(); }
    // The field of form row `row`, scrolled into view.
    std::shared_ptr<kit::TextField> field(int row) {
        // A row out of sight has no cell, so it is scrolled in and the layout settled before the
        // cell is asked for. The result is still null if the row is not drawn or its cell is not a
        // TextFieldCell.
        table().scrollToRowAtIndexPath({2, row}, kit::ScrollPosition::Middle, false);
        driver.settle();
        auto cell =
            std::dynamic_pointer_cast<core::TextFieldCell>(table().cellForRowAtIndexPath({2, row}));
        return cell ? cell->textField() : nullptr;
    }
    // Replaces whatever the row holds; an empty text only clears it. A failed ASSERT returns from
    // this helper alone, so the calling test runs on after it.
    void typeRow(int row, const std::string& text) {
        // The keyboard's room put back first, as the user's drag would: otherwise the bars
        // may cover the row.
        screen->viewControllerRestore();
        driver.settle();
        auto f = field(row);
        ASSERT_TRUE(f) << "row " << row;
        if (!f->text().empty()) {
            ASSERT_TRUE(driver.clearText(*f));
        }
        if (!text.empty()) {
            ASSERT_TRUE(driver.type(*f, text)) << "row " << row;
        }
    }
    // The wait after the tap lets the request and its answer finish, so the log, the toasts and
    // the alert can be read as soon as this returns.
    void confirm() {
        ASSERT_TRUE(driver.selectRow(table(), {3, 0}));
        quiet();
    }
    std::shared_ptr<kit::TableViewCell> targetCell() {
        table().scrollToRowAtIndexPath({1, 0}, kit::ScrollPosition::None, false);
        driver.settle();
        return table().cellForRowAtIndexPath({1, 0});
    }

    // Null until open(). The shared pointer also keeps the form alive after it has left the
    // navigation stack.
    std::shared_ptr<TransferRechargeView> screen;
};

TEST_F(TransferRechargeTest, FormShapeFollowsTheTransferSettings) {
    struct Case {
        bool bankNo, bankPassword;
        std::vector<std::string> placeholders;
        std::vector<bool> secure;
        std::string bankno, bankpass;  // sent
    };
    // Row 2 is the bank number if that is asked for, otherwise the bank password. A value whose
    // row is not shown is still sent, as an empty string.
    const std::vector<Case> cases = {
        {false, false, {"请输入充值金额", "请输入校园卡查询密码"}, {false, true}, "", ""},
        {false,
         true,
         {"请输入充值金额", "请输入校园卡查询密码", "请输入银行卡密码"},
         {false, true, true},
         "",
         "v2"},
        {true,
         false,
         {"请输入充值金额", "请输入校园卡查询密码", "请输入银行卡号"},
         {false, true, false},
         "v2",
         ""},
        {true,
         true,
         {"请输入充值金额", "请输入校园卡查询密码", "请输入银行卡号", "请输入银行卡密码"},
         {false, true, false, true},
         "v2",
         "v3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bankNo) + std::to_string(c.bankPassword));
        // Without this the requests of earlier cases would stay in the log, and both index 0 and
        // the count of one transfer would be wrong from the second case on.
        server.clearLog();
        server.answerJson(kSettingsPath, settings(c.bankNo, c.bankPassword));
        open();
        EXPECT_EQ(server.requestsTo(kSettingsPath)[0].body, "");  // no form at all
        EXPECT_FALSE(table().isHidden());
        ASSERT_EQ(table().numberOfRowsInSection(2), static_cast<int>(c.placeholders.size()));
        for (size_t row = 0; row < c.placeholders.size(); ++row) {
            auto f = field(static_cast<int>(row));
            ASSERT_TRUE(f);
            EXPECT_EQ(f->placeholder(), c.placeholders[row]);
            EXPECT_EQ(f->isSecureTextEntry(), c.secure[row]);
            EXPECT_EQ(f->keyboardType(), kit::KeyboardType::NumbersAndPunctuation);
            EXPECT_EQ(f->tag(), static_cast<int>(row));
        }
        typeRow(0, "50");
        typeRow(1, "123456");
        // The text names its row, so the form sent shows which row each bank value was taken from:
        // with both rows present, v2 must arrive as bankno and v3 as bankpass.
        for (size_t row = 2; row < c.placeholders.size(); ++row)
            typeRow(static_cast<int>(row), "v" + std::to_string(row));
        confirm();
        auto sent = server.requestsTo(kTransferPath);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].form,
                  (std::map<std::string, std::string>{{"account", "300101"},
                                                      {"toaccount", "card"},
                                                      {"amount", "50"},
                                                      {"password", "123456"},
                                                      {"bankno", c.bankno},
                                                      {"bankpass", c.bankpass},
                                                      {"clientType", "IOS"},
                                                      {"iPlanetDirectoryPro", "token-1"}}));
        ASSERT_TRUE(driver.pressAlertButton("好的"));
    }
}

TEST_F(TransferRechargeTest, AmountIsAPlainDecimalFromOneFenToTheLimit) {
    struct Case {
        std::string amount;
        bool accepted;
    };
    // Both ends of the range are allowed: 500 is 50000 fen and passes, 500.01 is 50001 and does
    // not. 0.015 lies inside the range but is 1.5 fen, so it is refused for not being a whole
    // number of fen.
    const std::vector<Case> cases = {
        {"500", true},     {"0.01", true},   {"5", true},   {"5.5", true},    {"5.50", true},
        {"500.01", false}, {"0.009", false}, {"0", false},  {"0.015", false}, {"1.2.3", false},
        {"12,5", false},   {" 5", false},    {"5-", false}, {"abc", false},
    };
    open();
    EXPECT_EQ(screen->noticeText(),
              "温馨提示:\n.向校园卡转账成功后所转金额将显示在过渡余额中,在餐厅等处刷卡机上进行刷卡"
              "操作后,过渡余额即会转入校园卡。\n.单笔转账最大限500元。");
    typeRow(1, "123456");
    typeRow(2, "654321");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        server.clearLog();
        typeRow(0, c.amount);
        // The refusals share one text, so the last toast could be left over from an earlier case.
        // Only a grown count proves that this amount raised its own.
        size_t before = toasts().size();
        confirm();
        auto sent = server.requestsTo(kTransferPath);
        if (c.accepted) {
            ASSERT_EQ(sent.size(), 1u);
            // The amount goes out as it was typed: 5.50 is not shortened to 5.5.
            EXPECT_EQ(sent[0].field("amount"), c.amount);
            // With an empty message the alert only closes and the form stays open, so the next
            // case can go on with the same passwords.
            ASSERT_TRUE(driver.pressAlertButton("好的"));
        } else {
            EXPECT_TRUE(sent.empty());
            ASSERT_GT(toasts().size(), before);
            EXPECT_EQ(toasts().back(), "转账金额只能在 0.01-500 元之间!");
        }
    }
}

TEST_F(TransferRechargeTest, WithoutALimitEveryAmountIsRefused) {
    // A missing limit, a text that is no number and a negative one. Each must refuse even 0.01,
    // the smallest amount that could pass, so a limit that can't be used never means an unlimited
    // transfer.
    for (const kit::Json& limit : {kit::Json(nullptr), kit::Json("不限"), kit::Json("-5")}) {
        SCOPED_TRACE(limit.dump());
        server.clearLog();
        server.answerJson(kSettingsPath, settings(false, false, limit));
        open();
        // The notice and the toast repeat the limit as the server sent it, unusable or not; a
        // missing one leaves a gap, as in "0.01- 元".
        std::string shown = limit.is_null() ? "" : limit.get<std::string>();
        EXPECT_NE(screen->noticeText().find(".单笔转账最大限" + shown + "元。"), std::string::npos);
        typeRow(0, "0.01");
        typeRow(1, "123456");
        confirm();
        EXPECT_EQ(server.count(kTransferPath), 0u);
        EXPECT_EQ(lastToast(), "转账金额只能在 0.01-" + shown + " 元之间!");
    }
}

TEST_F(TransferRechargeTest, RowsKeepTheirValuesAcrossScrollingAndReloads) {
    server.answerJson(kSettingsPath, settings(true, true));
    open();
    // A short view: the last form rows are not drawn until scrolled to.
    auto& v = *screen->view();
    v.setFrame({0, v.frame().y(), v.frame().width(), 300});
    driver.settle();
    // A bad amount is typed while rows 2 and 3 are still empty. The first toast is about the empty
    // rows, which shows that they are checked before the amount is.
    typeRow(0, "abc");
    typeRow(1, "123456");
    table().setContentOffset({0, 0});
    driver.settle();
    EXPECT_FALSE(table().cellForRowAtIndexPath({2, 3})) << "the bank-password row is not drawn";
    confirm();
    EXPECT_EQ(lastToast(), "输入不能为空");  // the undrawn empty rows are checked too
    typeRow(2, "6222020200112233445");
    typeRow(3, "654321");
    confirm();
    EXPECT_EQ(lastToast(), "转账金额只能在 0.01-500 元之间!");
    EXPECT_EQ(server.count(kTransferPath), 0u);
    typeRow(0, "50");
    confirm();
    auto sent = server.requestsTo(kTransferPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("amount"), "50");
    EXPECT_EQ(sent[0].field("password"), "123456");
    EXPECT_EQ(sent[0].field("bankno"), "6222020200112233445");
    EXPECT_EQ(sent[0].field("bankpass"), "654321");
    ASSERT_TRUE(driver.pressAlertButton("好的"));
    // Each row's field shows its own value, and only the password rows are secure.
    const std::vector<std::pair<std::string, bool>> shown = {
        {"50", false}, {"123456", true}, {"6222020200112233445", false}, {"654321", true}};
    // Going from the last row to the first scrolls each one back into view, so a cell that kept
    // the text or the secure setting of another row would show up here.
    for (int row = 3; row >= 0; --row) {
        auto f = field(row);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->text(), shown[row].first) << row;
        EXPECT_EQ(f->isSecureTextEntry(), shown[row].second) << row;
    }
}

TEST_F(TransferRechargeTest, PickerChoosesTheAccountToTopUp) {
    open();
    EXPECT_EQ(targetCell()->textLabel()->text(), "校园卡");
    EXPECT_EQ(targetCell()->accessoryType(), kit::CellAccessory::DisclosureIndicator);
    ASSERT_TRUE(driver.selectRow(table(), {1, 0}));
    quiet();
    auto picker = std::dynamic_pointer_cast<card::PaymentTypeView>(driver.topViewController());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->title(), "选择转入账户");
    auto& list = *picker->tableView();
    ASSERT_FALSE(list.isHidden());
    // The campus card comes first although the server's list does not contain it; the two accounts
    // of the answer follow in their order.
    ASSERT_EQ(list.numberOfRowsInSection(0), 3);
    const char* names[] = {"校园卡", "电子钱包", "补助账户"};
    for (int row = 0; row < 3; ++row) {
        auto cell = list.cellForRowAtIndexPath({0, row});
        EXPECT_EQ(cell->textLabel()->text(), names[row]);
        EXPECT_EQ(cell->accessoryType(),
                  row == 0 ? kit::CellAccessory::Checkmark : kit::CellAccessory::None);
    }
    ASSERT_TRUE(driver.selectRow(list, {0, 2}));
    driver.settle();
    EXPECT_EQ(driver.topViewController(), screen);
    EXPECT_EQ(targetCell()->textLabel()->text(), "补助账户");

    typeRow(0, "20");
    typeRow(1, "123456");
    typeRow(2, "654321");
    confirm();
    auto sent = server.requestsTo(kTransferPath);
    ASSERT_EQ(sent.size(), 1u);
    // The account is sent by its acctype, 202, while the form and the check mark go by its name.
    EXPECT_EQ(sent[0].field("toaccount"), "202");
    ASSERT_TRUE(driver.pressAlertButton("好的"));

    // Reopened, the picker marks the choice.
    ASSERT_TRUE(driver.selectRow(table(), {1, 0}));
    quiet();
    auto again = std::dynamic_pointer_cast<card::PaymentTypeView>(driver.topViewController());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->checkmark(), "补助账户");
    EXPECT_EQ(again->tableView()->cellForRowAtIndexPath({0, 2})->accessoryType(),
              kit::CellAccessory::Checkmark);
    EXPECT_EQ(again->tableView()->cellForRowAtIndexPath({0, 0})->accessoryType(),
              kit::CellAccessory::None);
}

TEST_F(TransferRechargeTest, PickerWithoutAccountsOrWithoutAnAnswer) {
    // A refusal is still an answer: the picker shows its table with the campus card as the one
    // choice. The broken answer further down leaves the table hidden and raises a toast instead.
    server.answerJson(kEaccPath, envelope(false, "NL", nullptr));
    auto refused = show(std::make_shared<card::PaymentTypeView>());
    ASSERT_EQ(refused->tableView()->numberOfRowsInSection(0), 1);
    EXPECT_EQ(refused->tableView()->cellForRowAtIndexPath({0, 0})->textLabel()->text(), "校园卡");
    EXPECT_FALSE(refused->tableView()->isHidden());

    server.answer(kEaccPath, FakeAnswer{200, "{}", "application/json", 0, true});
    auto failed = show(std::make_shared<card::PaymentTypeView>());
    EXPECT_TRUE(failed->tableView()->isHidden());
    EXPECT_EQ(lastToast(), "绑定卡信息获取失败");
    EXPECT_FALSE(failed->aiv()->isAnimating());
}

TEST_F(TransferRechargeTest, AnswersEndInTheirAlerts) {
    struct Case {
        FakeAnswer answer;
        std::string message;
        int tag;
    };
    // A refusal with a message shows that message under tag 1. A success whose message is empty
    // and whose obj is null, one without these keys, and a body that is not JSON all give the
    // general server error under tag 0.
    const std::vector<Case> cases = {
        {{200, envelope(false, "银行卡密码错误", nullptr)}, "银行卡密码错误", 1},
        {{200, envelope(true, "", nullptr)}, "服务端错误!", 0},
        {{200, R"({"success":true})"}, "服务端错误!", 0},
        {{200, "<html>502</html>", "text/html"}, "服务端错误!", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        server.answer(kTransferPath, c.answer);
        open();
        typeRow(0, "50");
        typeRow(1, "123456");
        typeRow(2, "654321");
        confirm();
        auto alert = driver.alert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "");
        EXPECT_EQ(alert->message(), c.message);
        EXPECT_EQ(alert->tag(), c.tag);
        EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"好的"}));
        EXPECT_TRUE(screen->view()->isUserInteractionEnabled());
        ASSERT_TRUE(driver.pressAlertButton("好的"));
        driver.settle();
        // The tag decides what the button does: 1 leaves the form and brings the stack down to a
        // single controller, 0 closes the alert and keeps the form for another try.
        if (c.tag == 1)
            EXPECT_EQ(driver.navigationController()->viewControllers().size(), 1u);
        else
            EXPECT_EQ(driver.topViewController(), screen);
    }
    // A connection that fails gives a toast and no alert, and the form must take input again, or
    // the user could not retry.
    server.answer(kTransferPath, FakeAnswer{200, "", "application/json", 0, true});
    open();
    typeRow(0, "50");
    typeRow(1, "123456");
    typeRow(2, "654321");
    confirm();
    EXPECT_FALSE(driver.alert());
    EXPECT_EQ(lastToast(), "连接失败");
    EXPECT_TRUE(screen->view()->isUserInteractionEnabled());
}

TEST_F(TransferRechargeTest, BackIsHeldWhileTheTransferRuns) {
    // The delay of 1.0 keeps the transfer running long enough for the test to look at the form and
    // tap back before the answer arrives.
    server.answer(kTransferPath,
                  FakeAnswer{200, envelope(true, "转账成功", nullptr), "application/json", 1.0});
    auto menu = std::make_shared<CardMenuStandIn>();
    driver.push(menu);
    open();
    typeRow(0, "50");
    typeRow(1, "123456");
    typeRow(2, "654321");
    // The row is selected directly because confirm() would also wait for the answer, and the held
    // state would be over before it could be checked.
    ASSERT_TRUE(driver.selectRow(table(), {3, 0}));
    EXPECT_TRUE(driver.isActivityToastShown());
    EXPECT_FALSE(screen->view()->isUserInteractionEnabled());
    auto back = std::dynamic_pointer_cast<kit::Button>(
        screen->navigationItem().leftBarButtonItem()->customView());
    ASSERT_TRUE(back);
    EXPECT_TRUE(screen->isBackHeld());
    driver.tap(*back);
    driver.settle();
    EXPECT_EQ(driver.topViewController(), screen) << "back waits for the outcome";
    // Lets the delayed answer come in; the hold is lifted by the outcome itself, before the
    // alert's button is pressed.
    quiet();
    auto alert = driver.alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "转账成功");
    EXPECT_FALSE(screen->isBackHeld());
    ASSERT_TRUE(driver.pressAlertButton("好的"));
    driver.settle();
    EXPECT_EQ(driver.navigationController()->viewControllers().size(), 1u);
}

TEST_F(TransferRechargeTest, EditingMovesTheViewUpAndRestoreBringsItBack) {
    open();
    auto& v = *screen->view();
    EXPECT_EQ(v.frame().y(), TransferRechargeView::kRestY);
    auto f = field(0);
    ASSERT_TRUE(driver.type(*f, "5"));
    // Typing makes the field first responder, and that moves the whole view from 64 up to -100 to
    // make room for the keyboard.
    EXPECT_EQ(v.frame().y(), -100);
    EXPECT_EQ(v.frame().x(), 0);
    screen->viewControllerRestore();
    driver.settle();
    // The restore has two effects, and both are checked: the view is back at its resting place and
    // the field has given up the keyboard.
    EXPECT_EQ(v.frame().y(), 64);
    EXPECT_FALSE(f->isFirstResponder());

    // A drag that comes to rest above where it began restores the view too.
    ASSERT_TRUE(driver.type(*field(1), "1"));
    EXPECT_EQ(v.frame().y(), -100);
    // The offset is set to 100 first so that there is content above for the drag to come back to;
    // from 0 the table could not come to rest any higher.
    table().setContentOffset({0, 100});
    ASSERT_TRUE(driver.scroll(table(), {0, 40}, /*fling=*/true));
    EXPECT_EQ(v.frame().y(), 64);
}
