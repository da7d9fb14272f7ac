#include "core/FunctionOfClass.h"

#include <climits>
#include <cmath>
#include <ctime>

#include "core/AnswerValue.h"
#include "core/AppDelegateBase.h"
#include "core/Database.h"
#include "core/OpenSysAppUtil.h"
#include "core/ScreenRegistry.h"
#include "core/SignInScreen.h"
#include "core/UserDefaultKeys.h"
#include "kit/base/Clock.h"
#include "kit/base/Settings.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/Font.h"
#include "kit/ui/Toast.h"

namespace core {

namespace {

constexpr const char* kNotEnabled = "暂未启用 , 敬请期待";

int hexDigit(char32_t c) {
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A' + 10);
    return -1;
}

// A pair of characters read as a hexadecimal number, as far as it goes.
int hexPair(char32_t first, char32_t second) {
    int high = hexDigit(first);
    if (high < 0)
        return 0;
    int low = hexDigit(second);
    // An invalid second digit leaves the first as the whole value: 'F' followed by 'G' gives 15,
    // not 240.
    return low < 0 ? high : high * 16 + low;
}

// A page counter is held to 1 and above and to the range of a 32-bit integer.
long long clampCounter(long long value) {
    return value < 1 ? 1 : (value > INT_MAX ? INT_MAX : value);
}

// White space and line breaks as the device's trimming knows them.
bool isBlank(char32_t c) {
    static constexpr char32_t kBlanks[] = {0x20, 0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x85,
                                           0xA0, 0x1680, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
    for (char32_t blank : kBlanks)
        if (c == blank)
            return true;
    return c >= 0x2000 && c <= 0x200A;
}

// Codes that share OAChildrenView, one list per OAList value. Both arrays must have the same
// length, or the conditional in screenClassName() would yield a pointer that its loop cannot
// iterate over.
const char* const kDispatcherOA[] = {"Agency", "SBulletin", "HolidyAG",    "DutyAG",
                                     "SFile",  "DepartmNC", "UnReadMails", "AllMails"};
const char* const kContinuationOA[] = {"Agency", "SBulletin", "XXWJ",        "BMGG",
                                       "ZBAP",   "FJAP",      "UnReadMails", "AllMails"};

// The record's code, or nothing when the record has none.
std::optional<std::string> codeOf(const kit::Json& record) {
    kit::OptJson code = member(record, "code");
    if (!code || code->is_null())
        return std::nullopt;
    return textForm(code);
}

std::string nameOf(const kit::Json& record) {
    kit::OptJson name = member(record, "name");
    return name && !name->is_null() ? textForm(name) : std::string();
}

// The navigation controller becomes the alert's delegate only if it implements that interface;
// otherwise the alert has none.
void showNotEnabledAlert(const std::shared_ptr<kit::NavigationController>& nav) {
    FunctionOfClass::alertViewWithTitle(kNotEnabled, "OK", std::nullopt,
                                        std::dynamic_pointer_cast<kit::AlertViewDelegate>(nav), 0);
}

void openSignIn(const std::shared_ptr<kit::NavigationController>& nav, const kit::Json& record) {
    auto& registry = ScreenRegistry::shared();
    auto screen = std::dynamic_pointer_cast<SignInScreen>(registry.make("LoginView"));
    if (!screen) {
        // Without a sign-in screen the function cannot be reached: say so rather than nothing.
        showNotEnabledAlert(nav);
        return;
    }
    // Stored before the push, so the screen already holds the requested function's record when it
    // appears.
    screen->dataDict().setJson(ViewControllerKey, record);
    screen->setIsSwitchingSccount(false);
    screen->setHidesBottomBarWhenPushed(true);
    if (nav)
        nav->pushViewController(screen, true);
}

}  // namespace

// Replaces two exact status codes with readable messages; other text passes unchanged, so callers
// can hand over either.
std::string FunctionOfClass::alertMessage(const std::string& message) {
    if (message == "SE")
        return "系统异常";
    if (message == "NL")
        return "未登录或登录已失效";
    return message;
}

void FunctionOfClass::alertViewWithTitle(const std::string& message,
                                         const std::string& cancelButton,
                                         const std::optional<std::string>& otherButton,
                                         std::weak_ptr<kit::AlertViewDelegate> target, int tag) {
    alertViewWithTitle("", message, cancelButton, otherButton, std::move(target), tag);
}

void FunctionOfClass::alertViewWithTitle(const std::string& title, const std::string& message,
                                         const std::string& cancelButton,
                                         const std::optional<std::string>& otherButton,
                                         std::weak_ptr<kit::AlertViewDelegate> target, int tag) {
    std::vector<std::string> others;
    // An empty button title counts as no button.
    if (otherButton && !otherButton->empty())
        others.push_back(*otherButton);
    auto alert = std::make_shared<kit::AlertView>(title, alertMessage(message), std::move(target),
                                                  cancelButton, others);
    alert->setTag(tag);
    alert->show();
}

// Characters 1 to 6 are the colour digits; character 0 is skipped whatever it is, and those after
// the seventh are ignored. "#FF8000" gives 255, 128 and 0, each divided by 255. A shorter text
// gives black and ignores alpha.
kit::Color FunctionOfClass::colorWithHexColor(const std::string& text, double alpha) {
    std::u32string chars = kit::decodeUtf8(text);
    if (chars.size() < 7)
        return kit::Color::black();
    return kit::Color::rgba(hexPair(chars[1], chars[2]) / 255.0,
                            hexPair(chars[3], chars[4]) / 255.0,
                            hexPair(chars[5], chars[6]) / 255.0, alpha);
}

kit::Color FunctionOfClass::colorWithHexColor(const std::string& text) {
    return colorWithHexColor(text, 1);
}

// Returns the page counter and repairs the stored one: a missing or "0" entry becomes "1". The
// dictionary is written only when its text changes.
std::string FunctionOfClass::pageIndex(DataDict& dict, const std::string& key) {
    std::optional<std::string> stored = dict.text(key);
    if (!stored) {
        dict.setText(key, "1");
        return "1";
    }
    std::string counter = std::to_string(clampCounter(integerValue(*stored)));
    if (counter != *stored)
        dict.setText(key, counter);
    return counter;
}

void FunctionOfClass::pageIndex(DataDict& dict, const std::string& key, bool up) {
    // Reading through the other overload guarantees a valid start. Going down from 1 gives 0,
    // which is clamped back to 1; the wide type keeps a step up from INT_MAX from overflowing
    // before the clamp.
    long long value = integerValue(pageIndex(dict, key)) + (up ? 1 : -1);
    dict.setText(key, std::to_string(clampCounter(value)));
}

// Today's date in the device's local time zone. Month and day are zero-padded, so these texts sort
// in date order.
std::string FunctionOfClass::returnDateDay() {
    auto seconds = static_cast<std::time_t>(std::floor(kit::Clock::now()));
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d", &local);
    return text;
}

// Accepts surrounding blanks and one sign: " +12 " passes, while "+", "1 2" and an empty text do
// not. Length is not limited, so a text that passes may still be too large for an integer type.
bool FunctionOfClass::isPureInt(const std::string& text) {
    std::u32string chars = kit::decodeUtf8(text);
    size_t begin = 0, end = chars.size();
    while (begin < end && isBlank(chars[begin]))
        ++begin;
    while (end > begin && isBlank(chars[end - 1]))
        --end;
    if (begin < end && (chars[begin] == '+' || chars[begin] == '-'))
        ++begin;
    if (begin == end)
        return false;
    for (size_t i = begin; i < end; ++i)
        if (chars[i] < '0' || chars[i] > '9')
            return false;
    return true;
}

ItemList FunctionOfClass::returnsAllTheFunctionPoint() {
    // Reads at most the first 100 stored rows, in insertion order.
    return Database::shared().readItem(0, 100, "UI");
}

std::string FunctionOfClass::screenClassName(const std::string& code, OAList oaList) {
    if (code == "Faq" || code == "CommonInfomation" || code == "News" || code == "NoticeInform")
        return "ListQueryView";
    std::string name = code + "View";
    if (code == "FeeOrders") {
        name = "FeeListView";
        kit::UserDefaults::standard().setAndSynchronize(keys::FeeJudgeCode, "FeeOrders");
    } else if (code == "FeeList") {
        kit::UserDefaults::standard().setAndSynchronize(keys::FeeJudgeCode, "FeeList");
    }
    const auto& list = oaList == OAList::Dispatcher ? kDispatcherOA : kContinuationOA;
    for (const char* oa : list) {
        if (code == oa) {
            name = "OAChildrenView";
            kit::UserDefaults::standard().setAndSynchronize(keys::OAJudgeCode, code);
            break;
        }
    }
    return name;
}

void FunctionOfClass::navigationController(const std::shared_ptr<kit::NavigationController>& nav,
                                           const std::shared_ptr<kit::ActivityIndicator>& aiv,
                                           const kit::Json& record, bool type) {
    std::optional<std::string> code = codeOf(record);
    // The flag's key is the code followed by "login", so "News" is looked up as "Newslogin".
    std::string flagKey = (code ? *code : std::string("(null)")) + "login";
    bool needsSignIn = truthReading(kit::UserDefaults::standard().object(flagKey));
    bool signedIn = AppDelegateBase::isSignedIn();

    // A flagged function skips sign-in only when `type` is true and the user is signed in. With
    // `type` false it goes to sign-in even for a signed-in user.
    if (needsSignIn && !(type && signedIn)) {
        openSignIn(nav, record);
    } else {
        auto& registry = ScreenRegistry::shared();
        std::string className = code ? screenClassName(*code, OAList::Dispatcher) : std::string();
        // A record without a code has an empty class name and falls through to the alert.
        if (code && registry.contains(className)) {
            // An object of that name that is not a screen is dropped.
            if (auto screen = registry.make(className)) {
                screen->setTitle(nameOf(record));
                screen->setHidesBottomBarWhenPushed(true);
                if (nav)
                    nav->pushViewController(screen, true);
            }
        } else if (code && *code == "SchNavigation") {
            // Reached only when no screen is registered for this code; a registered one takes
            // precedence over the browser.
            OpenSysAppUtil::openBrowser(kit::Settings::shared().storeLink());
        } else {
            showNotEnabledAlert(nav);
        }
    }
    // Placed after all the branches, so the indicator stops whether a screen, the browser or an
    // alert was opened.
    if (aiv)
        aiv->stopAnimating();
}

void FunctionOfClass::navigationController(const std::shared_ptr<kit::NavigationController>& nav,
                                           const kit::Json& record,
                                           const std::shared_ptr<kit::View>& view) {
    std::optional<std::string> code = codeOf(record);
    // With no code there is nothing to open, so the user returns to the root screen and the
    // signed-in state stays as it was.
    if (!code) {
        if (nav)
            nav->popToRootViewControllerAnimated(true);
        return;
    }
    auto& registry = ScreenRegistry::shared();
    // Uses the Continuation list, so a code may lead to a different class here than in the
    // overload above.
    std::string className = screenClassName(*code, OAList::Continuation);
    if (registry.contains(className)) {
        if (auto screen = registry.make(className)) {
            screen->setTitle(nameOf(record));
            if (nav)
                nav->pushViewController(screen, true);
        }
        // Set only when the class is registered; an unknown code leaves the state unchanged.
        AppDelegateBase::setSignedIn(true);
    } else if (view) {
        kit::Toast::show(*view, kNotEnabled);
    }
    if (view)
        kit::Toast::hideActivity(*view);
}

}  // namespace core
