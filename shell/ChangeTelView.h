// ChangeTelView: the phone binding, a function of the settings group: sends a new mobile phone
// number for the signed-in user, confirmed by the card's query password.
//
// The form shows the user's name and number (user defaults `userName`, `snoKey`), the phone
// field (filled with `phoneKey`), the password field (secure) and the button "绑定手机号",
// laid out in fractions of a 320 by 560 point design. The button checks only the lengths (in
// characters): a phone of exactly 11 and a password of exactly 6, else a toast and nothing
// sent; then it posts "%@/Api/Account/UpdatePhone" (request and tag 88) with the session
// token, `phone`, `password` (the query password as typed, the server's contract: it goes out
// only in this request and is never stored or shown) and `systemUserID`. The answer's `msg`
// is shown in an alert (tag 1 when the truth reading of `success` holds, else 0); a failure
// shows "网络超时". The stored `phoneKey` is left as the sign-in wrote it.
//
// The screen owns its fields, labels and button (through its view) and its request objects
// (through `dataDict`); the fields hold it as their delegate without owning it.
#pragma once

#include <memory>

#include "core/ViewController.h"
#include "kit/ui/Button.h"
#include "kit/ui/TextField.h"

namespace shell {

class ChangeTelView : public core::ViewController, public kit::TextFieldDelegate {
public:
    static constexpr int kBindRequest = 88;
    static constexpr int kBindTag = 88;
    static constexpr size_t kPhoneLength = 11;
    static constexpr size_t kPasswordLength = 6;

    // Title "手机设置".
    ChangeTelView();

    // The base build (its indicator stopped), then the form.
    void viewDidLoad() override;

    const std::shared_ptr<kit::TextField>& userTextField() const { return userTextField_; }
    const std::shared_ptr<kit::TextField>& passTextField() const { return passTextField_; }

    // The binding button: the length checks, then the request; both fields give up the
    // keyboard in every case.
    void ButtonClicked(kit::Button& sender);
    void startDownload(int number);
    void downLoadComplete(core::HttpDownLoad& request) override;
    // Stops the indicator and shows the toast "网络超时".
    void downLoadFailed(core::HttpDownLoad& request) override;
    // Hides the keyboard.
    bool textFieldShouldReturn(kit::TextField& field) override;

private:
    std::shared_ptr<kit::TextField> makeField(const kit::Rect& frame, const char* placeholder,
                                              const char* icon);

    std::shared_ptr<kit::TextField> userTextField_;
    std::shared_ptr<kit::TextField> passTextField_;
};

}  // namespace shell
