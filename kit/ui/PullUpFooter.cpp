/*
 * The footer follows its scroll view through an observer and moves between three states. Scrolling
 * during a drag switches Normal and Pulling, the lift may start Refreshing, and endRefreshing
 * returns to Normal. The bottom inset it adds is remembered in addedInset_, so that exactly this
 * amount can be taken back and is left out of the pull distance. A footer must be held by a
 * shared_ptr before it is attached.
 */
#include "kit/ui/PullUpFooter.h"
#include "kit/base/Lifetime.h"

#include <algorithm>

namespace kit {

PullUpFooter::PullUpFooter() : View(Rect(0, 0, 320, kHeight)) {
    status_ = std::make_shared<Label>(Rect(0, 0, 320, kHeight));
    status_->setTextAlignment(TextAlignment::Center);
    status_->setFont(Font::systemFont(13));
    status_->setTextColor(Color::gray());
    status_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    addSubview(status_);
    spinner_ = std::make_shared<ActivityIndicator>(ActivityIndicatorStyle::Gray,
                                                   Rect(60, (kHeight - 20) / 2, 20, 20));
    addSubview(spinner_);
    setAutoresizingMask(FlexibleWidth);
    setState(State::Normal);
}

PullUpFooter::~PullUpFooter() {
    // The observer is removed here too, for a footer that is destroyed without detach().
    if (auto v = scrollView(); v && observer_)
        v->removeObserver(observer_);
}

std::shared_ptr<ScrollView> PullUpFooter::scrollView() const {
    return std::static_pointer_cast<ScrollView>(scrollView_.lock());
}

void PullUpFooter::attach(ScrollView& scrollView) {
    detach();
    scrollView_ = scrollView.weak_from_this();
    // The scroll view stores this callback, so a strong reference in it would keep the footer
    // alive for as long as it stays registered.
    std::weak_ptr<View> weak = weak_from_this();
    observer_ = scrollView.addObserver([weak](ScrollView&, ScrollView::Event e) {
        if (auto self = std::static_pointer_cast<PullUpFooter>(weak.lock()))
            self->observe(e);
    });
    scrollView.addSubview(shared_from_this());
    place();
}

void PullUpFooter::detach() {
    auto view = scrollView();
    // The link is cut before the view is changed, so code reached from the calls below already
    // finds the footer unattached.
    scrollView_.reset();
    if (!view)
        return;
    // Leaving the superview may release the last outside reference, and state_ is still written
    // after that.
    auto alive = keepAlive(*this);
    view->removeObserver(observer_);
    observer_ = 0;
    if (addedInset_ != 0) {
        EdgeInsets inset = view->contentInset();
        // Only the footer's own share is subtracted, so an inset set by others stays.
        inset.bottom -= addedInset_;
        view->setContentInset(inset);
        addedInset_ = 0;
    }
    if (superview() == view.get())
        removeFromSuperview();
    state_ = State::Normal;
}

double PullUpFooter::pullDistance() const {
    auto view = scrollView();
    if (!view)
        return 0;
    const ScrollView& v = *view;
    double end = std::max(v.contentSize().height, v.bounds().height());
    // With content 1000 high in a view of 500, offset 570 gives 570 + 500 - 1000 = 70, past the 65
    // needed. While refreshing, the added 65 is taken off and the same offset gives 5.
    return v.contentOffset().y + v.bounds().height() - end - addedInset_;
}

void PullUpFooter::place() {
    auto view = scrollView();
    if (!view)
        return;
    const ScrollView& v = *view;
    double y = std::max(v.contentSize().height, v.bounds().height());
    setFrame({0, y, v.bounds().width(), kHeight});
}

void PullUpFooter::observe(ScrollView::Event e) {
    switch (e) {
        case ScrollView::Event::ContentSizeChanged:
            place();
            break;
        case ScrollView::Event::DidScroll:
            // Only a drag changes the text; offsets set by code or while settling leave the state
            // alone.
            if (auto v = scrollView(); state_ != State::Refreshing && v && v->isDragging())
                setState(pullDistance() > kHeight ? State::Pulling : State::Normal);
            break;
        case ScrollView::Event::DidEndDragging:
            // The distance is measured again at the lift, so the decision does not depend on
            // Pulling having been set.
            if (state_ != State::Refreshing && pullDistance() > kHeight)
                beginRefreshing();
            break;
        default:
            break;
    }
}

void PullUpFooter::beginRefreshing() {
    auto view = scrollView();
    if (!view || state_ == State::Refreshing || isHidden())
        return;
    auto alive = keepAlive(*this);
    place();
    ScrollView& v = *view;
    // Keep the footer in sight below the content (or below a content shorter than the view).
    addedInset_ = kHeight + std::max(0.0, v.bounds().height() - v.contentSize().height);
    // Content 300 high in a view of 500 adds 65 + 200 = 265. With no other inset the offset can
    // then rest at 300 + 265 - 500 = 65, which shows the footer at 500 to 565.
    EdgeInsets inset = v.contentInset();
    inset.bottom += addedInset_;
    v.setContentInset(inset);
    setState(State::Refreshing);
    // The delegate comes last because it may call endRefreshing() at once, which needs the state
    // and the added inset already in place.
    if (auto d = delegate())
        d->refreshViewBeginRefreshing(*this);
}

void PullUpFooter::endRefreshing() {
    if (state_ != State::Refreshing)
        return;
    setState(State::Normal);
    auto view = scrollView();
    if (!view) {
        addedInset_ = 0;
        return;
    }
    ScrollView& v = *view;
    EdgeInsets inset = v.contentInset();
    inset.bottom -= addedInset_;
    addedInset_ = 0;
    v.setContentInset(inset);
    Point o = v.contentOffset();
    // Changing the inset does not move the offset, so a view resting on the footer has to be
    // brought back inside its new, shorter range.
    o.y = std::clamp(o.y, v.minContentOffset().y, v.maxContentOffset().y);
    v.setContentOffset(o);
    place();
}

void PullUpFooter::setState(State s) {
    state_ = s;
    switch (s) {
        case State::Normal:
            status_->setText("上拉加载更多");
            spinner_->stopAnimating();
            break;
        case State::Pulling:
            status_->setText("松开即可加载");
            spinner_->stopAnimating();
            break;
        case State::Refreshing:
            status_->setText("正在加载...");
            spinner_->startAnimating();
            break;
    }
}

}  // namespace kit
