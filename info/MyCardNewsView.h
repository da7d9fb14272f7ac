// MyCardNewsView: the card messages of the card holder who signed in last (function code
// "MyCardNews", and the screen a card-message notification opens), with deletion.
//
// At load it reads the holder's (user default `snoKey`) newest 1000 rows of
// `CardMessageTable`, newest first, into "Kxx_Data" (toast "没有您要查询的数据" when there
// are none), once per visit. The right bar button "编缉" turns the table's edit mode on (and
// reads "完成"), the next tap turns it off. A committed delete (swipe, or the delete control in
// edit mode; the confirmation button reads "删除") removes exactly that message from the store
// (by its ID `obj6` and holder `obj7`) and from the list. Rows are the message text's height
// (system 14, wrapped at characters within 300, at most 2000) plus 70.
//
// Opened from a notification (`isFromPushWay` set before the view loads) it has no back button
// and the fixed title "卡消息".
#pragma once

#include <memory>

#include "core/PushWayScreen.h"
#include "core/schoolcardViewController.h"
#include "kit/ui/Button.h"

namespace info {

class MyCardNewsView : public core::schoolcardViewController, public core::PushWayScreen {
public:
    // The most rows one visit reads.
    static constexpr size_t kMaxMessages = 1000;

    // True while the next tap of the edit button turns the edit mode on.
    bool editing() const { return editing_; }
    const std::shared_ptr<kit::Button>& editButton() const { return editButton_; }

    void viewDidLoad() override;

    void toExtractDataFromTheDatabase();
    void rightBarButtonItem(kit::Button& button);

    int numberOfRowsInSection(kit::TableView& table, int section) override;
    double heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    bool supportsSwipeToDelete(kit::TableView& table) override;
    void commitEditingStyle(kit::TableView& table, kit::CellEditingStyle style,
                            const kit::IndexPath& path) override;
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(
        kit::TableView& table, const kit::IndexPath& path) override;

    // The caption of a message type: "CardInfo", "SystemInfo", "NFixCard"; "" for others.
    static std::string typeCaption(const std::string& type);
    // The message text's measured height (0 when absent).
    static double textHeight(const core::HttpDataItem& message);

private:
    bool editing_ = true;
    std::shared_ptr<kit::Button> editButton_;
};

}  // namespace info
