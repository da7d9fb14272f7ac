/*
 * Lays the guide pictures side by side when the view loads, then watches the scroll offset to
 * decide when the user has dragged past the last one. That drag hands the window over to the home
 * root, which replaces this screen. The scroll callback may run many times in one drag, so a flag
 * keeps the handover to a single success.
 */
#include "shell/BootScreenView.h"

#include <string>

#include "kit/base/Lifetime.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"
#include "shell/AppDelegate.h"

namespace shell {

void BootScreenView::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(true);
    auto v = view();
    double w = v->bounds().width();

    auto background = std::make_shared<kit::ImageView>(v->bounds());
    background->setImage(kit::Image::named("bgrepeat"));
    background->setUserInteractionEnabled(true);
    background->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    v->addSubview(background);

    scrollView_ = std::make_shared<kit::ScrollView>(v->bounds());
    scrollView_->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    scrollView_->setPagingEnabled(true);
    // The bounce lets the offset run beyond the content's end; without it the exit condition in
    // scrollViewDidScroll could not be met by dragging.
    scrollView_->setBounces(true);
    scrollView_->setShowsHorizontalScrollIndicator(true);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setContentSize({kPageCount * w + 2, 0});
    scrollView_->setDelegate(sharedAs<kit::ScrollViewDelegate>());
    background->addSubview(scrollView_);

    for (int page = 0; page < kPageCount; ++page) {
        auto picture = std::make_shared<kit::ImageView>(
            kit::Rect{page * w, 0, w, scrollView_->bounds().height()});
        picture->setImage(kit::Image::named(std::to_string(page)));
        picture->setAutoresizingMask(kit::View::FlexibleHeight);
        scrollView_->addSubview(picture);
    }
}

void BootScreenView::scrollViewDidScroll(kit::ScrollView& scrollView) {
    // At rest the last page ends at the content width; one point more is a drag past the end.
    // A drag seldom stops on that very point, so any offset beyond it counts.
    double w = scrollView.bounds().width();
    // With a width of 320 the content is 962 wide: resting at offset 642 gives 962, below 963, and
    // offset 643 leaves.
    if (scrollView.contentOffset().x + w >= scrollView.contentSize().width + 1)
        gotoRootViewController();
}

void BootScreenView::gotoRootViewController() {
    if (left_)
        return;
    auto alive = kit::keepAlive(*this);  // the window lets go of this screen below
    kit::Window* window = isViewLoaded() ? view()->window() : nullptr;
    if (!window)
        if (auto app = AppDelegate::shared())
            window = app->window().get();
    if (!window)
        return;
    // Stays false when no home root could be made, so a later drag tries again.
    left_ = AppDelegate::showHomeRoot(*window);
}

}  // namespace shell
