// BasicInfoView: the holder information: photo, name, card state and the account rows of the
// own card holder, or of the holder whose number the person lookup (SerchUserView) hands over.
//
// At load the number shown is stored in the user default `querysnoKey` (`sno`, or the own
// number `snoKey` when `sno` is absent); the photo cache names the photo by it. The screen posts
// "%@/Api/Card/GetCardEaccInfo" with `sno` = that number (request number and tag 1000, kept in
// `dataDict`) and shows the last record of the answer as seven rows (card number, card type,
// number, department, standing, the card balance and the transition balance in yuan from fen),
// then one row per electronic account of the record's `eaccinfos` (`Name`, `Code`). The record
// is never written to `InfoTable`. `scrollView` stays hidden until a record has come. Photo as
// SchoolCardView's, for `querysnoKey`; without one the placeholder "headImage.png".
//
// The screen keeps its state as every base screen does (core::ScreenState): `dataDict` holds the
// rows, the record request and the photo download; it owns the table and the header views, and
// its teardown cancels what still runs.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "card/HolderPhoto.h"
#include "core/DataDict.h"
#include "core/HttpDataItem.h"
#include "core/HttpDownLoad.h"
#include "core/ImageDownLoad.h"
#include "core/MyTableView.h"
#include "core/ScreenState.h"
#include "kit/ui/ActivityIndicator.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

namespace card {

class BasicInfoView : public kit::ViewController,
                      public core::ScreenState,
                      public kit::TableViewDataSource,
                      public kit::TableViewDelegate,
                      public core::HttpDownLoadDelegate,
                      public core::ImageDownLoadDelegate {
public:
    static constexpr int kRequestNumber = 1000;
    static constexpr const char* kImageDownLoadKey = HolderPhoto::kImageDownLoadKey;
    static constexpr const char* kCaptionsKey = "infoDataName";
    static constexpr const char* kValuesKey = "infoData";

    // Title "基本信息".
    BasicInfoView();

    // The number to show; absent means the own number. Set before the screen is shown.
    const std::optional<std::string>& sno() const { return sno_; }
    void setSno(std::optional<std::string> sno) { sno_ = std::move(sno); }

    const std::shared_ptr<core::MyTableView>& tableView() const { return tableView_; }
    const std::shared_ptr<kit::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<kit::ImageView>& headImage() const { return headImage_; }
    const std::shared_ptr<kit::Label>& cardNameLabel() const { return cardNameLabel_; }
    const std::shared_ptr<kit::Label>& cardStatusLabel() const { return cardStatusLabel_; }

    // The captions and values of the rows (empty before the record has come), read from the
    // record once when it comes: the table asks them for every row.
    const std::vector<std::string>& captions() const { return captions_; }
    const std::vector<std::string>& values() const { return values_; }

    void viewDidLoad() override;
    void setTitle(const std::string& title) override;
    void backAction() override;

    // Posts the record request for `querysnoKey` on request object `number`.
    void startDownload(int number);
    void downLoadComplete(core::HttpDownLoad& request) override;
    void downLoadFailed(core::HttpDownLoad& request) override;
    // Replaces the rows with those of `record`.
    void dataStorage(const core::HttpDataItem& record);

    void startImageDownLoad();
    void imageDownloadComplete(core::ImageDownLoad& download) override;

    int numberOfRowsInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    double heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;
    double heightForHeaderInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& table, int section) override;
    void willDisplayCell(kit::TableView& table, kit::TableViewCell& cell,
                         const kit::IndexPath& path) override;

private:
    // The height of the last row's value text, wrapped by characters within 250 points.
    static double valueTextHeight(const std::string& value);

    std::optional<std::string> sno_;
    std::vector<std::string> captions_;
    std::vector<std::string> values_;
    std::shared_ptr<core::MyTableView> tableView_;
    std::shared_ptr<kit::ScrollView> scrollView_;
    std::shared_ptr<kit::ImageView> headImage_;
    std::shared_ptr<kit::Label> cardNameLabel_;
    std::shared_ptr<kit::Label> cardStatusLabel_;
};

}  // namespace card
