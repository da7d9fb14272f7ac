#include "shell/WelcomeView.h"

#include "core/AnswerPayload.h"
#include "core/AnswerValue.h"
#include "core/ClientKeys.h"
#include "core/FormData.h"
#include "core/FunctionOfClass.h"
#include "core/GetsJSONValues.h"
#include "core/ServerUrl.h"
#include "core/UserDefaultKeys.h"
#include "kit/base/Bundle.h"
#include "kit/base/Clock.h"
#include "kit/base/Lifetime.h"
#include "kit/base/Settings.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/Image.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"
#include "shell/AppDelegate.h"
#include "shell/BootScreenView.h"
#include "shell/UpdatesView.h"

namespace shell {

namespace {

constexpr int kConfigRequest = 0;
constexpr int kFunctionRequest = 2;
constexpr int kPictureRequest = 3;
constexpr int kDotCount = 6;

kit::UserDefaults& defaults() {
    return kit::UserDefaults::standard();
}

// A picture item's `PicPath` is a path on the server; any other text (a full address, "//host",
// "@host") would make the client fetch from another host.
bool isPicturePath(const kit::OptJson& path) {
    return path && path->is_string() && core::isServerPath(path->get<std::string>());
}

}  // namespace

WelcomeView::WelcomeView() {
    defaults().set(core::keys::ViewWill, false);
    defaults().synchronize();
    isDownLoadDict_ = {{kConfigStep, false}, {kFunctionStep, false}, {kPictureStep, false}};
}

WelcomeView::~WelcomeView() {
    if (timer_)
        timer_->invalidate();
}

void WelcomeView::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    auto v = view();
    double w = v->bounds().width(), h = v->bounds().height();

    placeholder_ = kit::Image::named("bgrepeat");  // decoded once, shown until a picture comes
    backgroundImage_ = std::make_shared<kit::ImageView>(v->bounds());
    backgroundImage_->setUserInteractionEnabled(true);
    backgroundImage_->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    // On a first run there is no welcome picture yet: the placeholder stays, and nothing is
    // asked of a server address that is not known.
    if (auto path = defaults().object(core::keys::WelcomeImageUrl); isPicturePath(path))
        backgroundImage_->setImageWithUrl(welcomePictureUrl(path), placeholder_);
    else
        backgroundImage_->setImage(placeholder_);
    v->addSubview(backgroundImage_);

    pageControl_ = std::make_shared<kit::PageControl>(kit::Rect{0, h - 50, w, 50});
    pageControl_->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleTopMargin);
    pageControl_->setNumberOfPages(kDotCount);
    pageControl_->setCurrentPage(0);
    pageControl_->setCurrentPageIndicatorTintColor(kit::Color::black());
    pageControl_->setPageIndicatorTintColor(kit::Color::orange());
    v->addSubview(pageControl_);

    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    timer_ = kit::Timer::scheduled(kDotInterval, true, [weak](kit::Timer&) {
        if (auto self = std::static_pointer_cast<WelcomeView>(weak.lock()))
            self->timeTick();
    });

    // The start-up always runs against the client's own server host.
    defaults().set(core::keys::Server, kit::Settings::shared().serverHost());
    defaults().synchronize();
    tempFunVersion_ = defaults().object(core::keys::FunctionListVersion);
    startDownLoad(kConfigRequest);
}

void WelcomeView::viewWillAppear(bool animated) {
    kit::ViewController::viewWillAppear(animated);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(true);
    // Back from the optional update page: ask for the configuration again.
    if (defaults().boolValue(core::keys::ViewWill))
        thatJudgeDidNotRequestTheDownloadIsComplete();
}

void WelcomeView::timeTick() {
    if (!pageControl_)
        return;
    int next = pageControl_->currentPage() + 1;
    pageControl_->setCurrentPage(next >= kDotCount ? 0 : next);
}

void WelcomeView::pauseDots() {
    if (timer_)
        timer_->pauseUntilDistantFuture();
}

void WelcomeView::startDownLoad(unsigned long number) {
    if (wentOn_ || stopped_)
        return;
    if (timer_ && timer_->fireDate() == kit::Timer::kDistantFuture)
        timer_->setFireDate(kit::Clock::now() + kDotInterval);
    auto request = downLoadDict_.request(static_cast<int>(number));
    request->setDelegate(sharedAs<core::HttpDownLoadDelegate>());
    auto& d = defaults();
    if (number == kConfigRequest) {
        core::Form form{{"ServerIP", d.object(core::keys::Server)}, {"ClientType", "Ios"}};
        request->downLoadWithUrl(core::serverUrl(kConfigStep), form, kConfigTag);
    } else if (number == kFunctionRequest) {
        core::Form form{{"type", "ios"}, {"schoolcode", d.object(core::keys::SchoolCode)}};
        request->downLoadWithUrl(core::serverUrl(kFunctionStep), form, kFunctionTag);
    } else {
        core::Form form{{"code", d.object(core::keys::SchoolCode)}};
        request->downLoadWithUrl(core::serverUrl(kPictureStep), form, kPictureTag);
    }
}

void WelcomeView::downLoadComplete(core::HttpDownLoad& request) {
    if (wentOn_ || stopped_)
        return;
    auto alive = kit::keepAlive(*this);  // going on takes this screen out of the window
    switch (request.number()) {
        case kConfigTag:
            configurationAnswer(request.dataText());
            break;
        case kFunctionTag:
            functionListAnswer(request.dataText());
            break;
        case kPictureTag:
            pictureAnswer(request.dataText());
            break;
        default:
            break;
    }
    determineWhetherTheDownloadIsComplete();
}

void WelcomeView::downLoadFailed(core::HttpDownLoad&) {
    downLoadData("加载失败,请确定您的网络已连接");
}

void WelcomeView::configurationAnswer(const std::string& body) {
    auto& d = defaults();
    if (auto items = core::listMember(core::parseEnvelope(body), "obj")) {
        for (const auto& item : *items) {
            auto key = core::member(item, "K");
            if (!key || !key->is_string())
                continue;
            std::string name = key->get<std::string>();
            if (core::ClientKeys::isClientKey(name))
                continue;  // the server host, the session token and the like stay the client's
            d.remove(name);
            if (auto value = core::member(item, "V"); value && !value->is_null())
                d.set(name, *value);
        }
        d.synchronize();
    }

    auto schCode = d.object(core::keys::SchoolCode);
    judgmentUpdate();
    std::string code = core::textForm(schCode);
    if (schCode && !code.empty() && code != "<null>") {
        if (functionListWanted())
            startDownLoad(kFunctionRequest);
        else
            markDone(kFunctionStep);
        startDownLoad(kPictureRequest);
    } else {
        // Without a school code nothing else can be asked: the retry asks for the
        // configuration again, so that a server that comes to carry one lets the start-up end.
        isDownLoadDict_[kConfigStep] = false;
        downLoadData("学校数据获取失败");
    }
}

bool WelcomeView::functionListWanted() const {
    if (functionListFailed_)
        return true;
    if (core::textForm(defaults().object(core::keys::FunctionListVersion)) !=
        core::textForm(tempFunVersion_))
        return true;
    // The version is stored with the configuration, before the list: a list that never came
    // (a failed request, a run ended early) is fetched again. Read as the tab bar and the menus
    // read it, so that the store keeps the list for them rather than reading it again.
    return core::FunctionOfClass::returnsAllTheFunctionPoint().empty();
}

void WelcomeView::judgmentUpdate() {
    auto& d = defaults();
    std::string client = kit::Bundle::shortVersion();
    auto vesion = d.object(core::keys::Version);
    std::string server = vesion ? core::textForm(vesion) : kDefaultServerVersion;
    if (client == server || server == "<null>") {
        d.remove(core::keys::NewVersion);
        d.synchronize();
        markDone(kConfigStep);
        return;
    }
    // The note of the update; a configuration without one shows no "(null)".
    auto remark = d.object(core::keys::Remark);
    std::string message = remark ? core::textForm(remark) : "";
    auto must = d.object(core::keys::IsMustUpgrade);
    std::string mustText = core::textForm(must);
    auto target = sharedAs<kit::AlertViewDelegate>();
    if (must && (mustText == "0" || mustText == "(null)")) {
        core::FunctionOfClass::alertViewWithTitle(
            "有版本更新", message, "立即更新", std::string("稍后更新"), target, kOptionalUpdateTag);
        d.set(core::keys::NewVersion, "1");
        d.synchronize();
    } else {
        core::FunctionOfClass::alertViewWithTitle("有版本更新", message, "立即更新", std::nullopt,
                                                  target, kMandatoryUpdateTag);
    }
}

void WelcomeView::functionListAnswer(const std::string& body) {
    auto& d = defaults();
    if (!core::GetsJSONValues::getsUIData(body).empty()) {
        if (functionListFailed_) {
            functionListFailed_ = false;
            if (offeredFunVersion_)  // the stored list is the offered one now
                d.set(core::keys::FunctionListVersion, *offeredFunVersion_);
            d.synchronize();
        }
        markDone(kFunctionStep);
        return;
    }
    // The table still holds the last run's list (or none): its version goes back into
    // `FunVesion`, so that a later start, even one after this run ends at the alert, asks for
    // the list again.
    if (!functionListFailed_) {
        functionListFailed_ = true;
        offeredFunVersion_ = d.object(core::keys::FunctionListVersion);
        if (tempFunVersion_)
            d.set(core::keys::FunctionListVersion, *tempFunVersion_);
        else
            d.remove(core::keys::FunctionListVersion);
        d.synchronize();
    }
    downLoadData("功能点数据获取失败");
}

void WelcomeView::pictureAnswer(const std::string& body) {
    picturesLogoHaveBeen(core::parseEnvelope(body));
    // A picture answer that cannot be read does not hold the start-up back.
    markDone(kPictureStep);
}

std::string WelcomeView::welcomePictureUrl(const kit::OptJson& path) const {
    return core::baseUrl() + core::textForm(path);
}

void WelcomeView::picturesLogoHaveBeen(const kit::OptJson& answer) {
    auto obj = core::listMember(answer, "obj");
    if (!obj)
        return;  // absent, null, empty text or anything but a list: the last run's pictures stand
    auto& d = defaults();
    kit::Json banners = kit::Json::array();
    for (const auto& item : *obj) {
        if (!item.is_object())
            continue;
        std::string type = core::textForm(core::member(item, "PicType"));
        if (!isPicturePath(core::member(item, "PicPath")))
            continue;
        if (type == "Banner") {
            if (banners.size() < static_cast<size_t>(kBannerLimit))
                banners.push_back(item);
        } else if (type == "WelPic") {
            auto path = core::member(item, "PicPath");
            d.set(core::keys::WelcomeImageUrl, *path);
            // The picture already shown or on its way from this address is not fetched and
            // decoded a second time.
            std::string url = welcomePictureUrl(path);
            if (backgroundImage_ && backgroundImage_->imageUrl() != url) {
                backgroundImage_->setImage(nullptr);
                backgroundImage_->setImageWithUrl(url, placeholder_);
            }
        }
    }
    d.set(core::keys::BannerImages, banners);
    d.synchronize();
}

bool WelcomeView::isStepDone(const std::string& step) const {
    auto it = isDownLoadDict_.find(step);
    return it != isDownLoadDict_.end() && it->second;
}

bool WelcomeView::determineWhetherTheDownloadIsComplete() {
    if (!isStepDone(kConfigStep) || !isStepDone(kFunctionStep) || !isStepDone(kPictureStep))
        return false;
    goToHome();
    return true;
}

void WelcomeView::thatJudgeDidNotRequestTheDownloadIsComplete() {
    if (determineWhetherTheDownloadIsComplete())
        return;
    if (!isStepDone(kConfigStep)) {
        startDownLoad(kConfigRequest);
        return;
    }
    if (!isStepDone(kFunctionStep) && functionListWanted())
        startDownLoad(kFunctionRequest);
    if (!isStepDone(kPictureStep))
        startDownLoad(kPictureRequest);
}

void WelcomeView::downLoadData(const std::string& message) {
    if (wentOn_ || stopped_)
        return;
    if (!alertView_) {
        alertView_ = std::make_shared<kit::AlertView>(
            "", message, sharedAs<kit::AlertViewDelegate>(), "点击重试");
        alertView_->setTag(kRetryAlertTag);
        alertView_->show();
    }
    pauseDots();
}

void WelcomeView::clickedButtonAtIndex(kit::AlertView& alert, int index) {
    auto alive = kit::keepAlive(*this);  // going on takes this screen out of the window
    switch (alert.tag()) {
        case kRetryAlertTag:
            alertView_.reset();
            thatJudgeDidNotRequestTheDownloadIsComplete();
            break;
        case kOptionalUpdateTag:
            if (index == 0) {
                defaults().set(core::keys::ViewWill, false);
                defaults().synchronize();
                auto page = std::make_shared<UpdatesView>();
                page->setMIsmlag(true);
                if (auto nav = navigationController())
                    nav->pushViewController(page, true);
            } else {
                markDone(kConfigStep);
                thatJudgeDidNotRequestTheDownloadIsComplete();
            }
            break;
        case kMandatoryUpdateTag: {
            // The update page stays for the rest of the run: nothing of the start-up goes on.
            stopped_ = true;
            if (timer_)
                timer_->invalidate();
            downLoadDict_.clear();
            if (alertView_) {
                alertView_->dismissWithClickedButtonIndex(0, false);
                alertView_.reset();
            }
            auto page = std::make_shared<UpdatesView>();
            page->setMIsmlag(false);
            presentViewController(page, true);
            break;
        }
        default:
            break;
    }
}

kit::Window* WelcomeView::hostWindow() const {
    if (isViewLoaded())
        if (auto* w = const_cast<WelcomeView*>(this)->view()->window())
            return w;
    if (auto nav = navigationController(); nav && nav->isViewLoaded())
        if (auto* w = nav->view()->window())
            return w;
    if (auto app = AppDelegate::shared(); app && app->window())
        return app->window().get();
    return kit::Window::keyWindow();
}

void WelcomeView::goToHome() {
    if (wentOn_ || stopped_)
        return;
    auto alive = kit::keepAlive(*this);  // the window lets go of this screen below
    kit::Window* window = hostWindow();
    if (!window)
        return;
    wentOn_ = true;
    if (timer_)
        timer_->invalidate();
    if (alertView_) {
        alertView_->dismissWithClickedButtonIndex(0, false);
        alertView_.reset();
    }
    auto& d = defaults();
    if (!d.boolValue(core::keys::FirstStart)) {
        d.set(core::keys::FirstStart, true);
        d.synchronize();
        window->setRootViewController(std::make_shared<BootScreenView>());
        window->makeKeyAndVisible();
        return;
    }
    AppDelegate::showHomeRoot(*window);
}

}  // namespace shell
