// SetCardLostView: reports the signed-in user's campus card lost, proven by the card's query
// password ("%@/Api/Card/SetCardLost", request 8: `account` = user default `accountKey`,
// `password` as typed). One field, `passTextField`, under the base's six-character limit; the
// button "确认挂失". An answered report empties `InfoTable`, so that the card state is loaded
// anew by the next screen that needs it.
#pragma once

#include "card/CardOperationView.h"

namespace card {

class SetCardLostView : public CardOperationView {
public:
    static constexpr int kRequestNumber = 8;

    SetCardLostView();

    const std::shared_ptr<kit::TextField>& passTextField() const { return fields()[0]; }

    // The password field gives up the keyboard; an empty password toasts "请输入密码";
    // otherwise the report goes out.
    void schoolcardXykgsSureButtonClicked();

protected:
    void confirm() override { schoolcardXykgsSureButtonClicked(); }
};

}  // namespace card
