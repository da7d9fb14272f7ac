// PullUpFooter: "pull up to load more" below the end of a table (any scroll view).
//
// Attached, the footer lies just below the content (or below the view's bottom when the
// content is shorter), as wide as the view, kHeight high. When the user drags the content up
// past its end by more than kHeight and lets go, the footer starts refreshing: the view's bottom
// inset grows so the footer stays in sight, and the delegate is told refreshViewBeginRefreshing.
// No new refresh starts until endRefreshing(). A hidden footer starts nothing. The scroll view
// owns the attached footer as a subview; the footer knows the view without owning it, and
// detach() (the owner's teardown) takes it off and stops it. The delegate is held without
// owning it.
#pragma once

#include <cstdint>
#include <memory>

#include "kit/ui/ActivityIndicator.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"

namespace kit {

class PullUpFooter;

class PullUpFooterDelegate {
public:
    virtual ~PullUpFooterDelegate() = default;
    virtual void refreshViewBeginRefreshing(PullUpFooter& footer) = 0;
};

class PullUpFooter : public View {
public:
    enum class State { Normal, Pulling, Refreshing };
    static constexpr double kHeight = 65;

    PullUpFooter();
    ~PullUpFooter() override;

    void attach(ScrollView& scrollView);
    void detach();
    // The view the footer is attached to (null when none, or when it has gone).
    std::shared_ptr<ScrollView> scrollView() const;

    std::shared_ptr<PullUpFooterDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PullUpFooterDelegate> d) { delegate_ = std::move(d); }

    State state() const { return state_; }
    bool isRefreshing() const { return state_ == State::Refreshing; }
    // Starts refreshing as a pull would (when attached, shown and not refreshing already).
    void beginRefreshing();
    void endRefreshing();

    // How far the content is pulled past its end now.
    double pullDistance() const;
    const std::shared_ptr<Label>& statusLabel() const { return status_; }

private:
    void observe(ScrollView::Event e);
    void place();
    void setState(State s);

    std::weak_ptr<View> scrollView_;
    uint64_t observer_ = 0;
    std::weak_ptr<PullUpFooterDelegate> delegate_;
    State state_ = State::Normal;
    double addedInset_ = 0;
    std::shared_ptr<Label> status_;
    std::shared_ptr<ActivityIndicator> spinner_;
};

}  // namespace kit
