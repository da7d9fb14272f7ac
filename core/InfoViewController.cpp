#include "core/InfoViewController.h"

#include <algorithm>
#include <iterator>

#include "core/BackToMenu.h"
#include "core/Database.h"
#include "core/GetsJSONValues.h"
#include "core/ScreenChrome.h"
#include "core/ScreenRegistry.h"
#include "core/ServerUrl.h"
#include "core/Session.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TabBarController.h"

namespace core {

namespace {
constexpr const char* kInfoTable = "InfoTable";
}

// The classes at which backAction stops; a menu of any other kind is passed over.
const char* const InfoViewController::kMenuClassNames[3] = {"CardManageView", "ElecLibraryView",
                                                            "OAOfficeView"};

void InfoViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    auto& v = *view();
    installTitleLabel(*this);
    installBackButton(*this);
    auto background = std::make_shared<kit::ImageView>(v.bounds());
    background->setImage(kit::Image::named("backgroundImage"));
    background->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight |
                                    kit::View::FlexibleLeftMargin | kit::View::FlexibleRightMargin |
                                    kit::View::FlexibleTopMargin | kit::View::FlexibleBottomMargin);
    v.addSubview(background);
    setAiv(ScreenChrome::installIndicator(v));

    // The card-account prefetch, signed in or not, only while no record is stored.
    if (Database::shared().readItem(0, 10, kInfoTable).empty())
        startInfoDownLoad(kInfoRequestNumber);
}

void InfoViewController::setTitle(const std::string& title) {
    kit::ViewController::setTitle(title);
    showTitle(title);
}

void InfoViewController::startInfoDownLoad(int number) {
    // The token is sent empty when none is stored.
    Form form{{"account", ""}, {Session::kTokenField, Session::token().value_or("")}};
    auto request = dataDict().request(number);
    request->setInfoDelegate(sharedAs<HttpInfoDelegate>());
    request->downLoadWithUrl(serverUrl("%@/Api/Card/GetCardEaccInfo"), form, number);
}

void InfoViewController::HttpInfoComplete(HttpDownLoad& request) {
    auto& store = Database::shared();
    ItemList records = GetsJSONValues::getsInfoData(request.dataText());
    if (records.empty()) {
        store.deleteHeadLinesDb(kInfoTable);
        return;
    }
    // The prefetch only ever fills an empty table: a record stored meanwhile (by another
    // screen's answer) is never joined or replaced by this one.
    if (store.readItem(0, 1, kInfoTable).empty())
        store.insertArray(records, kInfoTable);
}

// A failure stores nothing, so if the table is still empty the next viewDidLoad asks again.
void InfoViewController::HttpInfoFailed(HttpDownLoad&) {}

void InfoViewController::downLoadComplete(HttpDownLoad&) {}

void InfoViewController::downLoadFailed(HttpDownLoad&) {}

void InfoViewController::backAction() {
    if (!navigationController())
        return;
    // The nearest function menu below this screen.
    if (!BackToMenu::popToMenu(*this, kMenuClassNames))
        BackToMenu::popToRoot(*this);
}

}  // namespace core
