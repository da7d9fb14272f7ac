#include "core/PaymentFormController.h"

#include <algorithm>

#include "core/AnswerValue.h"
#include "core/ServerUrl.h"
#include "core/UserDefaultKeys.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Toast.h"

namespace core {

void PaymentFormController::textFieldDidBeginEditing(kit::TextField&) {
    auto v = view();
    kit::Rect f = v->frame();
    double lift = keyboardLiftY();
    kit::View::animate(0.3, [v, f, lift] { v->setFrame({0, lift, f.width(), f.height()}); });
}

bool PaymentFormController::textFieldShouldReturn(kit::TextField& field) {
    viewControllerRestore();
    field.resignFirstResponder();
    return true;
}

void PaymentFormController::viewControllerRestore() {
    auto v = view();
    kit::Rect f = v->frame();
    kit::View::animate(0.3, [v, f] { v->setFrame({0, kFormY, f.width(), f.height()}); });
    for (auto& field : formFields_)
        field->resignFirstResponder();
}

void PaymentFormController::scrollViewWillBeginDragging(kit::ScrollView& view) {
    dragStartOffset_ = view.contentOffset().y;
}

void PaymentFormController::scrollViewWillBeginDecelerating(kit::ScrollView& view) {
    // Content flung downwards puts the form back.
    if (view.contentOffset().y < dragStartOffset_)
        viewControllerRestore();
}

void PaymentFormController::keepFormField(const std::shared_ptr<kit::TextField>& field) {
    // A reload lays the same cells out again; each field needs dismissing only once.
    if (field && std::find(formFields_.begin(), formFields_.end(), field) == formFields_.end())
        formFields_.push_back(field);
}

std::shared_ptr<kit::TableViewCell> PaymentFormController::confirmButtonRow(
    kit::TableView& table, const std::string& title, const std::string& buttonImage) {
    static const std::string kReuse = "ConfirmCell";
    auto cell = table.dequeue(kReuse);
    cell->setBackgroundColor(kit::Color::clear());
    cell->setAccessoryType(kit::CellAccessory::None);
    bool singlePage = kit::UserDefaults::standard().text(keys::FirstPage) == "0";
    cell->setBackgroundView(std::make_shared<kit::ImageView>(
        kit::Image::named(singlePage ? "SingleButton.png" : buttonImage)));
    auto& label = *cell->textLabel();
    label.setText(title);
    label.setTextAlignment(kit::TextAlignment::Center);
    label.setTextColor(kit::Color::white());
    label.setFont(kit::Font::systemFont(22));
    return cell;
}

void PaymentFormController::startPayment(int number, const std::string& pathFormat,
                                         const Form& form) {
    if (auto* table = formTable())
        table->setUserInteractionEnabled(false);
    view()->setUserInteractionEnabled(false);
    kit::Toast::showActivity(*view(), " 请稍等...");
    startRequest(number, serverUrl(pathFormat), form, number);
    // Leaving now would tear the payment down before its outcome is shown.
    holdBackWhileRequestRuns(number);
}

void PaymentFormController::unlockForm() {
    kit::Toast::hideActivity(*view());
    if (auto* table = formTable())
        table->setUserInteractionEnabled(true);
    view()->setUserInteractionEnabled(true);
}

std::optional<std::string> PaymentFormController::answerMessage(const kit::OptJson& answer) {
    auto msg = member(answer, "msg");
    if (msg && msg->is_string() && !msg->get<std::string>().empty())
        return msg->get<std::string>();
    return std::nullopt;
}

void PaymentFormController::finishConfirm() {
    if (view()->frame().y() != 0)
        viewControllerRestore();
    formFields_.clear();
    if (auto* table = formTable())
        table->reloadData();
}

}  // namespace core
