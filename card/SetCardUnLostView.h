// SetCardUnLostView: cancels the loss report of a card whose number the user types, with that
// card's query password ("%@/Api/Card/SetCardUnLost", request 2: `account` = the typed card
// number, `password` as typed). Two fields, `userTextField` and `passTextField`, without the
// base's six-character limit; the button "确 认". An answered cancellation empties `InfoTable`.
#pragma once

#include "card/CardOperationView.h"

namespace card {

class SetCardUnLostView : public CardOperationView {
public:
    static constexpr int kRequestNumber = 2;

    SetCardUnLostView();

    const std::shared_ptr<kit::TextField>& userTextField() const { return fields()[0]; }
    const std::shared_ptr<kit::TextField>& passTextField() const { return fields()[1]; }

    // Either field empty toasts "输入不能为空"; otherwise the cancellation goes out.
    void schoolcardXykjgSureButtonClicked();

    // Card numbers and passwords of any length: every edit is accepted.
    bool shouldChangeCharactersInRange(kit::TextField& field, kit::TextRange range,
                                       const std::string& replacement) override;

protected:
    void confirm() override { schoolcardXykjgSureButtonClicked(); }
};

}  // namespace card
