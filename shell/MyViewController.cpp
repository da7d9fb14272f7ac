#include "shell/MyViewController.h"

#include <algorithm>
#include <cmath>

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/BackToMenu.h"
#include "core/Database.h"
#include "core/FunctionOfClass.h"
#include "core/Helper.h"
#include "core/ServerUrl.h"
#include "core/Session.h"
#include "core/UserDefaultKeys.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Button.h"
#include "kit/ui/Device.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageLoader.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TabBarController.h"

namespace shell {

namespace {

constexpr const char* kInfoTable = "InfoTable";
// Height kept free under the table, used by tableFrameBelow() on the simulator only.
constexpr double kSimulatorBarRoom = 49;

std::string defaultText(const char* key) {
    return kit::UserDefaults::standard().string(key).value_or("");
}

// Entry of a fixed list, with the same keys accessToAata() gives to stored points. Its flags are
// the texts "true" and "false", and every fixed entry asks for a sign-in but no permission.
kit::Json record(const char* name, const char* code, const char* imageName, const char* parAs) {
    return kit::Json{{"name", name},          {"code", code},
                     {"parAs", parAs},        {"imageName", imageName},
                     {"isNeedLogin", "true"}, {"isNeedPermission", "false"}};
}

// The permitted function codes: the text of `AccessFunctionKey` cut at every open parenthesis,
// blank, line feed and comma. Empty pieces are kept; they match no code.
std::vector<std::string> permittedCodes() {
    auto stored = kit::UserDefaults::standard().string(core::keys::AccessFunctions);
    if (!stored || *stored == "<null>" || *stored == "(null)")
        return {};
    std::vector<std::string> pieces(1);
    for (char c : *stored) {
        if (c == '(' || c == ' ' || c == '\n' || c == ',')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

// The address of a stored banner picture; empty when the entry names no server path (a list
// stored by an older client may hold other texts).
std::string bannerUrl(const kit::Json& picture) {
    std::string path = core::textForm(core::member(picture, "PicPath"));
    return core::isServerPath(path) ? core::baseUrl() + path : std::string();
}

}  // namespace

MyViewController::MyViewController() = default;

void MyViewController::prepareBanners() {
    kit::OptJson pictures = kit::UserDefaults::standard().object(core::keys::BannerImages);
    if (!pictures || !pictures->is_array())
        return;
    // A picture in the cache starts decoding now and stays in the loader's memory for the home.
    for (const kit::Json& picture : *pictures)
        if (std::string url = bannerUrl(picture); !url.empty())
            kit::ImageLoader::shared().cachedImage(url);
}

MyViewController::~MyViewController() {
    stopCarousel();
}

void MyViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    auto& v = *view();
    double W = v.bounds().width(), H = v.bounds().height();
    v.setBackgroundColor(core::FunctionOfClass::colorWithHexColor("#f4f4f4"));

    auto label = std::make_shared<kit::Label>(kit::Rect(0, 0, 100, 44));
    label->setFont(kit::Font::systemFont(24));
    label->setTextColor(kit::Color::white());
    label->setBackgroundColor(kit::Color::clear());
    label->setTextAlignment(kit::TextAlignment::Center);
    label->setText(defaultText(core::keys::SchoolName));
    navigationItem().setTitleView(label);
    setTitleLabel(label);

    // The banner list is read once: pictures stored later show in menus built afterwards.
    kit::OptJson pictures = kit::UserDefaults::standard().object(core::keys::BannerImages);
    pictureArray_ = pictures && pictures->is_array() ? *pictures : kit::Json::array();
    if (!pictureArray_.empty())
        buildCarousel(W, H);

    imageView_ = std::make_shared<kit::ImageView>(kit::Rect(0, 0, W, kStripHeight));
    if (pictureArray_.empty())
        imageView_->setImage(kit::Image::named("headBackgroundImage.png"));
    imageView_->setUserInteractionEnabled(true);
    v.addSubview(imageView_);

    headImage_ = std::make_shared<kit::ImageView>(kit::Rect(15, 45, 80, 90));
    cardNameLabel_ = std::make_shared<kit::Label>(kit::Rect((W + 20) / 2, 55, W / 4, 30));
    cardNameLabel_->setFont(kit::Font::systemFont(22));
    cardStatusLabel_ = std::make_shared<kit::Label>(kit::Rect(W / 2, 85, W / 2 + 25, 30));
    cardStatusLabel_->setFont(kit::Font::systemFont(16.5));
    imageView_->addSubview(headImage_);
    imageView_->addSubview(cardNameLabel_);
    imageView_->addSubview(cardStatusLabel_);

    tableView_ = std::make_shared<kit::TableView>(tableFrameBelow(kStripHeight));
    tableView_->setSeparatorStyle(kit::SeparatorStyle::None);
    tableView_->setShowsVerticalScrollIndicator(false);
    tableView_->setBackgroundColor(kit::Color::clear());
    tableView_->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    tableView_->setTableFooterView(std::make_shared<kit::View>());
    tableView_->setDataSource(sharedAs<kit::TableViewDataSource>());
    tableView_->setDelegate(sharedAs<kit::TableViewDelegate>());
    v.addSubview(tableView_);

    auto aiv = std::make_shared<kit::ActivityIndicator>(kit::ActivityIndicatorStyle::WhiteLarge);
    aiv->setColor(kit::Color::black());
    tableView_->addSubview(aiv);
    setAiv(aiv);
}

void MyViewController::buildCarousel(double W, double H) {
    auto& v = *view();
    size_t count = pictureArray_.size();
    setAutomaticallyAdjustsScrollViewInsets(false);

    scrollview_ = std::make_shared<kit::ScrollView>(kit::Rect(0, 0, W, kStripHeight));
    scrollview_->setPagingEnabled(true);
    scrollview_->setBounces(false);
    scrollview_->setBackgroundColor(kit::Color::rgba(0.22, 0.61, 0.86));
    scrollview_->setContentSize({W * static_cast<double>(count + 1), H / 3});
    scrollview_->setDelegate(sharedAs<kit::ScrollViewDelegate>());
    for (size_t i = 0; i < count; ++i) {
        auto page = std::make_shared<kit::ImageView>(
            kit::Rect(static_cast<double>(i) * kPageWidth, 0, W, H / 3));
        if (std::string url = bannerUrl(pictureArray_[i]); !url.empty())
            page->setImageWithUrl(url);
        scrollview_->addSubview(page);
    }
    v.addSubview(scrollview_);

    pagecontrol_ = std::make_shared<kit::PageControl>(kit::Rect(0, 135, W, 15));
    pagecontrol_->setBackgroundColor(kit::Color::rgba(0, 0, 0, 0.5));
    pagecontrol_->setNumberOfPages(static_cast<int>(count));
    // Dot 2, or the last one with fewer pictures: with four or five pictures the first step
    // shows the fourth.
    pagecontrol_->setCurrentPage(2);
    pagecontrol_->setUserInteractionEnabled(false);
    pagecontrol_->addTarget(this, &MyViewController::valueChange, kit::Control::ValueChanged);
    v.addSubview(pagecontrol_);

    // The timer holds the menu weakly, so it never keeps a menu that was left alive.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    timer_ = kit::Timer::scheduled(kCarouselInterval, true, [weak, this](kit::Timer& timer) {
        auto keep = weak.lock();
        if (!keep) {
            timer.invalidate();
            return;
        }
        changeView();
    });
    timer_->fireNow();
}

kit::Rect MyViewController::tableFrameBelow(double top) {
    kit::Rect bounds = view()->bounds();
    // On the simulator a view 568 high with top 0 gives a table of 568 - 49 = 519. The result is
    // held at zero when top lies below the view's end.
    double height = bounds.height() - top;
    if (kit::Device::model() == "iPhone Simulator")
        height -= kSimulatorBarRoom;
    return {0, top, bounds.width(), std::max(0.0, height)};
}

void MyViewController::viewWillAppear(bool animated) {
    kit::ViewController::viewWillAppear(animated);
    if (!isViewLoaded() || !cardNameLabel_)
        return;
    cardNameLabel_->setHidden(false);
    cardStatusLabel_->setHidden(false);
    auto hideHeader = [this] {
        headImage_->setHidden(true);
        cardNameLabel_->setHidden(true);
        cardStatusLabel_->setHidden(true);
    };
    if (defaultText(core::keys::SchoolCode) == "XSC")
        hideHeader();
    if (defaultText(core::keys::SchoolName) == "青岚大学")
        hideHeader();
}

void MyViewController::viewDidDisappear(bool animated) {
    kit::ViewController::viewDidDisappear(animated);
    // A screen pushed on top also makes this menu disappear, but the menu is then still on the
    // stack and its timer goes on. Once stopped, the carousel does not start again, since only
    // viewDidLoad() sets up the timer.
    if (!isOnNavigationStack())
        stopCarousel();
}

bool MyViewController::isOnNavigationStack() const {
    auto nav = navigationController();
    // Outside a navigation controller the menu counts as in place while it has a parent.
    if (!nav)
        return parentViewController() != nullptr;
    const auto& stack = nav->viewControllers();
    return std::any_of(stack.begin(), stack.end(),
                       [this](const auto& screen) { return screen.get() == this; });
}

void MyViewController::stopCarousel() {
    // May be called repeatedly: the destructor calls it even when viewDidDisappear() has already
    // stopped the timer.
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

void MyViewController::avatarDisplayInformation() {
    if (!cardNameLabel_)
        return;
    core::ItemList rows = core::Database::shared().readItem(0, 100, kInfoTable);
    auto& defaults = kit::UserDefaults::standard();
    auto sno = defaults.string(core::keys::Sno);
    auto token = defaults.string(core::keys::SessionToken);
    if (!sno || !token)
        return;

    std::string name;
    bool lost = false;
    if (!rows.empty() && rows.back()) {
        const auto& card = *rows.back();
        if (card.slot(core::CardAccount::name))
            name = core::textForm(card.slot(core::CardAccount::name));
        lost = core::truthReading(card.slot(core::CardAccount::state));
    }
    cardNameLabel_->setText(name);
    cardNameLabel_->setTextColor(kit::Color::white());
    cardStatusLabel_->setText(std::string("卡状态:") + (lost ? "挂失" : "正常"));
    cardStatusLabel_->setTextColor(kit::Color::white());

    auto download = dataDict().object<core::ImageDownLoad>(kImageDownLoadKey);
    if (!download) {
        download = core::ImageDownLoad::make();
        dataDict().setObject(kImageDownLoadKey, download);
    }
    download->setMUrl(core::serverUrl(core::ImageDownLoad::kPhotoUrlFormat));
    download->setMDelegate(sharedAs<core::ImageDownLoadDelegate>());
    download->downloadImage(core::Form{{"sno", *sno}, {core::Session::kTokenField, *token}});
}

void MyViewController::imageDownloadComplete(core::ImageDownLoad&) {
    if (!headImage_)
        return;
    std::shared_ptr<kit::Image> photo;
    if (auto sno = kit::UserDefaults::standard().string(core::keys::Sno))
        if (auto file = core::Helper::md5ByStr(*sno))
            photo = kit::Image::fromFile(*file);
    headImage_->setImage(photo);
    if (!photo) {
        cardNameLabel_->setHidden(true);
        cardStatusLabel_->setHidden(true);
    }
}

void MyViewController::startDownLoad(int number) {
    auto request = dataDict().request(number);
    request->setDelegate(sharedAs<core::HttpDownLoadDelegate>());
    core::Form form{core::Session::tokenField()};
    request->downLoadWithUrl(core::serverUrl("%@/Api/Account/IsSignIn"), form, kSignInCheckNumber);
}

// Answers are ignored here. A menu that uses the sign-in check overrides this and passes the
// request to signInCheckAnswered(), as MySubView does.
void MyViewController::downLoadComplete(core::HttpDownLoad&) {}

void MyViewController::downLoadFailed(core::HttpDownLoad&) {
    // The indicator started for the tap must be stopped here too, as no answer will come to do it.
    if (aiv())
        aiv()->stopAnimating();
    core::FunctionOfClass::alertViewWithTitle("连接失败了...", "稍后再试", std::nullopt,
                                              sharedAs<kit::AlertViewDelegate>(), -1);
}

kit::Json MyViewController::cardFunctionList() {
    return kit::Json::array({
        record("卡消息", "MyCardNews", "MainFunctionicon1.png", ""),
        record("修改查询密码", "ModifyPwd", "MainFunctionicon2.png", ""),
        record("校园卡挂失", "SetCardLost", "MainFunctionicon3.png", ""),
        record("校园卡解挂", "SetCardUnLost", "MainFunctionicon4.png", ""),
        record("拾卡信息", "NfixCard_Content", "MainFunctionicon5.png", ""),
        record("基本信息", "BasicInfo", "MainFunctionicon6.png", ""),
        record("转账充值", "TransferRecharge", "MainFunctionicon7.png", ""),
        record("卡记录查询", "TrjnQuery", "MainFunctionicon8.png", ""),
        record("补助流水", "AllSubsidyTrjn", "MainFunctionicon9.png", ""),
    });
}

// Only the News entry carries a parameter text; storeParAs() saves it before the screen is opened.
kit::Json MyViewController::campusFunctionList() {
    return kit::Json::array({
        record("基本信息", "BasicInfo", "MainFunctionicon6.png", ""),
        record("卡记录查询", "TrjnQuery", "MainFunctionicon8.png", ""),
        record("我的财务信息", "FinanceApp", "SMainfinancial.png", ""),
        record("我的借阅", "ElecLibrary", "SMainschedule.png", ""),
        record("我的代办", "OASystem", "MainFunctionicon5.png", ""),
        record("校园卡充值", "TransferRecharge", "MainFunctionicon7.png", ""),
        record("校园新闻", "News", "SMainNews.png", "typeCode=XWW"),
        record("缴网费", "NetFare", "SMainNet.png", ""),
        record("校园导航", "SchNavigation", "SMainNavigation.png", ""),
    });
}

kit::Json MyViewController::accessToAata(const std::string& parentId) const {
    std::string look = defaultText(core::keys::FirstPage);
    if (parentId == "Home" && look == "2")
        return cardFunctionList();
    if (parentId == "Home" && look == "1")
        return campusFunctionList();

    kit::Json result = kit::Json::array();
    core::ItemList points = core::FunctionOfClass::returnsAllTheFunctionPoint();
    if (points.empty())
        return result;
    std::vector<std::string> permitted = permittedCodes();
    for (const auto& point : points) {
        if (!point)
            continue;
        // Fields of a point read back from table `UI`; the permission flag comes back in obj10.
        std::string name = core::textForm(point->slot(core::StoredFunctionPoint::Name));
        std::string code = core::textForm(point->slot(core::StoredFunctionPoint::Code));
        std::string icon = core::textForm(point->slot(core::StoredFunctionPoint::IconName));
        std::string parent = core::textForm(point->slot(core::StoredFunctionPoint::ParentID));
        std::string needLogin = core::textForm(point->slot(core::StoredFunctionPoint::IsNeedLogin));
        std::string needPermission =
            core::textForm(point->slot(core::StoredFunctionPoint::IsNeedPermission));
        std::string paras = core::textForm(point->slot(core::StoredFunctionPoint::Paras));
        if (parent != parentId)
            continue;
        kit::Json entry{{"name", name},
                        {"code", code},
                        {"parAs", parentId == "4" ? std::string("(null)") : paras},
                        {"imageName", icon},
                        {"isNeedLogin", needLogin},
                        {"isNeedPermission", needPermission}};
        if (needPermission == "0" || needPermission == "(null)") {
            result.push_back(entry);
            continue;
        }
        for (const auto& piece : permitted)
            if (!piece.empty() && piece == code)
                result.push_back(entry);
    }
    return result;
}

void MyViewController::changeView() {
    if (!pagecontrol_ || !scrollview_)
        return;
    int pages = pagecontrol_->numberOfPages();
    int dot = pagecontrol_->currentPage();
    // Moves one dot on and wraps after the last: with three pictures 2 goes to 0, then 1, then 2.
    // A single picture stays at 0.
    dot = dot >= pages - 1 ? 0 : dot + 1;
    pagecontrol_->setCurrentPage(dot);
    scrollview_->setContentOffset({dot * kPageWidth, 0});
}

void MyViewController::valueChange(kit::PageControl& control) {
    // The offset is a multiple of kPageWidth, the same step buildCarousel() uses to place the
    // pictures.
    if (scrollview_)
        scrollview_->setContentOffset({control.currentPage() * kPageWidth, 0}, true);
}

void MyViewController::scrollViewDidEndDecelerating(kit::ScrollView& scrolled) {
    // The table reports here as well; only the carousel moves the dots.
    if (&scrolled != scrollview_.get() || !pagecontrol_)
        return;
    double width = scrolled.bounds().width();
    // Guards the division below against a view that has no width yet.
    if (width <= 0)
        return;
    // An offset of 640 in a view 320 wide gives dot 2; a position between two pages rounds down.
    pagecontrol_->setCurrentPage(static_cast<int>(std::floor(scrolled.contentOffset().x / width)));
}

int MyViewController::numberOfRowsInSection(kit::TableView&, int) {
    // The base table is empty; a derived menu overrides this together with the cell method.
    return 0;
}

std::shared_ptr<kit::TableViewCell> MyViewController::cellForRowAtIndexPath(kit::TableView& table,
                                                                            const kit::IndexPath&) {
    auto cell = table.dequeue("cell");
    return cell;
}

double MyViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return 60;
}

bool MyViewController::hasSessionToken() {
    return core::Session::hasToken();
}

void MyViewController::storeParAs(const kit::Json& record) {
    kit::UserDefaults::standard().setAndSynchronize(core::keys::ParAs,
                                                    core::textForm(core::member(record, "parAs")));
}

void MyViewController::openFunctionDirectly(const kit::Json& record,
                                            const std::shared_ptr<kit::ActivityIndicator>& aiv) {
    // The parameter text is stored first, so it is in place when the function's screen is made.
    storeParAs(record);
    core::FunctionOfClass::navigationController(navigationController(), aiv, record,
                                                hasSessionToken());
}

void MyViewController::openFunctionAfterSignInCheck(const kit::Json& record) {
    // Holds one record only: a second tap before the answer replaces the first, and the answer
    // opens the later one.
    pendingRecord_ = record;
    startDownLoad(kSignInCheckNumber);
}

void MyViewController::signInCheckAnswered(core::HttpDownLoad& request) {
    kit::OptJson answer = kit::parseJson(request.dataText());
    // An answer that is not JSON opens nothing; the indicator is still stopped below.
    if (answer && !pendingRecord_.is_null()) {
        // Works on a copy, so a change to pendingRecord_ while the function is being opened does
        // not touch this record.
        kit::Json record = pendingRecord_;
        storeParAs(record);
        core::FunctionOfClass::navigationController(
            navigationController(), aiv(), record,
            core::truthReading(core::member(*answer, "success")));
    }
    if (aiv())
        aiv()->stopAnimating();
}

void MyViewController::startIndicatorAt(kit::Point centre) {
    if (!aiv())
        return;
    aiv()->setCenter(centre);
    // Cells added to the table since the indicator was made could cover it, so it is brought to
    // the front before it starts.
    if (tableView_)
        tableView_->bringSubviewToFront(*aiv());
    aiv()->startAnimating();
}

void MyViewController::buildAsPushedMenu(bool hideTabBar) {
    // Done only when asked for, and without effect outside a tab bar; backAction() shows the bar
    // again.
    if (hideTabBar)
        if (auto tabs = tabBarController())
            tabs->tabBar()->setHidden(true);
    titleLabel()->setFont(kit::Font::systemFont(22));
    titleLabel()->setText(title());
    // With the strip hidden, the table starts at the top of the view.
    tableView_->setFrame(tableFrameBelow(0));
    // The carousel and its dots exist only when pictures were stored; the strip below is always
    // built.
    if (scrollview_)
        scrollview_->setHidden(true);
    if (pagecontrol_)
        pagecontrol_->setHidden(true);
    imageView_->setHidden(true);

    installBackButton(*this);
    // Hides the standard back button, which would otherwise compete with the one just installed.
    navigationItem().setHidesBackButton(true);
}

void MyViewController::backAction() {
    core::BackToMenu::popToRoot(*this, true);
}

}  // namespace shell
