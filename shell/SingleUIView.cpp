#include "shell/SingleUIView.h"

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/FunctionOfClass.h"
#include "core/ScreenRegistry.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Image.h"
#include "kit/ui/NavigationController.h"

namespace shell {

void SingleUIView::viewDidLoad() {
    GridMenuView::viewDidLoad();
    label()->setText("青岚大学");

    // The navigation controller already lays this view out below its bar, so the view keeps
    // the frame it is given; the strip and the table are placed within it.
    auto& v = *view();
    double W = v.bounds().width(), H = v.bounds().height();
    imageView()->setFrame({0, 0, W, H / 6});
    if (scrollview())
        scrollview()->setFrame({0, 0, W, H / 5});
    if (pagecontrol())
        pagecontrol()->setFrame({0, H / 5, W, H / 100});
    // The table ends at the bottom of the view, so that the last row of the grid can be
    // scrolled fully into sight.
    double top = H / 5 + 2 * H / 100;
    tableView()->setFrame({0, top, W, H - top});

    double side = W * 30 / 320;
    auto settings =
        std::make_shared<kit::Button>(kit::ButtonType::Custom, kit::Rect(0, 0, side, side));
    settings->setImage(kit::Image::named("type_icon_click.png"));
    settings->addTarget(this, &SingleUIView::btnClick);
    navigationItem().setRightBarButtonItem(std::make_shared<kit::BarButtonItem>(settings));

    setAllFunctionArray(toObtainTheParentFunctionPoint());
    tableView()->reloadData();
}

void SingleUIView::viewWillAppear(bool animated) {
    // Skips the base rules on purpose: this home shows no card-holder header.
    kit::ViewController::viewWillAppear(animated);
}

kit::Json SingleUIView::toObtainTheParentFunctionPoint() {
    kit::Json records = kit::Json::array();
    auto& defaults = kit::UserDefaults::standard();
    for (const auto& point : core::FunctionOfClass::returnsAllTheFunctionPoint()) {
        if (!point)
            continue;
        std::string parent = core::textForm(point->slot(core::StoredFunctionPoint::ParentID));
        if (parent == "(null)" || parent == "<null>" || parent == "0")
            continue;  // a top-level point
        std::string code = core::textForm(point->slot(core::StoredFunctionPoint::Code));
        std::string needLogin = core::textForm(point->slot(core::StoredFunctionPoint::IsNeedLogin));
        records.push_back(
            {{"name", core::textForm(point->slot(core::StoredFunctionPoint::Name))},
             {"code", code},
             {"parAs", core::textForm(point->slot(core::StoredFunctionPoint::Paras))},
             {"id", core::textForm(point->slot(core::StoredFunctionPoint::ID))},
             {"ParentID", parent},
             {"imageName", core::textForm(point->slot(core::StoredFunctionPoint::IconName))},
             {"isNeedLogin", needLogin},
             {"isNeedPermission",
              core::textForm(point->slot(core::StoredFunctionPoint::IsNeedPermission))}});
        std::string flag = code + "login";
        defaults.setAndSynchronize(flag, needLogin);
    }
    return records;
}

void SingleUIView::btnClick(kit::Button&) {
    auto nav = navigationController();
    if (!nav)
        return;
    if (auto screen = core::ScreenRegistry::shared().make("SystemSetView"))
        nav->pushViewController(screen, true);
}

void SingleUIView::openRecord(const kit::Json& record) {
    openFunctionAfterSignInCheck(record);
}

void SingleUIView::downLoadComplete(core::HttpDownLoad& request) {
    signInCheckAnswered(request);
}

void SingleUIView::downLoadFailed(core::HttpDownLoad&) {}

}  // namespace shell
