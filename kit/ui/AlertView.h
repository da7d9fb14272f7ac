// AlertView: a modal message with a title, a text and buttons, answered through its delegate.
//
// Buttons are numbered in order: the cancel button first (index 0) when there is one, then the
// other buttons. show() puts the alert on screen above everything (headless: in the list of
// shown alerts, newest last, which the renderer draws and tests read); the list owns a shown
// alert. A press of a button (pressButton: the user, or the Driver) tells the delegate
// clickedButtonAtIndex and then dismisses the alert (didDismissWithButtonIndex);
// dismissWithClickedButtonIndex() dismisses it without the click. The delegate is held without
// owning it. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kit {

class AlertView;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void clickedButtonAtIndex(AlertView& alert, int index) { (void)alert, (void)index; }
    virtual void didDismissWithButtonIndex(AlertView& alert, int index) {
        (void)alert, (void)index;
    }
};

class AlertView : public std::enable_shared_from_this<AlertView> {
public:
    AlertView() = default;
    // An empty cancel title means no cancel button; empty other titles are left out.
    AlertView(const std::string& title, const std::string& message,
              std::weak_ptr<AlertViewDelegate> delegate, const std::string& cancelButtonTitle,
              const std::vector<std::string>& otherButtonTitles = {});

    const std::string& title() const { return title_; }
    void setTitle(const std::string& t) { title_ = t; }
    const std::string& message() const { return message_; }
    void setMessage(const std::string& m) { message_ = m; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AlertViewDelegate> d) { delegate_ = std::move(d); }

    int addButtonWithTitle(const std::string& title);
    int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
    // "" for an index out of range.
    std::string buttonTitleAtIndex(int index) const;
    const std::vector<std::string>& buttonTitles() const { return buttons_; }
    int cancelButtonIndex() const { return cancelIndex_; }  // -1 when none
    // -1 when there is no button of that title.
    int indexOfButtonWithTitle(const std::string& title) const;

    // In a window that plays animations in time the alert comes in over kAppearSeconds (drawn
    // fading in); it takes button presses at once.
    void show();
    static constexpr double kAppearSeconds = 0.2;
    bool isVisible() const;
    void dismissWithClickedButtonIndex(int index, bool animated);
    // The user presses the button; false when the alert is not shown or has no such button.
    bool pressButton(int index);
    bool pressButtonWithTitle(const std::string& title);

    static bool isOneShown();
    static std::vector<std::shared_ptr<AlertView>> shownAlerts();
    // The newest shown alert, or null.
    static std::shared_ptr<AlertView> topAlert();
    // Takes every alert off the screen without telling their delegates (tests, between cases).
    static void resetShown();

private:
    std::string title_;
    std::string message_;
    int tag_ = 0;
    std::weak_ptr<AlertViewDelegate> delegate_;
    std::vector<std::string> buttons_;
    int cancelIndex_ = -1;
};

}  // namespace kit
