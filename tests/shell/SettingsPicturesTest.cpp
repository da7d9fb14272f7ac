// Pictures of the settings, binding, about and feedback screens as the phone shows them, written
// as PNG files (under the build folder's "pictures/settings") to be looked at, with a few colours
// read back where the screens set them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "MenuFixture.h"
#include "core/MyNavigationController.h"
#include "kit/base/Bundle.h"
#include "kit/render/Renderer.h"
#include "shell/AboutUsView.h"
#include "shell/ChangeTelView.h"
#include "shell/MyTabBarController.h"
#include "shell/QuestionAndFeedbackView.h"
#include "shell/SystemSetView.h"
#include "support/PictureFolder.h"

namespace fs = std::filesystem;
using menutest::defaults;
using menutest::Point;

namespace {

// The second field puts a function under its group: the last three rows hold 7, the id of the
// SystemSet row, while SystemSet itself has 0 and so stands at the top level.
const std::vector<Point> kSettingsGroup = {
    {7, 0, "SystemSet", "设置", false, false, "", "tab_icon_set.png"},
    {64, 7, "ChangeTel", "绑定手机", true, false, "", "set_icon_phone.png"},
    {65, 7, "QuestionAndFeedback", "问题反馈", false, false, "", "set_icon_feedback.png"},
    {66, 7, "AboutUs", "关于我们", false, false, "", "set_icon_about.png"},
};

std::filesystem::path pictureFolder() {
    return testsupport::pictureFolder("settings");
}

// The colour at a point of a picture, as 0-255 channels.
std::array<int, 3> colourAt(const kit::Image& image, double x, double y) {
    // Callers give points and the image is indexed in pixels, so both are multiplied by the scale
    // and cut to whole numbers: at scale 2, (30, 100.5) reads pixel (60, 201).
    uint32_t v =
        image.pixelAt(static_cast<int>(x * image.scale()), static_cast<int>(y * image.scale()));
    // Red is in the top byte and the lowest byte is dropped: 0x266387ff gives {0x26, 0x63, 0x87}.
    return {int(v >> 24), int((v >> 16) & 0xff), int((v >> 8) & 0xff)};
}

// Each channel may be off by 6 either way, so an expected 0x26 (38) accepts 32 to 44.
bool near(const std::array<int, 3>& c, int r, int g, int b) {
    return std::abs(c[0] - r) <= 6 && std::abs(c[1] - g) <= 6 && std::abs(c[2] - b) <= 6;
}

}  // namespace

class SettingsPicturesTest : public menutest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        kit::Bundle::setShortVersion("1.2.0.6");
        defaults().set("SchName", "东湖大学");
        defaults().set("userName", "张小明");
        defaults().set("phoneKey", "13800000001");
        signIn();
        menutest::storeFunctions(kSettingsGroup);
    }
    // Shows `screen` in the client's navigation controller and writes the picture `name`.
    std::shared_ptr<kit::Image> shoot(const std::string& name) {
        // Settling first lets the written file and the returned image, two separate renderings,
        // show the same finished layout.
        driver.settle();
        kit::Renderer renderer;
        // EXPECT rather than ASSERT, because this function returns a value; after a failed write
        // the caller still gets its image.
        EXPECT_TRUE(renderer.writePng(driver.window(), pictureFolder() / (name + ".png")));
        return renderer.renderWindow(driver.window());
    }
    void showPushed(std::shared_ptr<kit::ViewController> screen) {
        // The screen becomes the bottom of a new navigation stack that replaces the earlier root,
        // so each picture starts without leftovers.
        driver.setRoot(std::make_shared<core::MyNavigationController>(screen));
    }
};

TEST_F(SettingsPicturesTest, SettingsInBothLooksWithTheBadge) {
    defaults().set("new", "1");
    defaults().set("FirstPage", "3");
    auto tabs = shell::MyTabBarController::make();
    driver.setRoot(tabs);
    auto screen = std::dynamic_pointer_cast<shell::SystemSetView>(driver.topViewController());
    ASSERT_TRUE(screen);
    auto tab = shoot("settings-tab");
    kit::Rect exit = screen->table()->rectForRowAtIndexPath({2, 0});
    // The row's rectangle is in table coordinates; converting to nullptr gives window coordinates,
    // which the picture uses. An x of 30 stays near the left edge, clear of the centred label.
    kit::Point inExit = screen->table()->convertPoint({30, exit.midY()}, nullptr);
    EXPECT_TRUE(near(colourAt(*tab, inExit.x, inExit.y), 0x26, 0x63, 0x87));

    defaults().set("FirstPage", "0");
    showPushed(core::ScreenRegistry::shared().make("SystemSetView"));
    shoot("settings-single");
}

TEST_F(SettingsPicturesTest, BindingAboutAndFeedback) {
    showPushed(std::make_shared<shell::ChangeTelView>());
    shoot("binding");

    server.answerJson("/Api/System/GetCopyrightContact",
                      R"({"success":true,"msg":"","obj":[
                          {"Code":"Phone","ID":1,"Name":"服务电话","Value":"0571-88880000"},
                          {"Code":"Web","ID":2,"Name":"网址","Value":"http://card.dhsf.edu.cn"}]})");
    auto about = std::make_shared<shell::AboutUsView>();
    showPushed(about);
    // The spinner stops when the check for contacts ends; a picture taken earlier could show the
    // page still loading.
    ASSERT_TRUE(driver.runUntil([&] { return !about->aiv()->isAnimating(); }));
    shoot("about");

    showPushed(std::make_shared<shell::QuestionAndFeedbackView>());
    shoot("feedback");
}
