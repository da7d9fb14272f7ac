// PaymentForm: what every payment form does alike, whatever base screen it stands on (the
// function base through PaymentFormController, the list base in card::TransferRechargeView):
// the typed values, the form's place while the keyboard is up, the lock while a payment runs
// and the confirm row.
//
// - The texts typed live in formRows() by row, so a reloaded or reused cell shows its own row.
// - A field that begins editing lifts the view to (0, keyboardLiftY()) in 0.3 s, keeping its
//   size. viewControllerRestore (the text field cells' restore callback, a drag that starts
//   decelerating with the content pulled down, and whatever else the form restores on) puts it
//   back to (0, kFormY), under the opaque bar where it opened, and ends editing in every field
//   of formFields().
// - startPayment sends a payment: the activity toast " 请稍等...", the form table and the view
//   take no touches, and the back button is held while the request runs, so its outcome is
//   shown; unlockForm, for the answer or the failure, gives the touches back and hides the toast.
// - confirmForm is a confirm tap: "输入不能为空" while a form row is empty, else the form's own
//   refusal when it has one (no tool chosen, an amount out of range), else the payment is sent;
//   every tap ends with finishConfirm: the form put back when the view is shifted, formFields()
//   emptied and the form table reloaded (which collects the fields again).
// - confirmButtonRow is the confirm row a form ends with.
//
// The screen names itself (formScreen()) and its form table (formTable()), and hands each field
// it lays out to keepFormField().
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/FormData.h"
#include "core/FormRows.h"
#include "core/InfoViewController.h"
#include "core/TextFieldCell.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"

namespace core {

class PaymentForm : public virtual kit::ScrollViewDelegate,
                    public kit::TextFieldDelegate,
                    public RestoreDelegate {
public:
    // Where the view lies under the opaque navigation bar, and where restoring puts it.
    static constexpr double kFormY = 64;

    const FormRows& formRows() const { return formRows_; }
    // The fields of the form rows laid out since the last confirm, in layout order, each once.
    const std::vector<std::shared_ptr<kit::TextField>>& formFields() const { return formFields_; }

    void textFieldDidBeginEditing(kit::TextField& field) override;
    void viewControllerRestore() override;
    void scrollViewWillBeginDragging(kit::ScrollView& view) override;
    void scrollViewWillBeginDecelerating(kit::ScrollView& view) override;

protected:
    PaymentForm() = default;

    // The screen the form is (its view is lifted and locked, its requests carry the payment).
    virtual InfoViewController& formScreen() = 0;
    // The y the view is lifted to while a field is edited.
    virtual double keyboardLiftY() const { return -80; }
    // The form table; null before the build.
    virtual kit::TableView* formTable() const = 0;

    FormRows& mutableFormRows() { return formRows_; }
    // Adds a laid-out field to formFields() (once).
    void keepFormField(const std::shared_ptr<kit::TextField>& field);
    // The confirm row: `title` centred, white, 22 points, on the button image of the look
    // switch ("SingleButton.png" when the user default `FirstPage` is "0", else `buttonImage`),
    // reused under "ConfirmCell".
    std::shared_ptr<kit::TableViewCell> confirmButtonRow(kit::TableView& table,
                                                         const std::string& title,
                                                         const std::string& buttonImage);

    // Sends payment request `number` (the tag too) to the server path `pathFormat` ("%@/Api/...")
    // with the form locked.
    void startPayment(int number, const std::string& pathFormat, const Form& form);
    // The payment's answer or failure came: touches back, activity toast gone.
    void unlockForm();
    // A confirm tap (see above): `refusal` gives the toast that stops a form whose rows are all
    // filled, or nothing; `send` starts the payment.
    void confirmForm(const std::function<std::optional<std::string>()>& refusal,
                     const std::function<void()>& send);
    void finishConfirm();

private:
    FormRows formRows_;
    std::vector<std::shared_ptr<kit::TextField>> formFields_;
    double dragStartOffset_ = 0;
};

}  // namespace core
