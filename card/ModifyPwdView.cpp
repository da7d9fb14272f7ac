/*
 * Gives the form base three secure fields and the texts of the password change, and checks the
 * input locally before anything is sent. A failed check shows its toast and leaves the form as it
 * is.
 */
#include "card/ModifyPwdView.h"

#include "core/FunctionOfClass.h"
#include "core/Session.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/TextRange.h"
#include "kit/ui/Toast.h"

namespace card {

ModifyPwdView::ModifyPwdView()
    : CardOperationView({.fields = {{"请输入校园卡查询密码", "form_ico_ps", true},
                                    {"请输入新密码", "form_ico_ps", true},
                                    {"请再次输入新密码", "form_ico_ps", true}},
                         .confirmTitle = "确 认",
                         .requestNumber = kRequestNumber,
                         .path = "%@/Api/Card/ChangeQueryPwd",
                         .busyText = " 正在修改...",
                         .failureText = "修改失败...",
                         .emptiesInfoTable = false,
                         .stopsIndicator = true}) {}

// Returns the message of the first check that fails, or nullopt. Order matters: once the two
// entries are equal, testing `repeated` covers `fresh` too. "12a" twice gets the digits message
// although it is also too short; "12345" twice gets the length message. The current password is
// tested just for being empty.
std::optional<std::string> ModifyPwdView::firstFailedCheck(const std::string& current,
                                                           const std::string& fresh,
                                                           const std::string& repeated) {
    if (current.empty() || fresh.empty() || repeated.empty())
        return "请输入密码";
    if (repeated != fresh)
        return "两次输入不正确";
    if (!core::FunctionOfClass::isPureInt(repeated))
        return "校园卡密码必须是数字";
    if (kit::textLength(repeated) != 6)
        return "校园卡密码必须是6位数";
    return std::nullopt;
}

void ModifyPwdView::schoolcardXykgsSureButtonClicked() {
    const std::string& current = passTextField()->text();
    const std::string& repeated = sureTextField()->text();
    if (auto failed = firstFailedCheck(current, newTextField()->text(), repeated)) {
        kit::Toast::show(*view(), *failed);
        return;
    }
    // `repeated` equals the new password here, as the checks have passed.
    sendOperation({core::Session::accountField(), {"newPwd", repeated}, {"oldPwd", current}});
}

}  // namespace card
