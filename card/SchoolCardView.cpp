/*
 * Runs the shared part of a card-operation screen: it builds the views, fills the header from
 * stored or fetched data and governs the form's fields. viewDidLoad starts the photo, then either
 * shows the stored record or requests one; both paths, when a record is found, go through
 * displayHeaderInformation and reveal the scroll view. Photo and record arrive through separate
 * callbacks, so neither may count on the other having finished. The callbacks use the views made
 * in viewDidLoad, which therefore has to run first.
 */
#include "card/SchoolCardView.h"

#include "card/CardHolderHeader.h"
#include "card/CardScreenChrome.h"
#include "card/HolderPhoto.h"
#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/BackToMenu.h"
#include "core/Database.h"
#include "core/GetsJSONValues.h"
#include "core/Helper.h"
#include "core/ScreenChrome.h"
#include "core/ServerUrl.h"
#include "core/Session.h"
#include "core/UserDefaultKeys.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/Image.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Toast.h"

namespace card {

namespace {

// The read, delete and insert calls share this name, so they work on the same table.
constexpr const char* kInfoTable = "InfoTable";

}  // namespace

void SchoolCardView::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    auto& v = *view();
    double w = v.bounds().width();
    setTitleLabel(CardScreenChrome::install(*this, [this] { backAction(); }));

    scrollView_ = std::make_shared<kit::ScrollView>(kit::Rect{0, 0, w, v.bounds().height()});
    scrollView_->setContentSize({0, kContentHeight});
    scrollView_->setDelegate(sharedAs<kit::ScrollViewDelegate>());
    scrollView_->setHidden(true);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    v.addSubview(scrollView_);

    auto header = CardHolderHeader::make(*scrollView_, w, {80, 16, 12});
    headImage_ = header.headImage;
    cardNameLabel_ = header.cardNameLabel;
    cardStatusLabel_ = header.cardStatusLabel;

    setAiv(core::ScreenChrome::installIndicator(v));

    // Comes after the header is built, because the photo goes into headImage_, and before the
    // record check, whose early return would skip it.
    startImageDownLoad();

    core::ItemList stored = core::Database::shared().readItem(0, 10, kInfoTable);
    // With nothing stored, the steps below are left to the request's callbacks: HttpInfoComplete
    // shows the record, and HttpInfoFailed only stops the indicator.
    if (stored.empty()) {
        startInfoDownLoad(kInfoRequestNumber);
        return;
    }
    displayHeaderInformation(stored);
    aiv()->stopAnimating();
    scrollView_->setHidden(false);
}

void SchoolCardView::viewWillAppear(bool animated) {
    kit::ViewController::viewWillAppear(animated);
    // The three views are assigned together in viewDidLoad, so testing one of them covers all.
    if (!headImage_)
        return;
    headImage_->setHidden(false);
    cardNameLabel_->setHidden(false);
    cardStatusLabel_->setHidden(false);
}

void SchoolCardView::setTitle(const std::string& title) {
    kit::ViewController::setTitle(title);
    showTitle(title);
}

void SchoolCardView::startImageDownLoad() {
    HolderPhoto::showOrFetch(core::keys::Sno, *headImage_, dataDict(),
                             sharedAs<core::ImageDownLoadDelegate>());
}

void SchoolCardView::imageDownloadComplete(core::ImageDownLoad&) {
    // The outcome is judged by whether the cache can now supply the photo; the download object
    // itself is not consulted. Failure hides the name and state too, even if the record is already
    // on display.
    if (HolderPhoto::showCached(core::keys::Sno, *headImage_)) {
        headImage_->setHidden(false);
        return;
    }
    headImage_->setHidden(true);
    cardNameLabel_->setHidden(true);
    cardStatusLabel_->setHidden(true);
}

void SchoolCardView::startInfoDownLoad(int number) {
    core::Form form{core::Session::accountField(), core::Session::tokenField()};
    auto request = dataDict().request(number);
    // Registering as infoDelegate brings the answer to HttpInfoComplete, which leaves
    // downLoadComplete free for the subclasses' own requests. It is set before the download starts
    // so that the answer has a receiver.
    request->setInfoDelegate(sharedAs<core::HttpInfoDelegate>());
    request->downLoadWithUrl(core::serverUrl("%@/Api/Card/GetCardEaccInfo"), form, number);
}

void SchoolCardView::HttpInfoComplete(core::HttpDownLoad& request) {
    core::ItemList records = core::GetsJSONValues::getsInfoData(request.dataText());
    // The answer replaces what the table held, also when it brought no record.
    auto& store = core::Database::shared();
    store.deleteHeadLinesDb(kInfoTable);
    // After an empty answer the table stays empty, so the next screen of this kind to load asks
    // the server again.
    if (records.empty()) {
        kit::Toast::show(*view(), "没有您要查询的资料");
    } else {
        store.insertArray(records, kInfoTable);
        displayHeaderInformation(records);
        scrollView_->setHidden(false);
    }
    aiv()->stopAnimating();
}

// Stored data is left alone and nothing is sent again from here; the scroll view stays as it was.
void SchoolCardView::HttpInfoFailed(core::HttpDownLoad&) {
    kit::Toast::show(*view(), "连接失败,稍后再试");
    aiv()->stopAnimating();
}

void SchoolCardView::displayHeaderInformation(const core::ItemList& records) {
    // A null last entry is treated like an empty list, and the labels keep their texts. Emptiness
    // is tested first because back() needs an element.
    if (records.empty() || !records.back())
        return;
    cardNameLabel_->setText(core::textForm(records.back()->slot(core::CardAccount::name)));
    cardStatusLabel_->setText(CardHolderHeader::stateText(*records.back()));
}

void SchoolCardView::downLoadComplete(core::HttpDownLoad&) {}

void SchoolCardView::downLoadFailed(core::HttpDownLoad&) {}

bool SchoolCardView::textFieldShouldReturn(kit::TextField& field) {
    // Both changes sit in one animation, so the content shrinks from 550 to 505 while it scrolls
    // back to the top.
    kit::View::animate(0.3, [this] {
        scrollView_->setContentSize({0, kContentHeight});
        scrollView_->setContentOffset({0, 0});
    });
    field.resignFirstResponder();
    return true;
}

void SchoolCardView::textFieldDidBeginEditing(kit::TextField&) {
    scrollView_->setContentSize({0, kEditingContentHeight});
}

// With six characters present, another one typed at the end starts at 6 and is refused, while
// deleting the last starts at 5 and passes.
bool SchoolCardView::shouldChangeCharactersInRange(kit::TextField&, kit::TextRange range,
                                                   const std::string&) {
    // Only where the edit starts counts: typing stops after six characters, while deleting
    // or replacing inside them stays possible.
    return range.location < kFieldLimit;
}

void SchoolCardView::backAction() {
    if (core::BackToMenu::popToMenu(*this, {"CardManageView"}))
        return;
    core::BackToMenu::popToRoot(*this);
}

}  // namespace card
