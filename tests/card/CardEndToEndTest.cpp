// The card screens against the real sample server: the loss report, its cancellation and the
// query-password change as the server then answers them; the holder information and the
// person lookup by the staff member who may use it; the bank-transfer top-up as the holder
// information shows it afterwards.
#include <gtest/gtest.h>

#include "CardFixture.h"
#include "card/BasicInfoView.h"
#include "card/EaccInfoView.h"
#include "card/ModifyPwdView.h"
#include "card/PaymentTypeView.h"
#include "card/SerchUserView.h"
#include "card/SetCardLostView.h"
#include "card/SetCardUnLostView.h"
#include "card/TransferRechargeView.h"
#include "core/AppDelegateBase.h"
#include "core/TextFieldCell.h"
#include "kit/testing/SampleServerProcess.h"
#include "kit/ui/Application.h"
#include "kit/ui/NavigationController.h"
#include "shell/LoginView.h"
#include "shell/ScreenTable.h"

using namespace cardtest;

// Gives a test the client's real screen table and a sample server of its own, started as a member.
// googletest builds a new fixture object for each test, and the tests count on that: the first
// changes the password of 20150101 to 135246, while later ones sign in with 123456 again. The
// helpers follow one pattern: open a screen by name, act on it through the driver, wait until no
// request is pending, then read labels or the last toast.
class CardEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a server that did not
        // start is reported with its own error.
        ASSERT_TRUE(server.running()) << server.startError();
        defaults().set("Server", server.host());
        kit::Application::shared().setDelegate(delegate);
        auto& registry = core::ScreenRegistry::shared();
        registry.clear();
        shell::registerClientScreens(registry);
    }
    void TearDown() override { core::ScreenRegistry::shared().clear(); }

    // Signs in through the sign-in screen, which pops back to the root when done.
    void signIn(const std::string& number, const std::string& password) {
        auto login = std::dynamic_pointer_cast<shell::LoginView>(
            core::ScreenRegistry::shared().make("LoginView"));
        ASSERT_TRUE(login);
        driver.push(login);
        // The fields do not exist until the screen has built its view, so they must not be
        // dereferenced before this wait has ended.
        ASSERT_TRUE(driver.runUntil([&] { return login->passTextField() != nullptr; }));
        ASSERT_TRUE(driver.type(*login->userTextField(), number));
        ASSERT_TRUE(driver.type(*login->passTextField(), password));
        ASSERT_TRUE(driver.tap("登 录"));
        ASSERT_TRUE(driver.runUntil([&] { return driver.topViewController() != login; }))
            << ::testing::PrintToString(driver.shownTexts());
        ASSERT_TRUE(defaults().contains("iPlanetDirectoryPro"));
        driver.settle();
    }
    // A screen of the client's table by class name, pushed, with its requests answered.
    template <class Screen>
    std::shared_ptr<Screen> open(const std::string& className) {
        // The cast also gives null when the name is registered for another class. ASSERT_TRUE
        // cannot be used here because it returns without a value, hence EXPECT_TRUE and the
        // explicit null return.
        auto screen =
            std::dynamic_pointer_cast<Screen>(core::ScreenRegistry::shared().make(className));
        EXPECT_TRUE(screen) << className;
        if (!screen)
            return nullptr;
        driver.push(screen);
        quiet();
        return screen;
    }
    void quiet() {
        ASSERT_TRUE(driver.runUntil([] { return kit::HttpClient::shared().pendingCount() == 0; }));
    }
    std::string lastToast() const {
        return driver.toastHistory().empty() ? std::string() : driver.toastHistory().back();
    }
    // Types into the form's fields in order and confirms.
    std::string operate(const std::shared_ptr<card::CardOperationView>& screen,
                        const std::vector<std::string>& typed) {
        for (size_t i = 0; i < typed.size(); ++i) {
            auto& field = *screen->fields()[i];
            // A form keeps its text after an answer, so a second attempt on the same screen starts
            // with full fields; typing would add to the old entry or be turned away by the edit
            // limit.
            if (!field.text().empty())
                driver.clearText(field);
            EXPECT_TRUE(driver.type(field, typed[i]));
        }
        EXPECT_TRUE(driver.tap(*screen->confirmButton()));
        quiet();
        // The toast history is cumulative: had the tap raised no toast, the previous one would
        // come back. In the first test no two successive calls expect the same text, so a stale
        // toast would fail there.
        return lastToast();
    }
    void backToRoot() {
        driver.navigationController()->popToRootViewControllerAnimated(false);
        driver.settle();
    }
    std::string rowValue(card::BasicInfoView& screen, const std::string& caption) {
        auto captions = screen.captions();
        auto values = screen.values();
        // Captions and values are matched by index, and the shorter list ends the search. A
        // missing caption comes back as a text that names it, so the failed comparison says which
        // row was absent.
        for (size_t i = 0; i < captions.size() && i < values.size(); ++i)
            if (captions[i] == caption)
                return values[i];
        return "(no row " + caption + ")";
    }

    kit::testing::Driver driver;  // first: it makes the app home
    kit::testing::SampleServerProcess server;
    std::shared_ptr<core::AppDelegateBase> delegate = std::make_shared<core::AppDelegateBase>();
};

// One card goes through normal, lost, normal, new password and lost again, with the server holding
// the state between screens. The steps build on each other: the cancellation needs the report
// before it, and the last report needs the new password.
TEST_F(CardEndToEndTest, LossReportCancellationAndPasswordChange) {
    signIn("20150101", "123456");

    auto lost = open<card::SetCardLostView>("SetCardLostView");
    EXPECT_EQ(lost->cardStatusLabel()->text(), "卡状态: 正常");
    EXPECT_EQ(operate(lost, {"123456"}), "挂失成功");
    EXPECT_TRUE(storedCards().empty()) << "emptied, so that the state is loaded anew";
    EXPECT_EQ(operate(lost, {"123456"}), "该卡已挂失");

    backToRoot();
    // The reports emptied the stored table, so this new screen has to ask the server and shows the
    // state held there.
    auto again = open<card::SetCardLostView>("SetCardLostView");
    EXPECT_EQ(again->cardStatusLabel()->text(), "卡状态: 挂失");

    backToRoot();
    auto unlost = open<card::SetCardUnLostView>("SetCardUnLostView");
    EXPECT_EQ(operate(unlost, {"300101", "654321"}), "查询密码错误");
    EXPECT_EQ(operate(unlost, {"300101", "123456"}), "解挂成功");
    EXPECT_EQ(operate(unlost, {"399999", "123456"}), "查无此卡户");

    backToRoot();
    auto modify = open<card::ModifyPwdView>("ModifyPwdView");
    EXPECT_EQ(modify->cardStatusLabel()->text(), "卡状态: 正常");
    EXPECT_EQ(operate(modify, {"111111", "135246", "135246"}), "原查询密码错误");
    EXPECT_EQ(operate(modify, {"123456", "135246", "135246"}), "修改成功");

    // The old password no longer proves the card; the new one does, also for a sign-in.
    backToRoot();
    auto report = open<card::SetCardLostView>("SetCardLostView");
    EXPECT_EQ(operate(report, {"123456"}), "查询密码错误");
    EXPECT_EQ(operate(report, {"135246"}), "挂失成功");
    backToRoot();
    // signIn ends by checking that this key exists; left in place, the first sign-in's token would
    // satisfy that check even if the second stored none. The card is reported lost by now, and the
    // sign-in must still succeed.
    defaults().remove("iPlanetDirectoryPro");
    signIn("20150101", "135246");
}

TEST_F(CardEndToEndTest, HolderInformationAndThePersonLookup) {
    signIn("T2008016", "246810");
    // Stays on the stack below the screens that follow, as the place the back action has to find
    // later.
    auto menu = open<kit::ViewController>("CardManageView");
    ASSERT_TRUE(menu);

    auto own = open<card::BasicInfoView>("BasicInfoView");
    EXPECT_EQ(own->cardNameLabel()->text(), "李红");
    EXPECT_EQ(rowValue(*own, "卡账户余额"), "560.20");
    EXPECT_EQ(rowValue(*own, "过渡余额"), "17.50");
    EXPECT_EQ(rowValue(*own, "补助账户"), "S300216");
    EXPECT_EQ(own->values().size(), 9u);
    driver.navigationController()->popViewControllerAnimated(false);
    driver.settle();

    auto lookup = open<card::SerchUserView>("SerchUserView");
    ASSERT_TRUE(driver.type(*lookup->searchBar(), "20150101"));
    ASSERT_TRUE(driver.tap(*lookup->searchButton()));
    quiet();
    // The lookup pushes the result screen itself, so the test takes it from the top of the stack
    // instead of opening one.
    auto other = std::dynamic_pointer_cast<card::BasicInfoView>(driver.topViewController());
    ASSERT_TRUE(other);
    EXPECT_EQ(other->cardNameLabel()->text(), "张小明");
    EXPECT_EQ(rowValue(*other, "学(工)号"), "20150101");
    EXPECT_EQ(rowValue(*other, "部门名称"), "计算机科学与技术学院");
    ASSERT_TRUE(other->headImage()->image());
    EXPECT_NE(other->headImage()->image()->name(), "headImage.png") << "the holder's photo";
    EXPECT_EQ(defaults().string("querysnoKey"), "20150101");

    // A holder without a photo: the placeholder, name and state still shown.
    driver.navigationController()->popViewControllerAnimated(false);
    driver.settle();
    // The search bar still holds 20150101, and the next number would be typed onto it.
    driver.clearText(*lookup->searchBar());
    ASSERT_TRUE(driver.type(*lookup->searchBar(), "20160233"));
    ASSERT_TRUE(driver.tap(*lookup->searchButton()));
    quiet();
    auto photoless = std::dynamic_pointer_cast<card::BasicInfoView>(driver.topViewController());
    ASSERT_TRUE(photoless);
    EXPECT_EQ(photoless->cardNameLabel()->text(), "王芳");
    EXPECT_EQ(photoless->headImage()->image()->name(), "headImage.png");
    EXPECT_FALSE(photoless->cardNameLabel()->isHidden());
    EXPECT_EQ(photoless->values().size(), 7u);

    // The stack is now menu, lookup, result; going back must skip the lookup and land on the menu.
    photoless->backAction();
    driver.settle();
    EXPECT_EQ(driver.topViewController(), menu) << "back to the card functions";

    auto accounts = open<card::EaccInfoView>("EaccInfoView");
    EXPECT_EQ(accounts->tableView()->numberOfSections(), 2);
}

// A refused lookup still pushes the result screen: its content stays hidden and the refusal
// appears as a toast.
TEST_F(CardEndToEndTest, TheLookupIsRefusedToAStudent) {
    signIn("20150101", "123456");
    auto lookup = open<card::SerchUserView>("SerchUserView");
    ASSERT_TRUE(driver.type(*lookup->searchBar(), "T2008016"));
    ASSERT_TRUE(driver.tap(*lookup->searchButton()));
    quiet();
    auto other = std::dynamic_pointer_cast<card::BasicInfoView>(driver.topViewController());
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->scrollView()->isHidden());
    EXPECT_EQ(lastToast(), "没有您要查询的资料");
}

TEST_F(CardEndToEndTest, TopUpShowsInTheTransitionBalance) {
    signIn("20150101", "123456");
    auto before = open<card::BasicInfoView>("BasicInfoView");
    EXPECT_EQ(rowValue(*before, "过渡余额"), "0.00");
    backToRoot();

    auto topUp = open<card::TransferRechargeView>("TransferRechargeView");
    auto& table = *topUp->tableView();
    ASSERT_EQ(table.numberOfRowsInSection(2), 3) << "amount, query password, bank password";
    auto type = [&](int row, const std::string& text) {
        topUp->viewControllerRestore();
        // A table view hands out cells for rows on screen, so the row is scrolled into view before
        // its cell is asked for.
        table.scrollToRowAtIndexPath({2, row}, kit::ScrollPosition::Middle, false);
        driver.settle();
        auto cell =
            std::dynamic_pointer_cast<core::TextFieldCell>(table.cellForRowAtIndexPath({2, row}));
        ASSERT_TRUE(cell);
        if (!cell->textField()->text().empty())
            driver.clearText(*cell->textField());
        ASSERT_TRUE(driver.type(*cell->textField(), text));
    };
    type(0, "50");
    type(1, "123456");
    type(2, "000000");
    ASSERT_TRUE(driver.selectRow(table, {3, 0}));
    quiet();
    ASSERT_TRUE(driver.alert());
    EXPECT_EQ(driver.alert()->message(), "银行卡密码错误");
    ASSERT_TRUE(driver.pressAlertButton("好的"));  // the server's word: back to the root
    driver.settle();
    EXPECT_EQ(driver.navigationController()->viewControllers().size(), 1u);

    // The name topUp now stands for a new screen, but the reference `table` cannot be rebound and
    // still means the old screen's table. Neither it nor the `type` lambda that captured it may be
    // used from here on, hence `form` and `typeInto`.
    topUp = open<card::TransferRechargeView>("TransferRechargeView");
    auto& form = *topUp->tableView();
    auto typeInto = [&](int row, const std::string& text) {
        topUp->viewControllerRestore();
        form.scrollToRowAtIndexPath({2, row}, kit::ScrollPosition::Middle, false);
        driver.settle();
        auto cell =
            std::dynamic_pointer_cast<core::TextFieldCell>(form.cellForRowAtIndexPath({2, row}));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(driver.type(*cell->textField(), text));
    };
    typeInto(0, "50");
    typeInto(1, "123456");
    typeInto(2, "112233");
    ASSERT_TRUE(driver.selectRow(form, {3, 0}));
    quiet();
    ASSERT_TRUE(driver.alert());
    EXPECT_EQ(driver.alert()->message(), "转账成功,请到刷卡机上刷卡领取过渡余额");
    ASSERT_TRUE(driver.pressAlertButton("好的"));
    driver.settle();

    auto after = open<card::BasicInfoView>("BasicInfoView");
    // From 0.00, one accepted transfer of 50 gives 50.00. Had the attempt with the wrong bank
    // password been credited too, this would read 100.00.
    EXPECT_EQ(rowValue(*after, "过渡余额"), "50.00");
}
