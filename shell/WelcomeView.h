// WelcomeView: the start-up screen, the first root of every run.
//
// It shows the welcome picture with six running dots while it completes three steps against
// the server, each with its request object in `downLoadDict` and its flag in `isDownLoadDict`:
//
//   step            request number  path                            tag
//   configuration   0               "%@/Api/System/GetAppConfig"    10000  (and the version check)
//   function list   2               "%@/Api/System/GetAppByType"    1000
//   pictures        3               "%@/Api/System/GetPicture"      41
//
// The configuration is copied into the user defaults at every start. The function list is
// fetched when `FunVesion` differs from the last run's value, or when table `UI` is empty. The
// pictures give the banner list `MyImgageUrlNumber` (the first five banners) and the welcome
// picture `welcomeImageUrl`. A server version that differs from the client's own offers an
// optional update (tag 301: "立即更新" opens UpdatesView, "稍后更新" goes on) or a mandatory one
// (tag 302: the update page stays for the rest of the run). A failed step shows the retry alert
// (tag 300, "点击重试"), one at a time, whose button restarts only the steps still open. When all
// three steps are done the screen goes on, once: to the guide pages BootScreenView on the very
// first start (user default `firstStart`), else to the home root (AppDelegate::makeHomeRoot).
//
// The screen owns its views, its page-dot timer (which holds it weakly) and its request
// objects; the alerts hold it as their delegate without owning it. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/DataDict.h"
#include "core/HttpDownLoad.h"
#include "kit/base/Json.h"
#include "kit/base/Timer.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/PageControl.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"

namespace shell {

class WelcomeView : public kit::ViewController,
                    public core::HttpDownLoadDelegate,
                    public kit::AlertViewDelegate {
public:
    // Step keys of `isDownLoadDict`: the path formats of the steps' requests.
    static constexpr const char* kConfigStep = "%@/Api/System/GetAppConfig";
    static constexpr const char* kFunctionStep = "%@/Api/System/GetAppByType";
    static constexpr const char* kPictureStep = "%@/Api/System/GetPicture";

    static constexpr int kConfigTag = 10000;
    static constexpr int kFunctionTag = 1000;
    static constexpr int kPictureTag = 41;
    static constexpr int kRetryAlertTag = 300;
    static constexpr int kOptionalUpdateTag = 301;
    static constexpr int kMandatoryUpdateTag = 302;
    static constexpr int kBannerLimit = 5;
    static constexpr double kDotInterval = 0.4;
    // Taken as the server's version when the configuration names none.
    static constexpr const char* kDefaultServerVersion = "1.2.0.6";

    // Construction: `viewWill` := false (saved); no requests, all three steps open.
    WelcomeView();
    ~WelcomeView() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Starts the request of `number` (0 configuration, 2 function list, any other the pictures)
    // and lets the dots run again.
    void startDownLoad(unsigned long number);
    void downLoadComplete(core::HttpDownLoad& request) override;
    void downLoadFailed(core::HttpDownLoad& request) override;

    // The version check of the configuration answer.
    void judgmentUpdate();
    // The picture answer, parsed: the banner list and the welcome picture.
    void picturesLogoHaveBeen(const kit::OptJson& answer);
    // When all three steps are done, goes on and returns true.
    bool determineWhetherTheDownloadIsComplete();
    // The retry: goes on, or restarts the steps still open.
    void thatJudgeDidNotRequestTheDownloadIsComplete();
    // The retry alert with `message` (unless one is shown); the dots pause.
    void downLoadData(const std::string& message);
    void clickedButtonAtIndex(kit::AlertView& alert, int index) override;
    // Goes on to the guide pages or the home root; only the first call of a start-up acts.
    void goToHome();
    // The page-dot timer's action: the next dot, after the sixth the first.
    void timeTick();

    const std::shared_ptr<kit::ImageView>& backgroundImage() const { return backgroundImage_; }
    const std::shared_ptr<kit::PageControl>& pageControl() const { return pageControl_; }
    const std::shared_ptr<kit::Timer>& timer() const { return timer_; }
    // The retry alert while it is shown, else null.
    const std::shared_ptr<kit::AlertView>& alertView() const { return alertView_; }
    core::DataDict& downLoadDict() { return downLoadDict_; }
    // The flag of a step (kConfigStep, kFunctionStep, kPictureStep).
    bool isStepDone(const std::string& step) const;
    const std::map<std::string, bool>& isDownLoadDict() const { return isDownLoadDict_; }
    // `FunVesion` as the screen found it when it loaded (absent on a first run).
    const kit::OptJson& tempFunVersion() const { return tempFunVersion_; }
    bool hasGoneOn() const { return wentOn_; }
    // Whether a mandatory update ended the start-up for this run.
    bool isStopped() const { return stopped_; }

private:
    void configurationAnswer(const std::string& body);
    void functionListAnswer(const std::string& body);
    void pictureAnswer(const std::string& body);
    // Whether the function list must be fetched: its version changed or table `UI` is empty.
    bool functionListWanted() const;
    void markDone(const char* step) { isDownLoadDict_[step] = true; }
    std::string welcomePictureUrl(const kit::OptJson& path) const;
    void pauseDots();
    // The window this screen is shown in (or its navigation controller, or the application's).
    kit::Window* hostWindow() const;

    std::shared_ptr<kit::Image> placeholder_;
    std::shared_ptr<kit::ImageView> backgroundImage_;
    std::shared_ptr<kit::PageControl> pageControl_;
    std::shared_ptr<kit::Timer> timer_;
    std::shared_ptr<kit::AlertView> alertView_;
    core::DataDict downLoadDict_;
    std::map<std::string, bool> isDownLoadDict_;
    kit::OptJson tempFunVersion_;
    bool functionListFailed_ = false;  // a list came that was not taken: ask for it again
    kit::OptJson offeredFunVersion_;   // `FunVesion` of the configuration, while the list failed
    bool wentOn_ = false;
    bool stopped_ = false;
};

}  // namespace shell
