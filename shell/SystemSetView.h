// SystemSetView: the settings screen, the screen of the settings function group: a tab in the
// tab look, or pushed by the single-page home's settings button.
//
// It keeps the function-menu base's construction but builds its own view: a title label of
// size 24 (the function's name, "系统设置" in the single-page look), the back button (shown in
// the single-page look only; it pops one screen) and a plain table of three sections:
//
//   section  rows                                   height
//   0        the functions of the settings group    44    (group ID in the user default
//                                                          "SystemSet", read once at load)
//   1        message push, version check            44
//   2        "退出程序"                              35
//
// each drawn on the rounded group-cell background. In the tab look the back button shows only
// when the screen lies over another one (opened from the More list), never on its own tab. The push
// row flips the application delegate's `isMessage` (which the background poll reads). The version
// row posts
// "%@/Api/System/GetLatestUpgrade" (request 0, tag 42) and, when the server names another
// version, sets the user default `new` to "1" and offers "立即更新", which pushes the update
// page; an answer whose `obj` is not a version record (absent, null, a text, a number, a list)
// ends the check as failed ("更新失败..."). The exit row asks "确定退出程序?" (tag 10) and ends the
// process with status 0.
//
// The screen owns its table, title label, switch and badge views (the two made once and moved
// into whichever cell shows their row) and its request objects, all through `dataDict` or its
// view; the alerts and the table hold it without owning it. Main thread only.
#pragma once

#include <memory>

#include "kit/base/Json.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "shell/MyViewController.h"

namespace shell {

class SystemSetView : public MyViewController {
public:
    static constexpr int kVersionRequest = 0;
    static constexpr int kVersionTag = 42;
    static constexpr int kExitAlertTag = 10;
    static constexpr int kVersionAlertTag = 20;

    // `dataDict` keys.
    static constexpr const char* kNoticeDataKey = "Notice_Data";
    static constexpr const char* kRowTextsKey = "CelltextLabelKey";
    static constexpr const char* kSwitchKey = "CellOnOff";
    static constexpr const char* kBadgeKey = "CellNewImage";
    static constexpr const char* kVersionCellKey = "TableViewCellNew";

    // Builds the title, the back button, the lists and the table; not the base's strip,
    // header or table.
    void viewDidLoad() override;
    // The back button's visibility (see above), then the base's appearance rules.
    void viewWillAppear(bool animated) override;
    // Pops this screen, animated.
    void backAction() override;

    // The settings table (the base's tableView() stays null here).
    const std::shared_ptr<kit::TableView>& table() const { return table_; }
    // The back button's view (hidden in the tab look); null before load.
    const std::shared_ptr<kit::View>& backButton() const { return backButton_; }
    // The message-push switch and the new-version badge; null before load.
    std::shared_ptr<kit::ImageView> switchView() const;
    std::shared_ptr<kit::ImageView> badgeView() const;
    // The function records of section 0.
    kit::Json functionRecords() const;

    int numberOfSectionsInTableView(kit::TableView& table) override;
    int numberOfRowsInSection(kit::TableView& table, int section) override;
    double heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;
    double heightForHeaderInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    void willDisplayCell(kit::TableView& table, kit::TableViewCell& cell,
                         const kit::IndexPath& path) override;
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

    // Posts the version check (the only request of the screen).
    void startDownLoad(int number);
    void downLoadComplete(core::HttpDownLoad& request) override;
    // The version check failed: "更新失败...", the row takes touches again, no badge.
    void downLoadFailed(core::HttpDownLoad& request) override;
    void clickedButtonAtIndex(kit::AlertView& alert, int index) override;

private:
    void flipMessagePush();
    void checkVersion(kit::TableViewCell& cell);
    void versionAnswered(const std::string& body);
    // The version row after a check: its text, touches on again, the badge shown or hidden.
    void endVersionCheck(const std::string& text, bool badge);
    void openUpdatePage();

    std::shared_ptr<kit::TableView> table_;
    std::shared_ptr<kit::View> backButton_;
};

}  // namespace shell
