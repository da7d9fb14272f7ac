// Pictures of the payment screens, drawn by the kit's renderer into the build folder
// (pictures/payment/NAME.png) to be looked at; each test checks that its picture was written.
#ifdef CAMPUSCARD_PICTURES

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "kit/render/Renderer.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Screen.h"
#include "payment/AgentDetailView.h"
#include "payment/AgentFeeView.h"
#include "payment/AgentPayTypeView.h"
#include "payment/AgentPayView.h"
#include "payment/CarNumberTypeView.h"
#include "payment/DetailWaterMerchantPayView.h"
#include "payment/DoMerchPayView.h"
#include "payment/JdfTypeView.h"
#include "payment/MerchantListPayCell.h"
#include "payment/MerchantPayHistory.h"
#include "payment/MobilePaymentView.h"
#include "payment/NetFareView.h"
#include "payment/PowerFareView.h"
#include "payment/TransRecordsSearchView.h"
#include "payment/TransRecordsView.h"
#include "payment/WaterView.h"
#include "support/PictureFolder.h"
#include "tests/payment/PaymentFixture.h"

using paytest::defaults;
using paytest::envelope;

namespace {

// The code walks the payment screens as a user would and saves a picture at each stop. A test
// first registers the fake server's answers, then opens a screen, taps its way on, waits for the
// numbered request behind each new view and only then draws. Each step relies on the screen that
// the step before left on top, so taps, pops and waits can't be reordered freely. The pictures are
// meant for the eye: apart from the keyboard test, which also measures the field and reads a
// pixel, the checks cover navigation, finished requests and the written file.
std::filesystem::path pictureFolder() {
    return testsupport::pictureFolder("payment");
}

}  // namespace

// Both helpers return void because gtest's fatal assertions need that. A fatal failure inside them
// ends the helper, not the test body, which goes on with its next line.
class PaymentPicturesTest : public paytest::PaymentTest {
protected:
    // `name` is the file's stem, without the extension. It must differ between shots, since two
    // shots of one name write to the same path.
    void shot(const std::string& name) {
        // Work that is ready but has not run yet would be missing from the picture, so it is run
        // before drawing.
        driver.settle();
        auto file = pictureFolder() / (name + ".png");
        kit::Renderer renderer;
        ASSERT_TRUE(renderer.writePng(driver.window(), file)) << file;
        EXPECT_TRUE(std::filesystem::exists(file));
    }
    // Waits until the request has been made and has ended, well or badly, then runs what its
    // handling made ready. Calling it before the step that starts the request is fine as long as
    // something already on its way starts it.
    template <class Screen>
    void wait(Screen& screen, int number) {
        ASSERT_TRUE(settled(screen, number));
        driver.settle();
    }
};

TEST_F(PaymentPicturesTest, ElectricityFormInBothLooksAndItsRecords) {
    kit::Json list = kit::Json::array();
    // The middle order alone has FeeState "0", so the records picture shows a failed fee between
    // two successful ones, with amounts 20, 21 and 22.
    for (int i = 0; i < 3; ++i)
        list.push_back({{"Amount", 20 + i},
                        {"FeeState", i == 1 ? "0" : "1"},
                        {"PayState", 1},
                        {"NameMemo", "南湖校区 3栋101室"},
                        {"StrCreateTime", "2026-11-30 09:30:00"}});
    server.answerJson("/Api/Order/GetOrderList", envelope(list));
    for (const char* look : {"0", "1"}) {
        // The look is set before the screen is created, so that the whole life of the screen falls
        // under one value.
        defaults().set("FirstPage", look);
        auto screen = open<payment::PowerFareView>();
        shot(std::string("power-form-look") + look);
        // `look` is a character pointer, so it is turned into a string to compare the text rather
        // than the address. The records are pictured in the second look alone.
        if (std::string(look) == "1") {
            ASSERT_TRUE(driver.tap(*screen->tabButtons()[1]));
            wait(*screen, 27);
            shot("power-records");
        }
        // Leaves the stack as the round found it, so the next look starts from the same place.
        driver.navigationController()->popViewControllerAnimated(false);
    }
    // The loop ends with "1" stored. Without this line the water form would be drawn in the other
    // look.
    defaults().set("FirstPage", "0");
    open<payment::WaterView>();
    shot("water-form");
}

TEST_F(PaymentPicturesTest, AFocusedFormShowsTheKeyboardWithTheFieldAboveIt) {
    // The amount and the password, the lowest fields of the electricity form, each focused: the
    // form has lifted itself, so the field shows above the keyboard that covers the lower screen.
    defaults().set("FirstPage", "1");
    auto screen = open<payment::PowerFareView>();
    // The loop below subtracts from an unsigned size, which would wrap round on a shorter list.
    // With exactly four fields it visits 2 and 3, the numbers that end the picture names.
    ASSERT_GE(screen->formFields().size(), 4u);
    double keyboardTop = kit::Screen::size().height - kit::Keyboard::kHeight;
    for (size_t i : {screen->formFields().size() - 2, screen->formFields().size() - 1}) {
        auto field = screen->formFields()[i];
        SCOPED_TRACE(field->placeholder());
        ASSERT_TRUE(driver.tap(*field));
        driver.settle();
        // Focus and keyboard are asserted before the shot, so a picture under this name isn't
        // taken of an unfocused form.
        ASSERT_TRUE(field->isFirstResponder());
        ASSERT_TRUE(kit::Keyboard::shownOver(driver.window()));
        shot("power-form-focused-" + std::to_string(i));
        // The field's own bounds say nothing about the lift of the form, so they are converted out
        // of the field's coordinates before being compared with the bar and the keyboard top.
        kit::Rect shown = field->convertRect(field->bounds(), nullptr);
        EXPECT_GT(shown.y(), 64) << "below the bar";
        // Touching the keyboard's edge still passes; one point of overlap does not.
        EXPECT_LE(shown.maxY(), keyboardTop) << "above the keyboard";
        // The keyboard's grey over the lower screen, in the picture.
        kit::Renderer renderer;
        auto image = renderer.renderWindow(driver.window());
        ASSERT_TRUE(image);
        // Samples the point one from the left edge and two below the keyboard's top, with both
        // coordinates doubled to index the image. With a keyboard top of 300 that is x 2, y 604.
        uint32_t ground = image->pixelAt(2 * 1, static_cast<int>(2 * (keyboardTop + 2)));
        // Compares the three upper bytes of the pixel one by one and leaves the lowest unread.
        // Each may be off by 3, so 0xd1 accepts 0xce to 0xd4. The first pair spells out its type,
        // and the other braces take it over.
        for (auto [shift, value] : {std::pair{24, 0xd1}, {16, 0xd5}, {8, 0xdb}})
            EXPECT_NEAR(int((ground >> shift) & 0xff), value, 3) << std::hex << ground;
    }
}

TEST_F(PaymentPicturesTest, FeeTypePickerAndNetworkButtons) {
    server.answerJson("/Api/PowerFee/GetPayTypeList",
                      envelope(kit::Json::array({{{"Code", "PT1"}, {"Name", "照明用电"}},
                                                 {{"Code", "PT2"}, {"Name", "空调用电"}}})));
    // The picker is made by hand instead of through open(), because the mark has to be set before
    // the push. The name given is that of the second type in the answer, so the mark has a row to
    // land on.
    auto picker = std::make_shared<payment::JdfTypeView>();
    picker->setCheckmark("空调用电");
    driver.push(picker);
    wait(*picker, 23);
    shot("power-type-picker");
    driver.navigationController()->popViewControllerAnimated(false);

    server.answerJson("/Api/VelNetFee/GetNetFeeType",
                      envelope(kit::Json::array({{{"Code", "N1"}, {"Name", "包月"}},
                                                 {{"Code", "N2"}, {"Name", "包季"}}})));
    for (const char* look : {"0", "1"}) {
        defaults().set("FirstPage", look);
        auto net = open<payment::NetFareView>();
        // The network form asks for its fee types on opening, so the shot waits for that answer
        // first.
        wait(*net, 20);
        shot(std::string("net-form-look") + look);
        driver.navigationController()->popViewControllerAnimated(false);
    }
}

TEST_F(PaymentPicturesTest, MerchantTabsFormPickerHistoryAndDetails) {
    kit::Json merchants = kit::Json::array();
    for (int i = 1; i <= 4; ++i)
        merchants.push_back({{"ID", "M00" + std::to_string(i)},
                             {"Name", "商户" + std::to_string(i)},
                             {"MerAcc", "100100" + std::to_string(i)},
                             {"Logo", "/pictures/merchant" + std::to_string(i) + ".png"}});
    kit::Json orders = kit::Json::array();
    // The third order has Status 1 and the others 0, so both states appear in one list.
    for (int i = 0; i < 4; ++i)
        orders.push_back({{"ID", "MO" + std::to_string(i)},
                          {"Name", "第一食堂"},
                          {"Date", "2026-11-28 12:05:00"},
                          {"Amt", 8.5},
                          {"Status", i == 2 ? 1 : 0}});
    // The ID is that of the first order in the list above, the row that is tapped later. The same
    // object answers the user's own detail and the merchant's.
    kit::Json order = {{"Amt", 8.5},      {"Status", 0},      {"Date", "2026-11-28 12:05:00"},
                       {"Acc", "300101"}, {"Name", "张小明"}, {"SN", "SN0000520000"},
                       {"ID", "MO0"}};
    // The walk below triggers these requests one after another as screens open, so the answers are
    // in place before the first screen exists.
    server.answerJson("/Api/Order/GetMerchants", envelope(merchants));
    server.answerJson("/Api/Order/GetMyOrders", envelope(orders));
    server.answerJson("/Api/Order/GetMercOrders", envelope(orders));
    server.answerJson("/Api/Order/GetMercInfo", envelope({{"ID", "M001"}, {"TotalAmt", 34}}));
    server.answerJson("/Api/Order/GetCusOrder", envelope(order));
    server.answerJson("/Api/Order/GetMercOrder", envelope(order));
    server.answerJson(
        "/Api/Card/GetPayToolsInfo",
        envelope(kit::Json::array({{{"Code", "card"}, {"Name", "校园卡"}, {"Value", "128.50"}},
                                   {{"Code", "eacc"}, {"Name", "电子账户"}, {"Value", "88.00"}}})));
    auto list = open<payment::MobilePaymentView>();
    wait(*list, payment::MobilePaymentView::kMerchantsRequest);
    shot("merchant-list");
    ASSERT_TRUE(driver.tap(*list->tabButtons()[1]));
    wait(*list, payment::MobilePaymentView::kOrdersRequest);
    shot("merchant-orders");
    // Selecting the row should push the detail; top() gives null when a screen of another type is
    // there, which the next assertion catches.
    ASSERT_TRUE(driver.selectRow(*list->rightTableView(), {0, 0}));
    auto own = top<payment::DetailWaterMerchantPayView>();
    ASSERT_TRUE(own);
    wait(*own, payment::DetailWaterMerchantPayView::kOwnOrderRequest);
    shot("merchant-order-detail");
    driver.navigationController()->popViewControllerAnimated(false);
    // The list was left on its orders tab, so the merchants tab is chosen again before a merchant
    // row is tapped.
    ASSERT_TRUE(driver.tap(*list->tabButtons()[0]));
    ASSERT_TRUE(driver.selectRow(*list->leftTatbleView(), {0, 0}));
    auto form = top<payment::DoMerchPayView>();
    ASSERT_TRUE(form);
    wait(*form, payment::DoMerchPayView::kInfoRequest);
    shot("merchant-pay-form");
    ASSERT_TRUE(driver.selectRow(*form->DoPayTableView(), {1, 0}));
    auto tools = top<payment::CarNumberTypeView>();
    ASSERT_TRUE(tools);
    wait(*tools, payment::CarNumberTypeView::kToolsRequest);
    shot("merchant-tool-picker");
    driver.navigationController()->popViewControllerAnimated(false);
    // The next tap finds its target by text, so the pop is finished first and the payment form is
    // back on top.
    driver.settle();
    ASSERT_TRUE(driver.tap("历史消费"));
    auto history = top<payment::MerchantPayHistory>();
    ASSERT_TRUE(history);
    wait(*history, payment::MerchantPayHistory::kOrdersRequest);
    shot("merchant-history");
}

TEST_F(PaymentPicturesTest, PeriodChooserRecordsAndRecordDetail) {
    kit::Json records = kit::Json::array();
    // Trade times run over the 10th, 11th and 12th and amounts over 5, 6 and 7. Here Status is a
    // boolean, true for the middle record.
    for (int i = 0; i < 3; ++i)
        records.push_back({{"RecName", "第一食堂"},
                           {"TradeWay", "校园卡"},
                           {"TradeTime", "2026-12-1" + std::to_string(i) + " 12:00:00"},
                           {"TradeName", "商户支付"},
                           {"Amt", 5 + i},
                           {"Status", i == 1},
                           {"Jnl", "J00" + std::to_string(i)}});
    server.answerJson("/Api/VelPay/GetMyOrderLists", envelope(records));
    open<payment::TransRecordsView>();
    shot("records-periods");
    ASSERT_TRUE(driver.tap("近一周查询"));
    auto list = top<payment::TransRecordsSearchView>();
    ASSERT_TRUE(list);
    wait(*list, payment::TransRecordsSearchView::kRecordsRequest);
    shot("records-list");
    ASSERT_TRUE(driver.selectRow(*list->tableView(), {0, 0}));
    // No request is awaited for the detail; settling inside the shot is enough to show the pushed
    // screen.
    shot("records-detail");
}

TEST_F(PaymentPicturesTest, AgencyTabsDetailsFormAndPicker) {
    kit::Json items = kit::Json::array();
    for (int i = 0; i < 4; ++i)
        items.push_back({{"ID", "F" + std::to_string(i)},
                         {"Name", "住宿费" + std::to_string(i)},
                         {"RawAmount", 1200.5},
                         {"Amount", 1200.5}});
    kit::Json detail = {{"Name", "住宿费"},
                        {"StrStartDate", "2026-09-01 00:00:00"},
                        {"StrEndDate", "2027-01-15 23:59:59"},
                        {"MercName", "财务处"},
                        {"RawAmount", 1200.5},
                        {"RealAmount", 1200.5},
                        {"ID", "F1"}};
    // The unpaid and the paid list share the same items, and both kinds of detail share one
    // answer.
    server.answerJson("/Api/Tolvane/GetUncalledFee", envelope(items));
    server.answerJson("/Api/Tolvane/GetPaidFee", envelope(items));
    server.answerJson("/Api/Tolvane/GetFeeTermDetail", envelope(detail));
    server.answerJson("/Api/Tolvane/GetPayTools",
                      envelope(kit::Json::array(
                          {{{"K", "校园卡"}, {"V", "card"}}, {{"K", "电子账户"}, {"V", "eacc"}}})));
    server.answerJson(
        "/Api/Card/GetPayToolsSimpleInfo",
        envelope(kit::Json::array({{{"K", "校园卡"}, {"M", "128.50"}, {"V", "card"}}})));
    auto lists = open<payment::AgentFeeView>();
    wait(*lists, 69);
    shot("agency-mandatory");
    ASSERT_TRUE(driver.tap(*lists->tabButtons()[2]));
    // The third tab has its own request, 71, separate from the first tab's 69.
    wait(*lists, 71);
    shot("agency-paid");
    ASSERT_TRUE(driver.selectRow(*lists->rightTableview(), {0, 0}));
    auto paid = top<payment::AgentDetailView>();
    ASSERT_TRUE(paid);
    wait(*paid, payment::AgentDetailView::kMustDetailRequest);
    shot("agency-paid-detail");
    driver.navigationController()->popViewControllerAnimated(false);
    driver.settle();
    ASSERT_TRUE(driver.tap(*lists->tabButtons()[0]));
    // If the tab asks nothing new, the earlier request already counts as ended and this returns at
    // once.
    wait(*lists, 69);
    ASSERT_TRUE(driver.selectRow(*lists->leftTableView(), {0, 0}));
    auto must = top<payment::AgentDetailView>();
    ASSERT_TRUE(must);
    wait(*must, payment::AgentDetailView::kMustDetailRequest);
    shot("agency-mandatory-detail");
    ASSERT_TRUE(driver.selectRow(*must->MyTableView(), {1, 0}));
    auto form = top<payment::AgentPayView>();
    ASSERT_TRUE(form);
    // Taken before a tool is chosen, to compare with the last picture, where the chosen tool's
    // balance has arrived.
    shot("agency-pay-form");
    ASSERT_TRUE(driver.selectRow(*form->DoPayTableView(), {1, 0}));
    auto tools = top<payment::AgentPayTypeView>();
    ASSERT_TRUE(tools);
    wait(*tools, payment::AgentPayTypeView::kToolsRequest);
    shot("agency-tool-picker");
    ASSERT_TRUE(driver.selectRow(*tools->tableView(), {0, 0}));
    // Choosing a tool makes the form, not the picker, ask for the balance, so the wait is on the
    // form.
    wait(*form, payment::AgentPayView::kBalanceRequest);
    shot("agency-pay-form-with-tool");
}

#endif  // CAMPUSCARD_PICTURES
