// LoginView: the sign-in screen. The dispatcher opens it for a function that needs a sign-in,
// with that function's record under `ViewControllerKey` in `dataDict`; a successful sign-in opens
// the function on top of this screen, which stays below it in the navigation stack.
//
// On load it asks the server for the sign-in methods ("%@/Api/Account/GetSignType", request
// number 0, tag 101) and builds the form for the first one: a caption "使用%@登录", the account
// field, the password field (placeholder by the method's code), the button "登 录", and, with two
// or more methods, the button "选择其他方式登录" to the method list (OtherLoginView). The sign-in
// ("%@/Api/Account/SignInAndGetUserPlus", request number 3, tag 0) sends the password only as
// the cipher text of desuntil under the client's password key, never as typed; a success stores
// the session token `iPlanetDirectoryPro`, sets the signed-in flag, stores the user keys, empties
// the card-account table `InfoTable` and runs the dispatcher's continuation. The user cannot
// touch the screen while the sign-in request runs.
//
// The screen owns its fields, caption and buttons (through its view) and its request objects
// (through `dataDict`); the method list it pushes holds it as a delegate without owning it.
#pragma once

#include <memory>
#include <string>

#include "core/HttpDataItem.h"
#include "core/SignInScreen.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextField.h"
#include "shell/OtherLoginView.h"

namespace shell {

class LoginView : public core::SignInScreen,
                  public kit::TextFieldDelegate,
                  public OtherLoginTypeDelegate {
public:
    // Request numbers in `dataDict` and the tags of their answers.
    static constexpr int kTypeRequestNumber = 0;
    static constexpr int kTypeTag = 101;
    static constexpr int kSignInRequestNumber = 3;
    static constexpr int kSignInTag = 0;

    // Title "登录".
    LoginView();

    // The form's views; null until the method list has come.
    const std::shared_ptr<kit::Label>& textLabel() const { return textLabel_; }
    const std::shared_ptr<kit::TextField>& userTextField() const { return userTextField_; }
    const std::shared_ptr<kit::TextField>& passTextField() const { return passTextField_; }

    // The code of the method in use.
    const std::string& codeKey() const { return codeKey_; }
    void setCodeKey(const std::string& code) { codeKey_ = code; }

    // The base build, then the method-list request.
    void viewDidLoad() override;

    // Number 0 starts the method-list request; any other number the sign-in request.
    void startDownLoad(int number);
    void downLoadComplete(core::HttpDownLoad& request) override;
    void downLoadFailed(core::HttpDownLoad& request) override;

    // Builds the form for the first method of the list "Type" (which must not be empty).
    void setLoginType();
    // The password field's placeholder for a method code.
    std::string GetPassInfoByCode(const std::string& code) const;

    // The sign-in button: both fields give up the keyboard; with the account or the password
    // empty the toast "请输入账号\密码" and nothing sent; else the activity toast " 登录中...",
    // the sign-in request, and the screen closed to touches until its answer.
    void loginViewSureButtonClicked(kit::Button& sender);
    // The button to the method list: pushes an OtherLoginView over the list "Type".
    void loginViewotherButtonClicked(kit::Button& sender);
    // Hides the keyboard.
    bool textFieldShouldReturn(kit::TextField& field) override;

    // Switches to the method `record`; the typed texts stay.
    void otherLoginType(const std::shared_ptr<core::HttpDataItem>& record) override;

private:
    void methodListArrived(const std::string& body);
    void signInAnswered(const std::string& body);
    std::shared_ptr<kit::TextField> makeField(const kit::Rect& frame, const std::string& icon);
    // Caption and placeholders for the method `record`; codeKey := its Code.
    void showMethod(const core::HttpDataItem& record);
    // The activity toast off, `message` as a toast.
    void endSignInWith(const std::string& message);

    std::shared_ptr<kit::Label> textLabel_;
    std::shared_ptr<kit::TextField> userTextField_;
    std::shared_ptr<kit::TextField> passTextField_;
    std::string codeKey_;
};

}  // namespace shell
