// The one table of the client's screen classes by name. Add a row for every shell screen class
// that is made by name, in the group of its part of the client; the card, payment and
// information screens are rows of their folders' own tables, called at the end.
#include "shell/ScreenTable.h"

#include "card/CardScreens.h"
#include "core/NotEnabledView.h"
#include "core/ScreenRegistry.h"
#include "core/ViewController.h"
#include "core/schoolcardViewController.h"
#include "info/InfoScreens.h"
#include "payment/PaymentScreens.h"

// Start-up, guide and update pages.
#include "shell/BootScreenView.h"
#include "shell/UpdatesView.h"
#include "shell/WelcomeView.h"

// Sign-in.
#include "shell/LoginView.h"
#include "shell/OtherLoginView.h"

// Tab bar, home screens and function menus.
#include "shell/AppCenterView.h"
#include "shell/AutoPayView.h"
#include "shell/CampusAroundView.h"
#include "shell/CardManageView.h"
#include "shell/ElecLibraryView.h"
#include "shell/FinanceAppView.h"
#include "shell/HomeView.h"
#include "shell/MyFinanceInformView.h"
#include "shell/MySubView.h"
#include "shell/MyTabBarController.h"
#include "shell/NoticeView.h"
#include "shell/OAOfficeView.h"
#include "shell/SingleUIView.h"

// Settings and its functions.
#include "shell/AboutUsView.h"
#include "shell/ChangeTelView.h"
#include "shell/QuestionAndFeedbackView.h"
#include "shell/SystemSetView.h"

namespace shell {

namespace {

// The placeholders of functions not offered yet: their base, texts and where they leave to.
struct NotEnabledRow {
    const char* className;
    bool listBase;  // schoolcardViewController, else ViewController
    core::NotEnabledText text;
};

void registerNotEnabledScreens(core::ScreenRegistry& registry) {
    using Leave = core::NotEnabledText::Leave;
    static const NotEnabledRow kRows[] = {
        {"FreeRiceView", true, {"此功能暂未启用 , 敬请期待", "确定", Leave::ToRoot}},
        {"FeeQueryView", true, {"暂未启用 , 敬请期待", "OK", Leave::ToRoot}},
        {"AppPlatformView",
         false,
         {"Sorry, this function is not complete", "OK", Leave::OneScreen, true}},
    };
    for (const auto& row : kRows) {
        const core::NotEnabledText& text = row.text;
        if (row.listBase)
            registry.registerScreen(row.className, [text] {
                return std::make_shared<core::NotEnabledView<core::schoolcardViewController>>(text);
            });
        else
            registry.registerScreen(row.className, [text] {
                return std::make_shared<core::NotEnabledView<core::ViewController>>(text);
            });
    }
}

}  // namespace

void registerClientScreens(core::ScreenRegistry& registry) {
    // Start-up, guide and update pages.
    CAMPUSCARD_REGISTER_CLASS(registry, WelcomeView);
    CAMPUSCARD_REGISTER_CLASS(registry, BootScreenView);
    CAMPUSCARD_REGISTER_CLASS(registry, UpdatesView);

    // Sign-in.
    CAMPUSCARD_REGISTER_CLASS(registry, LoginView);
    CAMPUSCARD_REGISTER_CLASS(registry, OtherLoginView);

    // Tab bar, home screens and function menus. The tab bar makes its More list itself.
    registry.registerScreen("MyTabBarController", [] { return MyTabBarController::make(); });
    CAMPUSCARD_REGISTER_CLASS(registry, HomeView);
    CAMPUSCARD_REGISTER_CLASS(registry, SingleUIView);
    CAMPUSCARD_REGISTER_CLASS(registry, NoticeView);
    CAMPUSCARD_REGISTER_CLASS(registry, AppCenterView);
    CAMPUSCARD_REGISTER_CLASS(registry, AutoPayView);
    CAMPUSCARD_REGISTER_CLASS(registry, ElecLibraryView);
    CAMPUSCARD_REGISTER_CLASS(registry, OAOfficeView);
    CAMPUSCARD_REGISTER_CLASS(registry, FinanceAppView);
    CAMPUSCARD_REGISTER_CLASS(registry, MyFinanceInformView);
    CAMPUSCARD_REGISTER_CLASS(registry, CampusAroundView);
    CAMPUSCARD_REGISTER_CLASS(registry, CardManageView);
    CAMPUSCARD_REGISTER_CLASS(registry, MySubView);
    registerNotEnabledScreens(registry);

    // Settings and its functions.
    CAMPUSCARD_REGISTER_CLASS(registry, SystemSetView);
    CAMPUSCARD_REGISTER_CLASS(registry, ChangeTelView);
    CAMPUSCARD_REGISTER_CLASS(registry, AboutUsView);
    CAMPUSCARD_REGISTER_CLASS(registry, QuestionAndFeedbackView);

    // The screen families keep their own tables.
    card::registerCardScreens(registry);
    payment::registerPaymentScreens(registry);
    info::registerInfoScreens(registry);
}

}  // namespace shell
