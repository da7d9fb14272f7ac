#include "card/SideslipViewController.h"

#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TapGestureRecognizer.h"

namespace card {

namespace {

constexpr double kPanelWidth = 120;
// How far the panel reaches up above the view: the status bar and the navigation bar.
constexpr double kPanelTop = 64;

}  // namespace

void SideslipViewController::viewDidLoad() {
    core::schoolcardViewController::viewDidLoad();
    tableView()->setShowsVerticalScrollIndicator(false);
    addFooter();
}

std::shared_ptr<kit::View> SideslipViewController::viewForHeaderInSection(kit::TableView&, int) {
    return std::make_shared<kit::View>();
}

std::shared_ptr<kit::View> SideslipViewController::viewForFooterInSection(kit::TableView&, int) {
    return std::make_shared<kit::View>();
}

// Treats failed requests alike, whatever their number; a subclass with several kinds of request
// overrides this to tell them apart.
void SideslipViewController::downLoadFailed(core::HttpDownLoad& request) {
    if (aiv())
        aiv()->stopAnimating();
    core::schoolcardViewController::downLoadFailed(request);
}

void SideslipViewController::sideslipViewControllerUI() {
    auto& v = *view();
    kit::Rect bounds = v.bounds();

    auto typeButton =
        std::make_shared<kit::Button>(kit::ButtonType::Custom, kit::Rect(0, 0, 30, 30));
    typeButton->setBackgroundImage(kit::Image::named("type_icon_click"));
    typeButton->addTarget(this, &SideslipViewController::rightBarButtonItemClick);
    navigationItem().setRightBarButtonItem(std::make_shared<kit::BarButtonItem>(typeButton));

    // One recognizer per direction; both share a handler, which reads the direction back from the
    // recognizer it is given.
    for (auto direction : {kit::SwipeGestureRecognizer::Left, kit::SwipeGestureRecognizer::Right}) {
        auto swipe = std::make_shared<kit::SwipeGestureRecognizer>();
        swipe->setDirection(direction);
        swipe->addTarget(this, &SideslipViewController::handleSwipeFrom);
        v.addGestureRecognizer(swipe);
    }

    // Just beyond the right edge, from the top of the screen (behind the status bar and the
    // navigation bar, which sit above the view) down to its bottom.
    panel_ = std::make_shared<kit::View>(
        kit::Rect(bounds.width(), -kPanelTop, kPanelWidth, bounds.height() + kPanelTop));
    panel_->setBackgroundColor(kit::Color::black());
    // The panel and the overlay follow the view's height (the view is placed under the bar
    // after it is built), never its width: opened, the view grows by the panel's width.
    panel_->setAutoresizingMask(kit::View::FlexibleHeight);
    panel_->setUserInteractionEnabled(true);
    typeAiv_ = std::make_shared<kit::ActivityIndicator>(kit::ActivityIndicatorStyle::WhiteLarge);
    typeAiv_->setColor(kit::Color::white());
    typeAiv_->setCenter({52.5, 100});
    typeAiv_->startAnimating();
    panel_->addSubview(typeAiv_);
    kit::Rect panelBounds = panel_->bounds();
    typeTableView_ = std::make_shared<kit::TableView>(
        kit::Rect(0, 50, panelBounds.width(), panelBounds.height() - 40), kit::TableStyle::Plain);
    typeTableView_->setBounces(false);
    typeTableView_->setAutoresizingMask(kit::View::FlexibleHeight);
    typeTableView_->setHidden(true);
    typeTableView_->setBackgroundColor(kit::Color::clear());
    auto end = std::make_shared<kit::View>();
    end->setBackgroundColor(kit::Color::black());
    typeTableView_->setTableFooterView(end);
    typeTableView_->setDataSource(sharedAs<kit::TableViewDataSource>());
    typeTableView_->setDelegate(sharedAs<kit::TableViewDelegate>());
    panel_->addSubview(typeTableView_);
    v.addSubview(panel_);

    // Added last, so it lies above the content and takes its taps. Its width stays that of the
    // view at this moment: with a view 320 wide it covers x 0 to 320, while the panel takes 320 to
    // 440 and stays free for touches when open.
    tapGesView_ = std::make_shared<kit::View>(bounds);
    tapGesView_->setBackgroundColor(kit::Color::lightGray());
    tapGesView_->setAutoresizingMask(kit::View::FlexibleHeight);
    tapGesView_->setAlpha(0);
    tapGesView_->setHidden(true);
    tapGesView_->setUserInteractionEnabled(true);
    auto tap = std::make_shared<kit::TapGestureRecognizer>();
    tap->addTarget(this, &SideslipViewController::tapGes);
    tapGesView_->addGestureRecognizer(tap);
    v.addSubview(tapGesView_);
}

kit::Rect SideslipViewController::restingFrame() {
    if (auto nav = navigationController())
        return nav->contentFrame();
    kit::Rect frame = view()->frame();
    return {0, frame.minY(), frame.width(), frame.height()};
}

// Derived from widths: 320 against a resting 320 is closed, 440 against 320 is open.
bool SideslipViewController::isPanelOpen() {
    return view()->frame().width() > restingFrame().width();
}

// At rest the view's x is 0, which asks for opening; opened it is -120, which asks for closing.
void SideslipViewController::rightBarButtonItemClick() {
    animateWithDuration(view()->frame().minX() >= 0 ? kit::SwipeGestureRecognizer::Left
                                                    : kit::SwipeGestureRecognizer::Right);
}

void SideslipViewController::handleSwipeFrom(kit::SwipeGestureRecognizer& recognizer) {
    animateWithDuration(recognizer.direction());
}

void SideslipViewController::tapGes() {
    if (isPanelOpen())
        animateWithDuration(kit::SwipeGestureRecognizer::Right);
}

// With a navigation controller the target comes from its content frame, not from the view's
// current frame, so a repeated left swipe does not shift the view further. A resting frame 320
// wide at x 0 opens to x -120 and width 440.
void SideslipViewController::animateWithDuration(unsigned direction) {
    bool open = direction == kit::SwipeGestureRecognizer::Left;
    auto& v = *view();
    kit::Rect resting = restingFrame();
    auto nav = navigationController();
    kit::View::animate(0.3, [&] {
        if (open)
            v.setFrame({resting.minX() - kPanelWidth, resting.minY(), resting.width() + kPanelWidth,
                        resting.height()});
        else
            v.setFrame(resting);
        if (nav) {
            // Read after the view has its new frame, so the bar gets the same x.
            auto& bar = *nav->navigationBar();
            kit::Rect barFrame = bar.frame();
            bar.setFrame({v.frame().minX(), barFrame.minY(), barFrame.width(), barFrame.height()});
        }
        if (tapGesView_) {
            tapGesView_->setAlpha(open ? 0.5 : 0);
            tapGesView_->setHidden(!open);
        }
    });
    // Uses the view's new bounds, hence after the block. With a top of 125 and a view 504 high the
    // table becomes 379 high.
    if (auto table = tableView()) {
        double top = table->frame().minY();
        table->setFrame({0, top, v.bounds().width(), v.bounds().height() - top});
    }
}

}  // namespace card
