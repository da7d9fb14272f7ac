// SerchUserView: the person lookup: a field for a student or staff number whose search button
// (the field's right view) opens BasicInfoView for the number as typed. An empty field shows
// the alert "请输入用户信息" and opens nothing; the return key only hides the keyboard. The
// search block sits a quarter down the view, laid out in whole-number fractions of the view's
// width and height. Back pops to the root with the tab bar shown.
//
// The screen owns its views; the holder screen it pushes is the navigation controller's.
#pragma once

#include <memory>
#include <string>

#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

namespace card {

class SerchUserView : public kit::ViewController, public kit::TextFieldDelegate {
public:
    static constexpr int kAlertTag = 100;

    SerchUserView() = default;

    const std::shared_ptr<kit::TextField>& searchBar() const { return searchBar_; }
    // The search button in the field's right view.
    const std::shared_ptr<kit::Button>& searchButton() const { return searchButton_; }
    const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }

    void viewDidLoad() override;
    void setTitle(const std::string& title) override;
    bool textFieldShouldReturn(kit::TextField& field) override;
    virtual void backAction();
    void goBasicInfoView();

private:
    std::shared_ptr<kit::TextField> searchBar_;
    std::shared_ptr<kit::Button> searchButton_;
    std::shared_ptr<kit::Label> titleLabel_;
};

}  // namespace card
