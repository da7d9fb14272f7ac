// TextFieldCell: a form row holding one text field, and the callback role RestoreDelegate of the
// form screens that put themselves back after editing.
//
// The cell makes and owns its field (x 0, y 10, the cell's width less 20 by 40 points, rounded
// border, clear button always shown, text centred vertically); screens set the field's delegate,
// tag, placeholder and secure entry. `restoreDelegate` is the form screen, not owned.
#pragma once

#include <memory>
#include <string>

#include "kit/ui/TableViewCell.h"
#include "kit/ui/TextField.h"

namespace core {

class RestoreDelegate {
public:
    virtual ~RestoreDelegate() = default;
    // Put the form back after editing: its view in place, every field's keyboard dismissed.
    virtual void viewControllerRestore() = 0;
};

class TextFieldCell : public kit::TableViewCell {
public:
    explicit TextFieldCell(kit::CellStyle style = kit::CellStyle::Default,
                           const std::string& reuseIdentifier = "");

    const std::shared_ptr<kit::TextField>& textField() const { return textField_; }
    std::shared_ptr<RestoreDelegate> restoreDelegate() const { return restoreDelegate_.lock(); }
    void setRestoreDelegate(std::weak_ptr<RestoreDelegate> d) { restoreDelegate_ = std::move(d); }

    // Tells the restore delegate (when set), then ends editing in the key window, dismissing
    // every keyboard.
    void finishAction();

private:
    std::shared_ptr<kit::TextField> textField_;
    std::weak_ptr<RestoreDelegate> restoreDelegate_;
};

}  // namespace core
