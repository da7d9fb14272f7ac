#include "card/SetCardLostView.h"

#include "core/Session.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/Toast.h"

namespace card {

// The password has to stay the first field, because passTextField() reads fields()[0].
SetCardLostView::SetCardLostView()
    : CardOperationView({.fields = {{"请输入校园卡查询密码", "form_ico_ps", true}},
                         .confirmTitle = "确认挂失",
                         .requestNumber = kRequestNumber,
                         .path = "%@/Api/Card/SetCardLost",
                         .busyText = " 挂失中...",
                         .failureText = "挂失失败...",
                         .emptiesInfoTable = true,
                         .stopsIndicator = true}) {}

void SetCardLostView::schoolcardXykgsSureButtonClicked() {
    auto& field = *passTextField();
    field.resignFirstResponder();
    if (field.text().empty()) {
        kit::Toast::show(*view(), "请输入密码");
        return;
    }
    sendOperation({core::Session::accountField(), {"password", field.text()}});
}

}  // namespace card
