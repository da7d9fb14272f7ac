// Pictures of the campus-services screens as the phone shows them (shops, bus stations, a line's
// detail, grades, both statistics tabs), written as PNG files under the build folder's
// "pictures/services" to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/MyNavigationController.h"
#include "core/ScreenRegistry.h"
#include "info/AroundBusView.h"
#include "info/AroundShopsnewView.h"
#include "info/BusDetailsView.h"
#include "info/GradesQueryView.h"
#include "info/InfoScreens.h"
#include "info/StatisticalAnalysisView.h"
#include "kit/base/UserDefaults.h"
#include "kit/render/Renderer.h"
#include "kit/testing/Driver.h"
#include "kit/testing/FakeServer.h"
#include "support/PictureFolder.h"

namespace fs = std::filesystem;

namespace {

// Brings real screens up against a fake server and draws each one to a file, so most of the result
// is for the eye; the code itself checks only that each file could be written and that the second
// tab could be tapped. A test scripts the answer for a path first, then calls show(), which makes
// the screen the root and waits for its spinner to stop, then shoot(), which settles the window
// and renders it. That order matters, because the screen loads its data as it comes up. The
// fixture refills the shared screen registry before each test and empties it afterwards.
std::string answer(kit::Json obj) {
    return kit::Json{{"success", true}, {"msg", ""}, {"obj", std::move(obj)}}.dump();
}

// The testsupport qualifier is needed: a bare pictureFolder in this body would name this function,
// which takes no argument, and would not compile.
std::filesystem::path pictureFolder() {
    return testsupport::pictureFolder("services");
}

class ServicesPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& d = kit::UserDefaults::standard();
        // The fixture's members are built before SetUp runs, so the fake server already has its
        // host here, and the screens find it through this default.
        d.set("Server", server.host());
        d.set("iPlanetDirectoryPro", "token-1");
        server.answerJson("/Api/Card/GetCardEaccInfo",
                          R"({"success":false,"msg":"NL","obj":null})");
        // The registry is shared by the whole process, so it is emptied first and each test starts
        // from the same registrations.
        core::ScreenRegistry::shared().clear();
        info::registerInfoScreens(core::ScreenRegistry::shared());
    }
    void TearDown() override { core::ScreenRegistry::shared().clear(); }

    // Builds the screen directly instead of by its registered name, so the caller supplies the
    // title. Each call replaces the driver's root, which lets one test show several screens in
    // turn.
    template <class Screen>
    std::shared_ptr<Screen> show(const std::string& title) {
        auto screen = std::make_shared<Screen>();
        screen->setTitle(title);
        driver.setRoot(std::make_shared<core::MyNavigationController>(screen));
        driver.runUntil([&] { return !screen->aiv()->isAnimating(); });
        return screen;
    }
    // Settles first so that the picture shows the window at rest. The name is given without its
    // extension, "shops" becoming shops.png, and must be unique in this folder. A failed write is
    // an EXPECT, so the remaining pictures are still taken.
    void shoot(const std::string& name) {
        driver.settle();
        kit::Renderer renderer;
        EXPECT_TRUE(renderer.writePng(driver.window(), pictureFolder() / (name + ".png")));
    }

    kit::testing::Driver driver;
    kit::testing::FakeServer server;
};

}  // namespace

TEST_F(ServicesPicturesTest, ShopsStationsAndALine) {
    kit::Json shops = kit::Json::array();
    const char* names[] = {"东湖便利店", "学子文具店", "青柚书店"};
    // The rows differ on purpose: the second shop has an address long enough to wrap, and the
    // third has a null phone.
    for (int i = 0; i < 3; ++i)
        shops.push_back(
            {{"ID", i},
             {"Name", names[i]},
             {"Address",
              i == 1 ? "杭州市西湖区东湖路一百八十八号东湖大学生活区北门外商业街二层东侧第三间"
                     : "东湖大学一号楼一层"},
             {"Phone", i == 2 ? kit::Json(nullptr) : kit::Json("0571-88881000")},
             {"Description", ""}});
    server.answerJson("/Api/CampRound/GetCampRounds", answer(shops));
    show<info::AroundShopsnewView>("周边商店");
    shoot("shops");

    kit::Json lines = kit::Json::array(
        {{{"ID", 1}, {"Name", "1号线"}, {"StartStation", "南门"}, {"EndStation", "西溪校区"}},
         {{"ID", 3}, {"Name", "环线"}, {"StartStation", "南门"}, {"EndStation", "南门"}}});
    // One station with two lines and one with an empty list, so the picture holds both a group
    // with line rows and a station alone.
    kit::Json stations = kit::Json::array(
        {{{"ID", 10}, {"Name", "南门站"}, {"Address", ""}, {"Remark", ""}, {"BusLines", lines}},
         {{"ID", 11},
          {"Name", "北门站"},
          {"Address", ""},
          {"Remark", ""},
          {"BusLines", kit::Json::array()}}});
    server.answerJson("/Api/CampRound/GetBusStationList", answer(stations));
    show<info::AroundBusView>("校园班车");
    shoot("bus-stations");

    server.answerJson(
        "/Api/CampRound/GetBusLineByID",
        answer({{"ID", 3},
                {"Name", "环线"},
                {"StartStation", "南门"},
                {"EndStation", "南门"},
                {"RunSTime", "06:40"},
                {"RunETime", "23:00"},
                {"BusForLine",
                 "南门 - 图书馆 - 第一教学楼 - 体育馆 - 行政楼 - 生活区 - 实验楼 - 东湖校区 - "
                 "西溪校区 - 医院 - 北门 - 艺术楼 - 音乐厅 - 游泳馆 - 南门"},
                {"BusStationID", 10},
                {"Remark", ""}}));
    // No id is set on this screen; the answer is scripted for the path, and its long list of stops
    // makes the stations text wrap.
    show<info::BusDetailsView>("线路详细信息");
    shoot("bus-line");
}

TEST_F(ServicesPicturesTest, GradesAndStatistics) {
    kit::Json courses = kit::Json::array();
    const char* names[] = {"高等数学", "线性代数", "大学英语", "程序设计基础", "大学物理"};
    for (int i = 0; i < 5; ++i)
        courses.push_back({{"CJ", std::to_string(80 + i)},
                           {"KCMC", names[i]},
                           {"XN", "2015-2016"},
                           {"XQ", "1"},
                           {"XF", "3"},
                           {"XH", "20150101"}});
    server.answerJson("/Api/Score/Query", answer(courses));
    show<info::GradesQueryView>("成绩查询");
    shoot("grades");

    server.answerJson("/Api/Statistics/GetHisTotal", answer({{"DownLoadTime", "2024-03-01"},
                                                             {"FailAmount", "350.00"},
                                                             {"FailCount", 7},
                                                             {"NewAddUser", 36},
                                                             {"SucceedAmount", "20560.50"},
                                                             {"SucceedCount", 412},
                                                             {"UserCount", 18520}}));
    server.answerJson(
        "/Api/Statistics/GetClickApp",
        answer(kit::Json::array(
            {{{"Area", "Card"}, {"Code", "TrjnQuery"}, {"Count", 9630}, {"Name", "卡记录查询"}},
             {{"Area", "Pay"}, {"Code", "PowerFare"}, {"Count", 4217}, {"Name", "电费缴纳"}}})));
    auto statistics = show<info::StatisticalAnalysisView>("使用统计");
    // show() waits only for the spinner. This waits for the visit data itself, so the second tab
    // has something to draw when it is opened.
    driver.runUntil([&] { return statistics->dataDict().list("VisitQuantity_Data") != nullptr; });
    shoot("statistics-history");
    // An ASSERT, because without the tap the next picture would show the first tab under the
    // second tab's name.
    ASSERT_TRUE(driver.tap("功能访问量"));
    shoot("statistics-visits");
}
