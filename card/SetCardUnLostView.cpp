/*
 * Configures the shared operation screen for cancelling a loss report; its confirm step sends the
 * card number and password as typed, once both are filled in.
 */
#include "card/SetCardUnLostView.h"

#include "kit/ui/Toast.h"

namespace card {

SetCardUnLostView::SetCardUnLostView()
    : CardOperationView({.fields = {{"请输入校园卡号", "form_ico_user", false},
                                    {"请输入校园卡查询密码", "form_ico_ps", true}},
                         .confirmTitle = "确 认",
                         .requestNumber = kRequestNumber,
                         .path = "%@/Api/Card/SetCardUnLost",
                         .busyText = " 解挂中...",
                         .failureText = "解挂失败...",
                         .emptiesInfoTable = true,
                         .stopsIndicator = false}) {}

void SetCardUnLostView::schoolcardXykjgSureButtonClicked() {
    const std::string& card = userTextField()->text();
    const std::string& password = passTextField()->text();
    // Either empty field stops the request, with one message for both.
    if (card.empty() || password.empty()) {
        kit::Toast::show(*view(), "输入不能为空");
        return;
    }
    sendOperation({{"account", card}, {"password", password}});
}

// Lifts the base's six-character limit for both fields, so a card number can run past position 6.
bool SetCardUnLostView::shouldChangeCharactersInRange(kit::TextField&, kit::TextRange,
                                                      const std::string&) {
    return true;
}

}  // namespace card
