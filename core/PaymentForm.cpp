/*
 * Shared behaviour of payment forms: moving the form for the keyboard, checking the input, and
 * locking the screen while a payment is sent. confirmForm either toasts a reason or calls send,
 * then tidies the form through finishConfirm. startPayment disables the screen and unlockForm
 * enables it again. The text fields are collected in formFields_ so that the keyboard can be
 * dismissed whichever field holds it.
 */
#include "core/PaymentForm.h"

#include <algorithm>

#include "core/ServerUrl.h"
#include "core/UserDefaultKeys.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Toast.h"

namespace core {

void PaymentForm::textFieldDidBeginEditing(kit::TextField&) {
    auto v = formScreen().view();
    kit::Rect f = v->frame();
    double lift = keyboardLiftY();
    // Only the position changes: x becomes 0, y becomes the lift, and width and height stay as
    // they were.
    kit::View::animate(0.3, [v, f, lift] { v->setFrame({0, lift, f.width(), f.height()}); });
}

void PaymentForm::viewControllerRestore() {
    auto v = formScreen().view();
    kit::Rect f = v->frame();
    kit::View::animate(0.3, [v, f] { v->setFrame({0, kFormY, f.width(), f.height()}); });
    for (auto& field : formFields_)
        field->resignFirstResponder();
}

void PaymentForm::scrollViewWillBeginDragging(kit::ScrollView& view) {
    dragStartOffset_ = view.contentOffset().y;
}

void PaymentForm::scrollViewWillBeginDecelerating(kit::ScrollView& view) {
    // Content flung downwards puts the form back.
    if (view.contentOffset().y < dragStartOffset_)
        viewControllerRestore();
}

void PaymentForm::keepFormField(const std::shared_ptr<kit::TextField>& field) {
    // A reload lays the same cells out again; each field needs dismissing only once.
    if (field && std::find(formFields_.begin(), formFields_.end(), field) == formFields_.end())
        formFields_.push_back(field);
}

std::shared_ptr<kit::TableViewCell> PaymentForm::confirmButtonRow(kit::TableView& table,
                                                                  const std::string& title,
                                                                  const std::string& buttonImage) {
    static const std::string kReuse = "ConfirmCell";
    auto cell = table.dequeue(kReuse);
    cell->setBackgroundColor(kit::Color::clear());
    cell->setAccessoryType(kit::CellAccessory::None);
    bool singlePage = kit::UserDefaults::standard().text(keys::FirstPage) == "0";
    // In the single-page look the caller's buttonImage is ignored.
    cell->setBackgroundView(std::make_shared<kit::ImageView>(
        kit::Image::named(singlePage ? "SingleButton.png" : buttonImage)));
    auto& label = *cell->textLabel();
    label.setText(title);
    label.setTextAlignment(kit::TextAlignment::Center);
    label.setTextColor(kit::Color::white());
    label.setFont(kit::Font::systemFont(22));
    return cell;
}

// Input is disabled before the request starts, so a second tap cannot send the payment twice. The
// lock is not lifted here: the form stays disabled until unlockForm runs, which is needed after a
// failure as much as after a success.
void PaymentForm::startPayment(int number, const std::string& pathFormat, const Form& form) {
    InfoViewController& screen = formScreen();
    if (auto* table = formTable())
        table->setUserInteractionEnabled(false);
    screen.view()->setUserInteractionEnabled(false);
    kit::Toast::showActivity(*screen.view(), " 请稍等...");
    screen.startRequest(number, serverUrl(pathFormat), form, number);
    // Leaving now would tear the payment down before its outcome is shown.
    screen.holdBackWhileRequestRuns(number);
}

void PaymentForm::unlockForm() {
    auto v = formScreen().view();
    kit::Toast::hideActivity(*v);
    if (auto* table = formTable())
        table->setUserInteractionEnabled(true);
    v->setUserInteractionEnabled(true);
}

// The empty-row check comes first, so refusal is called only when no row is reported empty, and
// send only when refusal returns no text.
void PaymentForm::confirmForm(const std::function<std::optional<std::string>()>& refusal,
                              const std::function<void()>& send) {
    kit::View& v = *formScreen().view();
    if (formRows_.firstEmptyRow())
        kit::Toast::show(v, "输入不能为空");
    else if (auto text = refusal())
        kit::Toast::show(v, *text);
    else
        send();
    // Runs on all three paths, also after a refused input.
    finishConfirm();
}

void PaymentForm::finishConfirm() {
    if (formScreen().view()->frame().y() != 0)
        viewControllerRestore();
    // Cleared only after the restore, which walks this list to dismiss the keyboard; clearing it
    // earlier would leave no field to resign.
    formFields_.clear();
    if (auto* table = formTable())
        table->reloadData();
}

}  // namespace core
