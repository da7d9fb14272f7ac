// CardOperationView: the card-operation forms on SchoolCardView: the loss report, the loss
// cancellation and the query-password change, each a subclass that gives its Traits (fields,
// confirm title, request and texts) and its confirm action (the input checks and the form).
//
// The form: the fields one below the other in `scrollView`, each with its icon and this screen
// as its delegate, then the confirm button.
//
// sendOperation() shows the activity toast, posts the form on the operation's request and
// closes the view to touches until the answer. The answer is read directly as JSON: an object
// shows its `msg` as a toast whatever `success` says (and, for the operations that change the
// card's state, empties `InfoTable` so that the next screen loads the record anew); any other
// body shows the operation's failure text and keeps the table. A failed request shows
// "连接失败...". After either the view takes touches again; the fields keep their text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "card/SchoolCardView.h"
#include "core/FormData.h"
#include "kit/ui/Button.h"

namespace card {

class CardOperationView : public SchoolCardView {
public:
    struct Field {
        std::string placeholder;
        std::string icon;
        bool secure = false;
    };
    struct Traits {
        std::vector<Field> fields;  // top to bottom
        std::string confirmTitle;
        int requestNumber = 0;    // also the request's tag
        std::string path;         // "%@/Api/Card/..."
        std::string busyText;     // the activity toast while the request runs
        std::string failureText;  // for an answer that is not a JSON object
        bool emptiesInfoTable = false;
        bool stopsIndicator = false;
    };

    explicit CardOperationView(Traits traits);

    const Traits& traits() const { return traits_; }
    // The form's fields in the order of Traits::fields (empty before the view is loaded).
    const std::vector<std::shared_ptr<kit::TextField>>& fields() const { return fields_; }
    const std::shared_ptr<kit::Button>& confirmButton() const { return confirmButton_; }

    // The base build, then the form.
    void viewDidLoad() override;

    void downLoadComplete(core::HttpDownLoad& request) override;
    void downLoadFailed(core::HttpDownLoad& request) override;

protected:
    // The confirm button's action.
    virtual void confirm() = 0;
    // The activity toast, the operation's request with `form` (the session token added), and
    // the view closed to touches.
    void sendOperation(core::Form form);

private:
    void finishRequest();

    Traits traits_;
    std::vector<std::shared_ptr<kit::TextField>> fields_;
    std::shared_ptr<kit::Button> confirmButton_;
};

}  // namespace card
