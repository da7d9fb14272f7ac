// FunctionOfClass: class operations that screens of every part of the client use: the alerts
// (which turn the message codes "SE" and "NL" into words), colours from hexadecimal colour texts,
// the text page counters of the list screens, today's date, the integer check, the read of the
// stored function list, and the function dispatcher with its continuation after sign-in.
//
// The class keeps no state. Its lasting effects are the alerts and screens it shows and the user
// defaults `FeeJudgeCode` and `OAJudgeCode` the dispatcher sets. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/DataDict.h"
#include "core/HttpDataItem.h"
#include "kit/base/Json.h"
#include "kit/ui/ActivityIndicator.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Color.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/View.h"

namespace core {

class FunctionOfClass {
public:
    // Alerts. Despite its name, the first operation's first argument is the message and the
    // alert has no title. The message "SE" is shown as "系统异常", "NL" as "未登录或登录已失效",
    // any other unchanged. Buttons: the cancel button (index 0), then `otherButton` (index 1)
    // when given and not empty. `target` is the alert's delegate (not owned). Shown at once.
    static void alertViewWithTitle(const std::string& message, const std::string& cancelButton,
                                   const std::optional<std::string>& otherButton,
                                   std::weak_ptr<kit::AlertViewDelegate> target, int tag);
    static void alertViewWithTitle(const std::string& title, const std::string& message,
                                   const std::string& cancelButton,
                                   const std::optional<std::string>& otherButton,
                                   std::weak_ptr<kit::AlertViewDelegate> target, int tag);
    // The text an alert shows for `message`.
    static std::string alertMessage(const std::string& message);

    // A colour from a text such as "#266387": the pairs of characters at positions 1-2, 3-4 and
    // 5-6 read as hexadecimal (a pair not starting with a hex digit is 0; one whose second
    // character is not a hex digit is the first digit's value), over 255; `alpha` as given.
    // A text shorter than seven characters is opaque black.
    static kit::Color colorWithHexColor(const std::string& text, double alpha);
    static kit::Color colorWithHexColor(const std::string& text);

    // Page counters: decimal texts in a screen's dictionary under a key of its choosing.
    // The counter under `key`, "1" stored first when there is none. A counter is never below 1:
    // a stored text that does not read as a whole number of at least 1 is stored (and read) as
    // the nearest such number ("0", "-3" and "x" as "1", "7 " as "7").
    static std::string pageIndex(DataDict& dict, const std::string& key);
    // Steps the counter up or down by one, never below 1.
    static void pageIndex(DataDict& dict, const std::string& key, bool up);

    // Today in the device's calendar and time zone (from kit::Clock), "yyyy/MM/dd".
    static std::string returnDateDay();

    // Whether `text`, white space and line breaks at either end aside, is an optional sign and
    // decimal digits and nothing else (of any length). The empty text is not.
    static bool isPureInt(const std::string& text);

    // The first 100 function points of table `UI`, in stored order (permission flag in obj10).
    static ItemList returnsAllTheFunctionPoint();

    // The function dispatcher. `record` is a function record (an object with `name`, `code`,
    // `parAs`...); `type` is the caller's word that the session is valid. When the function
    // needs a sign-in (the user default "<code>login" by the truth reading) and not both `type`
    // and the signed-in flag hold, the sign-in screen "LoginView" is pushed holding the record
    // under `ViewControllerKey`. Otherwise the screen of the code (see screenClassName) is made
    // through the ScreenRegistry, titled with the record's `name`, set to hide the tab bar and
    // pushed; a missing class opens the store page for "SchNavigation" and shows the alert
    // "暂未启用 , 敬请期待" (button "OK", tag 0) for any other code. The indicator is stopped in
    // every case.
    static void navigationController(const std::shared_ptr<kit::NavigationController>& nav,
                                     const std::shared_ptr<kit::ActivityIndicator>& aiv,
                                     const kit::Json& record, bool type);
    // The continuation after a successful sign-in, called by the sign-in screen with its
    // navigation controller, the waiting record and its view: a record without a code pops to
    // the root; otherwise the screen of the code is pushed with the record's name as its title
    // and the signed-in flag is set, or, with the class missing, the toast "暂未启用 , 敬请期待"
    // is shown on `view`. The activity toast of `view` is hidden.
    static void navigationController(const std::shared_ptr<kit::NavigationController>& nav,
                                     const kit::Json& record,
                                     const std::shared_ptr<kit::View>& view);

    // Which list of OA codes the code-to-screen rule uses.
    enum class OAList { Dispatcher, Continuation };
    // The code-to-screen rule: the screen class for `code`, setting the user default
    // `FeeJudgeCode` ("FeeOrders", "FeeList") or `OAJudgeCode` (a code of the OA list in use)
    // as it goes.
    static std::string screenClassName(const std::string& code, OAList oaList);
};

}  // namespace core
