#include "shell/AppDelegate.h"

#include <cctype>
#include <ctime>
#include <optional>

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/Database.h"
#include "core/FormData.h"
#include "core/MyNavigationController.h"
#include "core/PushWayScreen.h"
#include "core/ScreenRegistry.h"
#include "core/ServerUrl.h"
#include "core/UserDefaultKeys.h"
#include "kit/base/Clock.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/Application.h"
#include "kit/ui/Image.h"
#include "kit/ui/Screen.h"
#include "shell/MyViewController.h"
#include "shell/WelcomeView.h"

namespace shell {

namespace {

constexpr const char* kCardNews = "CardNews";
constexpr const char* kMyCardNews = "MyCardNews";

// The table a message record is stored in, by its type.
const char* tableOf(const core::HttpDataItem& record) {
    return core::textForm(record.slot(core::PersonalMessage::Source)) == kMyCardNews
               ? "MyNewsTable"
               : "CardMessageTable";
}

// The Clock's present moment in the device's local time, by a strftime format.
std::string localTime(const char* format) {
    std::time_t now = static_cast<std::time_t>(kit::Clock::now());
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    // The longer format used here gives 19 characters for a four-digit year, well within the
    // buffer; strftime returns 0 when a result does not fit, which would yield an empty text.
    size_t n = std::strftime(text, sizeof text, format, &parts);
    return std::string(text, n);
}

// Wraps the value's text form as a JSON string, so that a numeric ID is kept in a record as text.
kit::OptJson textValue(const kit::OptJson& value) {
    return kit::Json(core::textForm(value));
}

}  // namespace

// Null while the application has no delegate or has one of another type.
std::shared_ptr<AppDelegate> AppDelegate::shared() {
    return std::dynamic_pointer_cast<AppDelegate>(kit::Application::shared().delegate());
}

std::shared_ptr<kit::ViewController> AppDelegate::makeHomeRoot() {
    auto& registry = core::ScreenRegistry::shared();
    if (kit::UserDefaults::standard().string(core::keys::FirstPage) == "0") {
        auto single = registry.make("SingleUIView");
        if (!single)
            return nullptr;
        return std::make_shared<core::MyNavigationController>(std::move(single));
    }
    return registry.make("MyTabBarController");
}

// The window is touched only once a root exists, so a false result means the current screen is
// still in place; backAction relies on this.
bool AppDelegate::showHomeRoot(kit::Window& window) {
    auto root = makeHomeRoot();
    if (!root)
        return false;
    window.setRootViewController(std::move(root));
    window.makeKeyAndVisible();
    return true;
}

bool AppDelegate::didFinishLaunchingWithOptions(kit::Application& app, const kit::Json&) {
    // The store opens (and drops the last run's headlines) on a thread of its own while the
    // launch goes on; its first use on the main thread waits for that.
    core::Database::openSharedInBackground(
        [](core::Database& store) { store.deleteHeadLinesDb("InfoTable"); });
    // The home's banners decode from the picture cache while the start-up goes on and waits for
    // the server.
    MyViewController::prepareBanners();
    window_ = std::make_shared<kit::Window>(kit::Screen::bounds());
    window_->setBackgroundColor(kit::Color::white());

    // Every run starts signed out; the user's number, name and message marks stay.
    auto& defaults = kit::UserDefaults::standard();
    defaults.remove(core::keys::SessionToken);
    defaults.remove(core::keys::UserId);
    defaults.remove(core::keys::AccessFunctions);
    defaults.synchronize();

    setMbool(false);
    setIsMessage(true);
    app.setApplicationIconBadgeNumber(0);
    httpDict_.clear();
    timerPull();

    window_->setRootViewController(
        std::make_shared<core::MyNavigationController>(std::make_shared<WelcomeView>()));
    window_->makeKeyAndVisible();
    return true;
}

// The delegate must be owned by a shared_ptr: otherwise the weak pointer is empty and every firing
// does nothing.
std::shared_ptr<kit::Timer> AppDelegate::makePollTimer(double interval) {
    // The timer holds the delegate weakly: the application owns the delegate, not its timer.
    std::weak_ptr<kit::ApplicationDelegate> weak = weak_from_this();
    return kit::Timer::scheduled(interval, true, [weak](kit::Timer&) {
        if (auto self = std::dynamic_pointer_cast<AppDelegate>(weak.lock()))
            self->getResults();
    });
}

// An existing timer is reused with its interval, so repeated calls do not pile up timers.
void AppDelegate::timerPull() {
    if (!timer_)
        timer_ = makePollTimer(kLaunchTimerInterval);
    if (isMessage())
        timer_->fireNow();
    else
        timer_->pauseUntilDistantFuture();
}

void AppDelegate::applicationDidBecomeActive(kit::Application& app) {
    // The client never polls in the foreground.
    if (timer_)
        timer_->invalidate();
    // Clearing the pointer lets timerPull or the next move to the background make a new timer, as
    // an invalidated one does not fire again.
    timer_.reset();
    if (backgroundTask_ != kit::Application::kInvalidTask) {
        app.endBackgroundTask(backgroundTask_);
        // Forgetting the ended task keeps a second activation from ending it twice and lets the
        // next move to the background begin a new one.
        backgroundTask_ = kit::Application::kInvalidTask;
    }
}

void AppDelegate::applicationDidEnterBackground(kit::Application& app) {
    // This pause matters when isMessage is false: the timer is then kept but stays silent.
    if (timer_)
        timer_->pauseUntilDistantFuture();
    if (isMessage()) {
        // A paused timer replaced here would stay scheduled for nothing: end it.
        if (timer_)
            timer_->invalidate();
        // A new timer is needed because the one from timerPull runs at kLaunchTimerInterval, not
        // at the poll's own interval.
        timer_ = makePollTimer(kPollInterval);
    }
    // The poll goes on for as long as the platform lets the client run.
    if (backgroundTask_ == kit::Application::kInvalidTask)
        backgroundTask_ = app.beginBackgroundTask([] {});
}

void AppDelegate::applicationWillTerminate(kit::Application&) {
    kit::UserDefaults::standard().synchronize();
}

void AppDelegate::getResults() {
    if (!mbool())
        return;
    auto& defaults = kit::UserDefaults::standard();
    auto request = httpDict_.request(kPollRequest);
    request->setDelegate(std::dynamic_pointer_cast<core::HttpDownLoadDelegate>(shared_from_this()));
    core::Form form;
    form["sno"] = defaults.object(core::keys::Sno);
    form["sysUserID"] = defaults.object(core::keys::UserId);
    form["bigContentID"] = defaults.contains(core::keys::MyNewsMark)
                               ? core::FormValue(defaults.object(core::keys::MyNewsMark))
                               : core::FormValue("0");
    form["bigNotiID"] = defaults.contains(core::keys::CardMessageMark)
                            ? core::FormValue(defaults.object(core::keys::CardMessageMark))
                            : core::FormValue("0");
    form["trancode"] = "";
    request->downLoadWithUrl(core::serverUrl("%@/Api/VelNotice/GetMyMsg"), form, kPollTag);
}

void AppDelegate::downLoadComplete(core::HttpDownLoad& request) {
    if (request.number() != kPollTag)
        return;
    // An answer without an "obj" object is dropped here; the marks stay as they were and the next
    // poll asks from the same point.
    auto answer = core::parseEnvelope(request.dataText());
    auto obj = core::member(answer, "obj");
    if (!obj || !obj->is_object())
        return;
    // A card-message list, even an empty one, is the whole answer.
    if (auto card = core::member(obj, "CardMsg"); card && card->is_array()) {
        takeMessages(*card, true);
        return;
    }
    if (auto mine = core::member(obj, "MyMsg"); mine && mine->is_array())
        takeMessages(*mine, false);
}

// A failed poll needs no handling: no mark has moved, and the repeating timer asks again.
void AppDelegate::downLoadFailed(core::HttpDownLoad&) {}

void AppDelegate::takeMessages(const kit::Json& list, bool cardMessages) {
    const std::string markKey = cardMessages ? core::keys::CardMessageMark : core::keys::MyNewsMark;
    auto& defaults = kit::UserDefaults::standard();
    std::optional<std::string> mark = defaults.string(markKey);
    core::ItemList fresh;
    for (const auto& element : list) {
        if (!element.is_object())
            continue;
        std::string id = core::textForm(core::member(element, "ID"));
        // The mark rises with every element taken, so a later element must lie above it.
        if (compareIntegerValues(id, mark ? *mark : "0") <= 0 || (mark && id == *mark))
            continue;
        mark = id;
        auto record = cardMessages ? cardMessageRecord(element) : myMessageRecord(element);
        // With the defaults lost the mark starts again from 0: a message already stored (a card
        // message for this holder, a personal message from its sender) is neither stored nor
        // announced again.
        if (core::Database::shared().containsMessage(tableOf(*record), *record))
            continue;
        fresh.push_back(std::move(record));
    }
    if (!mark || mark == defaults.string(markKey))
        return;
    // Only stored messages move the mark: those of a failed store come again with the next poll.
    if (!fresh.empty() && !cardMessageStorageDB(fresh))
        return;
    defaults.setAndSynchronize(markKey, *mark);
}

std::shared_ptr<core::HttpDataItem> AppDelegate::cardMessageRecord(const kit::Json& element) {
    using core::member;
    auto record = core::HttpDataItem::make();
    record->setSlot(core::CardMessage::Context, member(element, "Context"));
    record->setSlot(core::CardMessage::Title, member(element, "Title"));
    record->setSlot(core::CardMessage::Type, member(element, "Type"));
    record->setSlot(core::CardMessage::Flag, member(element, "Flag"));
    record->setSlot(core::CardMessage::ReceivedAt, kit::Json(localTime("%Y/%m/%d %H:%M:%S")));
    record->setSlot(core::CardMessage::ReceivedStamp, kit::Json(localTime("%Y%m%d%H%M%S")));
    record->setSlot(core::CardMessage::ID, member(element, "ID"));
    record->setSlot(core::CardMessage::Sno, member(element, "Sno"));
    record->setSlot(core::CardMessage::IsHaveSendSms, member(element, "IsHaveSendSms"));
    record->setSlot(core::CardMessage::Source, kit::Json(kCardNews));
    return record;
}

std::shared_ptr<core::HttpDataItem> AppDelegate::myMessageRecord(const kit::Json& element) {
    using core::member;
    auto record = core::HttpDataItem::make();
    record->setSlot(core::PersonalMessage::Context, member(element, "Context"));
    record->setSlot(core::PersonalMessage::ContentCategoryID,
                    textValue(member(element, "ContentCategoryID")));
    record->setSlot(core::PersonalMessage::ContentIsRead, member(element, "ContentIsRead"));
    record->setSlot(core::PersonalMessage::DepartmentName, member(element, "DepartmentName"));
    record->setSlot(core::PersonalMessage::ID, textValue(member(element, "ID")));
    record->setSlot(core::PersonalMessage::SenderID, textValue(member(element, "SenderID")));
    record->setSlot(core::PersonalMessage::SenderName, member(element, "SenderName"));
    record->setSlot(core::PersonalMessage::Status, textValue(member(element, "Status")));
    record->setSlot(core::PersonalMessage::StrCreateTime, member(element, "StrCreateTime"));
    record->setSlot(core::PersonalMessage::Title, member(element, "Title"));
    record->setSlot(core::PersonalMessage::ReadMark, kit::Json("0"));
    record->setSlot(core::PersonalMessage::Spare, kit::Json("0"));
    record->setSlot(core::PersonalMessage::Source, kit::Json(kMyCardNews));
    record->setDict(member(element, "Receivers"));
    return record;
}

namespace {

// An ID text's integer value as a sign and its digits without leading zeros ("" for 0).
struct DecimalValue {
    bool negative = false;
    // Kept as text, so an ID too long for an integer type still compares without overflow.
    std::string digits;
};

// Reads as far as the number goes and ignores the rest: " -007x" gives negative with digits "7",
// and an empty text gives 0.
DecimalValue decimalValue(const std::string& text) {
    size_t i = 0;
    // The cast is required: isspace and isdigit are undefined for negative char values, which
    // bytes outside ASCII can have.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    DecimalValue value;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        value.negative = text[i++] == '-';
    while (i < text.size() && text[i] == '0')
        ++i;
    size_t start = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i;
    value.digits = text.substr(start, i - start);
    if (value.digits.empty())
        value.negative = false;  // -0 is 0
    return value;
}

// Needs digits without leading zeros, as decimalValue leaves them. Then the longer text is the
// larger number, "10" above "9", and equal lengths compare digit by digit; 0 is the empty text and
// lies below the rest.
int compareMagnitudes(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

}  // namespace

int AppDelegate::compareIntegerValues(const std::string& a, const std::string& b) {
    DecimalValue x = decimalValue(a), y = decimalValue(b);
    if (x.negative != y.negative)
        return x.negative ? -1 : 1;
    int magnitude = compareMagnitudes(x.digits, y.digits);
    // Among negatives the larger magnitude is the smaller number: for -3 and -5 the magnitudes
    // give -1, which turns into 1.
    return x.negative ? -magnitude : magnitude;
}

bool AppDelegate::cardMessageStorageDB(const core::ItemList& records) {
    if (records.empty())
        return true;
    std::string type = core::textForm(records.front()->slot(core::PersonalMessage::Source));
    if (!core::Database::shared().insertMessages(records, tableOf(*records.front())))
        return false;
    for (const auto& record : records)
        propellingMovement(core::textForm(record->slot(core::PersonalMessage::Context)), type,
                           record->slot(core::PersonalMessage::Title));
    return true;
}

void AppDelegate::propellingMovement(const std::string& message, const std::string& type,
                                     const kit::OptJson& name) {
    // An unknown type gets an empty caption, and the alert then starts with ": ".
    std::string caption = type == kCardNews ? "卡消息" : type == kMyCardNews ? "我的消息" : "";
    kit::LocalNotification notification;
    notification.fireDate = kit::Clock::now() + kNotificationDelay;
    notification.timeZone = "";  // the device's default
    notification.soundName = kit::LocalNotification::kDefaultSoundName;
    notification.alertBody = caption + ": " + message;
    notification.alertAction = "打开";
    notification.userInfo = kit::Json::object();
    // didReceiveLocalNotification chooses the screen by this entry and ignores a notification
    // without it.
    notification.userInfo["type"] = type;
    if (name)
        notification.userInfo["name"] = *name;
    auto& app = kit::Application::shared();
    // Each message adds one to the badge, so three new messages raise it from 2 to 5.
    app.setApplicationIconBadgeNumber(app.applicationIconBadgeNumber() + 1);
    app.scheduleLocalNotification(std::move(notification));
}

void AppDelegate::didReceiveLocalNotification(kit::Application& app,
                                              const kit::LocalNotification& notification) {
    auto type = core::member(notification.userInfo, "type");
    if (!type || core::textForm(type).empty())
        return;
    // The badge counts the notifications not yet opened; it never goes below zero.
    app.setApplicationIconBadgeNumber(std::max(0, app.applicationIconBadgeNumber() - 1));
    app.cancelLocalNotification(notification);

    // Any type other than "CardNews" opens the MyNewsView screen.
    bool cardNews = core::textForm(type) == kCardNews;
    auto screen = core::ScreenRegistry::shared().make(cardNews ? "MyCardNewsView" : "MyNewsView");
    if (!screen || !window_)
        return;  // the message screen is not part of this client: the window stays as it is
    // Screens of other types are shown without the mark; it is set before the navigation
    // controller receives the screen.
    if (auto pushed = std::dynamic_pointer_cast<core::PushWayScreen>(screen))
        pushed->setIsFromPushWay(true);
    auto nav = std::make_shared<core::MyNavigationController>(screen);
    double width = nav->view()->bounds().width();
    // The button is on the left for card news and on the right otherwise: at a width of 320 it
    // runs from 280 to 310, 10 points short of the edge.
    auto home = std::make_shared<kit::Button>(
        kit::ButtonType::Custom,
        cardNews ? kit::Rect{18, 10, 30, 30} : kit::Rect{width - 40, 27, 30, 30});
    home->setBackgroundImage(kit::Image::named("tab_icon_home.png"));
    home->addTarget(this, &AppDelegate::backAction);
    // The home button lies over the bar and stays above it.
    nav->setOverlayView(home);
    homeButton_ = home;
    window_->setRootViewController(nav);
}

void AppDelegate::backAction() {
    if (!window_)
        return;
    // Keeps the button (and this call's sender) alive while the old root leaves the window.
    auto alive = homeButton_;
    // If no home root can be made, the message screen stays and its button is kept, so it can be
    // tapped again.
    if (showHomeRoot(*window_))
        homeButton_.reset();
}

}  // namespace shell
