#include "payment/FinanceBack.h"

#include "core/BackToMenu.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TabBar.h"
#include "kit/ui/TabBarController.h"

namespace payment {

void FinanceBack::backAction(kit::ViewController& screen) {
    using core::BackToMenu;
    if (!screen.navigationController())
        return;
    auto tabs = screen.tabBarController();
    screen.setHidesBottomBarWhenPushed(true);
    if (BackToMenu::popToMenu(screen, {kMenuClassName}, BackToMenu::Search::FromRoot)) {
        if (tabs)
            tabs->tabBar()->setHidden(true);
        return;
    }
    BackToMenu::popToRoot(screen);
}

}  // namespace payment
