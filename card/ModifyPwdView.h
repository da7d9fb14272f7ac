// ModifyPwdView: changes the signed-in user's card query password ("%@/Api/Card/ChangeQueryPwd",
// request 3: `account` = user default `accountKey`, `newPwd` = the repeated new password,
// `oldPwd` = the current one). Three fields under the base's six-character limit:
// `passTextField` (current), `newTextField` (new), `sureTextField` (new again); the button
// "确 认". The checks run in a fixed order and the first that fails shows its toast. These are
// the client's checks only; the server judges the password. `InfoTable` is left alone.
#pragma once

#include <optional>
#include <string>

#include "card/CardOperationView.h"

namespace card {

class ModifyPwdView : public CardOperationView {
public:
    static constexpr int kRequestNumber = 3;

    ModifyPwdView();

    const std::shared_ptr<kit::TextField>& passTextField() const { return fields()[0]; }
    const std::shared_ptr<kit::TextField>& newTextField() const { return fields()[1]; }
    const std::shared_ptr<kit::TextField>& sureTextField() const { return fields()[2]; }

    // The toast of the first check that fails for these three texts, or nothing when all
    // pass: each empty "请输入密码"; the repeat differing "两次输入不正确"; the repeat not a
    // whole number by FunctionOfClass::isPureInt (a sign and blanks at the ends pass)
    // "校园卡密码必须是数字"; the repeat not six characters "校园卡密码必须是6位数".
    static std::optional<std::string> firstFailedCheck(const std::string& current,
                                                       const std::string& fresh,
                                                       const std::string& repeated);

    // The checks, then the change.
    void schoolcardXykgsSureButtonClicked();

protected:
    void confirm() override { schoolcardXykgsSureButtonClicked(); }
};

}  // namespace card
