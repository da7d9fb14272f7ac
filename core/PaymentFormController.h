// PaymentFormController: the payment forms on the function base (the utility-fee base
// PaymentTypeViewController, the merchant payment DoMerchPayView and the agency-fee payment
// AgentPayView): an InfoViewController that is a PaymentForm (the typed values by row, the
// raise for the keyboard and its restore, the lock while a payment runs, the confirm row).
//
// On top of what PaymentForm does, the return key puts the form back too (the view restored,
// the field's keyboard dismissed).
//
// The subclass owns its form table (formTable()) and hands each field it lays out to
// keepFormField().
#pragma once

#include <optional>
#include <string>

#include "core/InfoViewController.h"
#include "core/PaymentForm.h"
#include "kit/base/Json.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"

namespace core {

class PaymentFormController : public InfoViewController,
                              public kit::TableViewDataSource,
                              public kit::TableViewDelegate,
                              public kit::AlertViewDelegate,
                              public PaymentForm {
public:
    bool textFieldShouldReturn(kit::TextField& field) override;

protected:
    InfoViewController& formScreen() override { return *this; }

    // The `msg` of a payment answer (an envelope) when it is a text that is not empty; a
    // missing, empty or non-text one is left to the form's own words.
    static std::optional<std::string> answerMessage(const kit::OptJson& answer);
};

}  // namespace core
