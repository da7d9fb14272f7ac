// Pictures of the payment screens, drawn by the kit's renderer into the build folder
// (pictures/payment/NAME.png) to be looked at; each test checks that its picture was written.
#ifdef CAMPUSCARD_PICTURES

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "kit/render/Renderer.h"
#include "payment/AgentDetailView.h"
#include "payment/AgentFeeView.h"
#include "payment/AgentPayTypeView.h"
#include "payment/AgentPayView.h"
#include "payment/CarNumberTypeView.h"
#include "payment/DetailWaterMerchantPayView.h"
#include "payment/DoMerchPayView.h"
#include "payment/JdfTypeView.h"
#include "payment/MerchantPayHistory.h"
#include "payment/MobilePaymentView.h"
#include "payment/NetFareView.h"
#include "payment/PowerFareView.h"
#include "payment/TransRecordsSearchView.h"
#include "payment/TransRecordsView.h"
#include "payment/WaterView.h"
#include "tests/payment/PaymentFixture.h"

using paytest::defaults;
using paytest::envelope;

namespace {

std::filesystem::path pictureFolder() {
    const char* build = std::getenv("CAMPUSCARD_BINARY_DIR");
    auto folder = std::filesystem::path(build ? build : ".") / "pictures" / "payment";
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace

class PaymentPicturesTest : public paytest::PaymentTest {
protected:
    void shot(const std::string& name) {
        driver.settle();
        auto file = pictureFolder() / (name + ".png");
        kit::Renderer renderer;
        ASSERT_TRUE(renderer.writePng(driver.window(), file)) << file;
        EXPECT_TRUE(std::filesystem::exists(file));
    }
    template <class Screen>
    void wait(Screen& screen, int number) {
        ASSERT_TRUE(settled(screen, number));
        driver.settle();
    }
};

TEST_F(PaymentPicturesTest, ElectricityFormInBothLooksAndItsRecords) {
    kit::Json list = kit::Json::array();
    for (int i = 0; i < 3; ++i)
        list.push_back({{"Amount", 20 + i},
                        {"FeeState", i == 1 ? "0" : "1"},
                        {"PayState", 1},
                        {"NameMemo", "南湖校区 3栋101室"},
                        {"StrCreateTime", "2026-11-30 09:30:00"}});
    server.answerJson("/Api/Order/GetOrderList", envelope(list));
    for (const char* look : {"0", "1"}) {
        defaults().set("FirstPage", look);
        auto screen = open<payment::PowerFareView>();
        shot(std::string("power-form-look") + look);
        if (std::string(look) == "1") {
            ASSERT_TRUE(driver.tap(*screen->tabButtons()[1]));
            wait(*screen, 27);
            shot("power-records");
        }
        driver.navigationController()->popViewControllerAnimated(false);
    }
    defaults().set("FirstPage", "0");
    open<payment::WaterView>();
    shot("water-form");
}

TEST_F(PaymentPicturesTest, FeeTypePickerAndNetworkButtons) {
    server.answerJson("/Api/PowerFee/GetPayTypeList",
                      envelope(kit::Json::array({{{"Code", "PT1"}, {"Name", "照明用电"}},
                                                 {{"Code", "PT2"}, {"Name", "空调用电"}}})));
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
        wait(*net, 20);
        shot(std::string("net-form-look") + look);
        driver.navigationController()->popViewControllerAnimated(false);
    }
}

#endif  // CAMPUSCARD_PICTURES
