// Pictures of the card screens as the phone shows them, written as PNG files (under the build
// folder's "pictures/card") to be looked at: the three card-operation forms in both looks, the
// base without a photo, the holder information with and without a photo, the person lookup,
// the electronic accounts, the top-up form and the account picker with its check mark, the
// subsidy records and the found-card notices.
#include <gtest/gtest.h>

#ifdef CAMPUSCARD_PICTURES

#include <cstdlib>
#include <filesystem>

#include "CardFixture.h"
#include "card/AllSubsidyTrjnView.h"
#include "card/BasicInfoView.h"
#include "card/EaccInfoView.h"
#include "card/ModifyPwdView.h"
#include "card/NfixCard_ContentView.h"
#include "card/PaymentTypeView.h"
#include "card/SerchUserView.h"
#include "card/SetCardLostView.h"
#include "card/SetCardUnLostView.h"
#include "card/TransferRechargeView.h"
#include "core/MyNavigationController.h"
#include "kit/render/Renderer.h"
#include "support/PictureFolder.h"

namespace fs = std::filesystem;
using namespace cardtest;

namespace {

// Fixes the subfolder, so that shoot only has to join a file name to it.
std::filesystem::path pictureFolder() {
    return testsupport::pictureFolder("card");
}

}  // namespace

// Stubs the answers in SetUp, after which a test goes through showAlone and then shoot. Nothing
// compares a picture with an earlier one: beyond the steps that lead to a screen, the check is
// that the PNG could be written.
class CardPicturesTest : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        // Stubbed after the base SetUp and before a screen exists, so a test can still replace an
        // answer as long as it does so before showing its screen. The amounts are in fen: 2000
        // stands for 20.00 and 30000 for 300.00.
        server.answerJson(
            kEaccPath,
            envelope(
                true, "",
                kit::Json::array({{{"acctype", "201"}, {"name", "电子钱包"}, {"accamt", 2000}},
                                  {{"acctype", "202"}, {"name", "补助账户"}, {"accamt", 30000}}})));
        server.answerJson(
            "/Api/System/GetTransferInfo",
            envelope(true, "",
                     {{"isNeedBankNo", false}, {"isNeedBankPwd", true}, {"limit", "500"}}));
    }
    // Shows `screen` as the first screen of the client's navigation controller.
    template <class Screen>
    std::shared_ptr<Screen> showAlone(std::shared_ptr<Screen> screen, const std::string& title) {
        screen->setTitle(title);
        // A fresh navigation controller becomes the root, so screens shown earlier in the same
        // test are not below this one on the stack.
        driver.setRoot(std::make_shared<core::MyNavigationController>(screen));
        // Called before the screen is handed back, so that a picture is not taken while its
        // requests are still running.
        quiet();
        return screen;
    }
    void shoot(const std::string& name) {
        // Settling comes first because the text typed or the row tapped just before may still have
        // to reach the window's layout.
        driver.settle();
        kit::Renderer renderer;
        // EXPECT and not ASSERT: if one picture can't be written, the test still goes on to the
        // next. The name alone decides the file, so two calls with the same name would leave one
        // picture.
        EXPECT_TRUE(renderer.writePng(driver.window(), pictureFolder() / (name + ".png")));
    }
};

TEST_F(CardPicturesTest, CardOperationFormsInBothLooks) {
    for (const char* look : {"3", "0"}) {
        // Set before the forms of this round are built. The value also goes into the file names,
        // as in "SetCardLostView-look3.png", so the second round does not overwrite the first; the
        // two rounds give six pictures.
        defaults().set("FirstPage", look);
        std::string suffix = std::string("-look") + look;
        // Repeated for each look before its first form, so that the second round does not start
        // with what the first one left in the table.
        core::Database::shared().deleteHeadLinesDb("InfoTable");
        auto lost = showAlone(std::make_shared<card::SetCardLostView>(), "挂失");
        // Typed text makes the picture show a filled field; the password form further down is shot
        // untouched.
        driver.type(*lost->passTextField(), "1234");
        shoot("SetCardLostView" + suffix);
        auto unlost = showAlone(std::make_shared<card::SetCardUnLostView>(), "解挂");
        driver.type(*unlost->userTextField(), "300101");
        shoot("SetCardUnLostView" + suffix);
        showAlone(std::make_shared<card::ModifyPwdView>(), "修改密码");
        shoot("ModifyPwdView" + suffix);
    }
}

TEST_F(CardPicturesTest, BaseWithoutAPhoto) {
    // Replaces the photo answer before the screen is made, because a screen that is already shown
    // would have asked for its photo. The "-nophoto" name keeps this picture apart from those of
    // the two looks.
    server.answerJson(kPhotoPath, envelope(false, "暂无照片", nullptr));
    showAlone(std::make_shared<card::SetCardLostView>(), "挂失");
    shoot("SetCardLostView-nophoto");
}

TEST_F(CardPicturesTest, HolderInformationWithAndWithoutAPhoto) {
    showAlone(std::make_shared<card::BasicInfoView>(), "基本信息");
    shoot("BasicInfoView-own");

    // The long department name shows how the row copes with text wider than its column. The two
    // transition balances are shown as one sum, (100 + 250) fen = 3.50, and the empty account list
    // leaves the seven fixed rows.
    server.answerJson(kInfoPath,
                      cardAnswer({{"name", "王芳"},
                                  {"sno", "20160233"},
                                  {"cardno", "300233"},
                                  {"deptname", "材料科学与工程学院高分子材料与工程研究所"},
                                  {"tmpbalance", 100},
                                  {"pretmpbalance", 250},
                                  {"eaccinfos", kit::Json::array()}}));
    server.answerJson(kPhotoPath, envelope(false, "暂无照片", nullptr));
    auto other = std::make_shared<card::BasicInfoView>();
    // The number has to be in place before showAlone, which makes the screen load and ask for its
    // record.
    other->setSno("20160233");
    showAlone(other, "基本信息");
    shoot("BasicInfoView-lookup-nophoto");
}

TEST_F(CardPicturesTest, LookupAndElectronicAccounts) {
    auto lookup = showAlone(std::make_shared<card::SerchUserView>(), "用户查询");
    // The search button is not tapped, so the picture shows the lookup itself with a number typed
    // in.
    driver.type(*lookup->searchBar(), "20150101");
    shoot("SerchUserView");
    showAlone(std::make_shared<card::EaccInfoView>(), "电子账户");
    shoot("EaccInfoView");
}

TEST_F(CardPicturesTest, TopUpFormAndPicker) {
    // The card is stored before the top-up form is built, so the form finds it when it loads.
    storeCard();
    auto topUp = showAlone(std::make_shared<card::TransferRechargeView>(), "银行转账");
    shoot("TransferRechargeView");
    // The steps from here use ASSERT because they build on one another: without the picker on top
    // there is no row to choose, and the last picture would show the wrong screen.
    ASSERT_TRUE(driver.selectRow(*topUp->tableView(), {1, 0}));
    quiet();
    auto picker = std::dynamic_pointer_cast<card::PaymentTypeView>(driver.topViewController());
    ASSERT_TRUE(picker);
    // Picks the second row, so that the check mark in the picture has moved to a row chosen here.
    ASSERT_TRUE(driver.selectRow(*picker->tableView(), {0, 1}));
    driver.settle();
    // The choice leads back to the form, so the picker is opened a second time; only then can it
    // be drawn with the mark on the chosen row. The picture is of the window, so this second
    // picker needs no cast.
    ASSERT_TRUE(driver.selectRow(*topUp->tableView(), {1, 0}));
    quiet();
    shoot("PaymentTypeView");
}

TEST_F(CardPicturesTest, SubsidyRecordsAndFoundCardNotices) {
    kit::Json subsidies = kit::Json::array();
    // Kind and status change at different rates, so four records cover the four combinations: i =
    // 0 and 1 have status 3, i = 2 and 3 have status 1, and within each pair the kind alternates.
    // The amounts run 15000, 15250, 15500, 15750 fen, and the days from 2026/12/01 to 2026/12/04.
    for (int i = 0; i < 4; ++i)
        subsidies.push_back({{"TranName", i % 2 ? "困难补助" : "伙食补助"},
                             {"JndateTime", "2026/12/0" + std::to_string(i + 1) + " 08:30:00"},
                             {"SubType", i % 2 ? "一次性" : "按月"},
                             {"SubAmt", 15000 + 250 * i},
                             {"Subjnstatus", i < 2 ? 3 : 1}});
    server.answerJson("/Api/Card/GetAllSubsidyTrjn", envelope(true, "", subsidies));
    showAlone(std::make_shared<card::AllSubsidyTrjnView>(), "补助流水");
    shoot("AllSubsidyTrjnView");

    kit::Json notices = kit::Json::array();
    // The notices differ in the owner's name alone, which is what a list row shows. The finder's
    // name is null in all three, a value the list must accept.
    for (const char* name : {"王小虎", "李静", "陈明"})
        notices.push_back({{"Addr", "图书馆一楼服务台"},
                           {"FromCardID", "300301"},
                           {"FromName", name},
                           {"Sno", "20160201"},
                           {"Tel", "13700000011"},
                           {"ToName", nullptr}});
    server.answerJson("/Api/VelNotice/GetNFixCardList", envelope(true, "", notices));
    showAlone(std::make_shared<card::NfixCard_ContentView>(), "拾卡信息");
    shoot("NfixCard_ContentView");
}

#endif  // CAMPUSCARD_PICTURES
