// SchoolCardView: the base of the card-operation screens (loss report, loss cancellation,
// query-password change). A plain screen controller that builds its own title bar, a
// card-holder header (photo, name, card state) at the top of `scrollView`, and below it the
// subclass's form.
//
// The header's record is the card-account record of the local store (table `InfoTable`): when a
// record is stored it shows at once; otherwise the screen posts "%@/Api/Card/GetCardEaccInfo"
// for the signed-in account (request number and tag 1, this screen as infoDelegate), and the
// answer replaces whatever the table held. `scrollView`, and with it the form, stays hidden until
// a record is shown. The holder's photo comes from the photo cache (core::Helper) or is fetched
// into it (core::ImageDownLoad under "ImageDownLoad" in `dataDict`); with no photo to be had the
// photo and both labels are hidden until the next appearance.
//
// Text-field rules for the forms' fields (the subclasses make this screen their delegate): an
// edit whose range starts at position 6 or later is refused; editing lengthens the content to
// 550 so that the form scrolls above the keyboard; return puts it back to 505 and offset 0.
// backAction returns to the nearest card function menu (`CardManageView`) below this screen,
// else to the root with the tab bar shown.
//
// The screen owns `dataDict` (its request objects and the photo download, whose teardown
// cancels them), the scroll view, the header views and `aiv`.
#pragma once

#include <memory>
#include <string>

#include "card/HolderPhoto.h"
#include "core/DataDict.h"
#include "core/HttpDataItem.h"
#include "core/HttpDownLoad.h"
#include "core/ImageDownLoad.h"
#include "core/ScreenState.h"
#include "kit/ui/ActivityIndicator.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

namespace card {

class SchoolCardView : public kit::ViewController,
                       public core::ScreenState,
                       public core::HttpInfoDelegate,
                       public core::HttpDownLoadDelegate,
                       public core::ImageDownLoadDelegate,
                       public kit::ScrollViewDelegate,
                       public kit::TextFieldDelegate {
public:
    // The request number (and tag) of the card-account request.
    static constexpr int kInfoRequestNumber = 1;
    // Where the photo download is kept in `dataDict`.
    static constexpr const char* kImageDownLoadKey = HolderPhoto::kImageDownLoadKey;
    // Content heights of `scrollView`: at rest and while a field is edited.
    static constexpr double kContentHeight = 505;
    static constexpr double kEditingContentHeight = 550;
    // Edits that start at this position or later are refused.
    static constexpr size_t kFieldLimit = 6;

    SchoolCardView() = default;

    const std::shared_ptr<kit::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<kit::ImageView>& headImage() const { return headImage_; }
    const std::shared_ptr<kit::Label>& cardNameLabel() const { return cardNameLabel_; }
    const std::shared_ptr<kit::Label>& cardStatusLabel() const { return cardStatusLabel_; }

    // Builds the screen; subclasses call it first, then add their form to `scrollView`.
    void viewDidLoad() override;
    // Shows the photo and both labels again (a missing photo hid them).
    void viewWillAppear(bool animated) override;
    void setTitle(const std::string& title) override;

    // Shows the own holder's (user default `snoKey`) cached photo, or downloads it.
    void startImageDownLoad();
    // Loads the downloaded photo; without one, hides the photo and both labels.
    void imageDownloadComplete(core::ImageDownLoad& download) override;

    // Sends the card-account request on request object `number`.
    void startInfoDownLoad(int number);
    // Replaces `InfoTable` with the answer's record and shows it, or toasts its absence.
    void HttpInfoComplete(core::HttpDownLoad& request) override;
    void HttpInfoFailed(core::HttpDownLoad& request) override;
    // Name and state of the list's last record; an empty list changes nothing.
    void displayHeaderInformation(const core::ItemList& records);

    // The subclasses' requests: nothing by default.
    void downLoadComplete(core::HttpDownLoad& request) override;
    void downLoadFailed(core::HttpDownLoad& request) override;

    bool textFieldShouldReturn(kit::TextField& field) override;
    void textFieldDidBeginEditing(kit::TextField& field) override;
    bool shouldChangeCharactersInRange(kit::TextField& field, kit::TextRange range,
                                       const std::string& replacement) override;

    void backAction() override;

private:
    std::shared_ptr<kit::ScrollView> scrollView_;
    std::shared_ptr<kit::ImageView> headImage_;
    std::shared_ptr<kit::Label> cardNameLabel_;
    std::shared_ptr<kit::Label> cardStatusLabel_;
};

}  // namespace card
