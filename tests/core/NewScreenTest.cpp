// A throw-away screen made by the checklist of docs/adding-a-screen.md against a FakeServer: a
// function screen on InfoViewController, registered under its code followed by "View", opened
// by the dispatcher, asking for its data with startRequest, holding its back button while the
// request runs, showing the answer, and going back to the function menu it came from.
#include <gtest/gtest.h>

#include "core/AnswerValue.h"
#include "core/FenText.h"
#include "core/FunctionOfClass.h"
#include "core/InfoViewController.h"
#include "core/ScreenRegistry.h"
#include "core/ServerUrl.h"
#include "kit/base/UserDefaults.h"
#include "kit/testing/Driver.h"
#include "kit/testing/FakeServer.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/Toast.h"

using kit::testing::FakeAnswer;

namespace {

constexpr const char* kInfoPath = "/Api/Card/GetCardEaccInfo";
constexpr const char* kBalancePath = "/Api/Card/GetBalanceForTest";

// The screen, as a family folder would hold it (one class, its texts and request numbers).
class BalanceView : public core::InfoViewController {
public:
    static constexpr int kBalanceNumber = 2;  // 1 is the card-account prefetch's

    void viewDidLoad() override {
        core::InfoViewController::viewDidLoad();
        label_ = std::make_shared<kit::Label>(kit::Rect(20, 80, 280, 40));
        view()->addSubview(label_);
        holdBackWhileRequestRuns(kBalanceNumber);
        auto token = kit::UserDefaults::standard().object("iPlanetDirectoryPro");
        startRequest(kBalanceNumber, core::serverUrl("%@/Api/Card/GetBalanceForTest"),
                     core::Form{{"iPlanetDirectoryPro", token}}, kBalanceNumber);
    }
    void downLoadComplete(core::HttpDownLoad& request) override {
        if (request.number() != kBalanceNumber)
            return;
        aiv()->stopAnimating();
        kit::OptJson answer = core::parseEnvelope(request.dataText());
        label_->setText("余额 " + core::fenText(core::member(answer, "obj")) + " 元");
    }
    void downLoadFailed(core::HttpDownLoad& request) override {
        if (request.number() != kBalanceNumber)
            return;
        aiv()->stopAnimating();
        kit::Toast::show(*view(), "连接失败");
    }
    const std::shared_ptr<kit::Label>& label() const { return label_; }

private:
    std::shared_ptr<kit::Label> label_;
};

class MenuScreen : public kit::ViewController {};

}  // namespace

TEST(NewScreenTest, AScreenByTheChecklistOpensByItsCodeLoadsHoldsBackAndReturnsToItsMenu) {
    kit::testing::Driver driver;
    kit::testing::FakeServer server;
    kit::UserDefaults::standard().set("Server", server.host());
    kit::UserDefaults::standard().set("iPlanetDirectoryPro", "TOKEN-7");
    server.answerJson(kInfoPath, R"({"success":false,"msg":"NL","obj":null})");
    server.answer(kBalancePath, FakeAnswer{.body = R"({"success":true,"msg":"","obj":1250})",
                                           .delaySeconds = 0.5});
    auto& registry = core::ScreenRegistry::shared();
    registry.registerClass<MenuScreen>("CardManageView");
    registry.registerClass<BalanceView>("BalanceView");

    auto menu = std::make_shared<MenuScreen>();
    driver.push(menu);
    core::FunctionOfClass::navigationController(
        driver.navigationController(), nullptr,
        kit::Json{{"name", "余额查询"}, {"code", "Balance"}}, true);
    driver.settle();
    auto screen = std::dynamic_pointer_cast<BalanceView>(driver.topViewController());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->titleLabel()->text(), "余额查询");

    // The back button holds while the balance is on its way.
    auto back = std::dynamic_pointer_cast<kit::Button>(
        screen->navigationItem().leftBarButtonItem()->customView());
    ASSERT_TRUE(back);
    EXPECT_TRUE(screen->isBackHeld());
    driver.tap(*back);
    EXPECT_EQ(driver.topViewController(), screen);

    ASSERT_TRUE(driver.runUntil([&] { return screen->label()->text() == "余额 12.50 元"; }));
    EXPECT_FALSE(screen->aiv()->isAnimating());
    auto sent = server.requestsTo(kBalancePath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("iPlanetDirectoryPro"), "TOKEN-7");

    EXPECT_FALSE(screen->isBackHeld());
    ASSERT_TRUE(driver.tap(*back));
    EXPECT_EQ(driver.topViewController(), menu);
    registry.clear();
}
