// MyNewsView: the personal messages (function code "MyNews", and the screen a personal-message
// notification opens): an inbox tab and an outbox tab over one table.
//
// At load both lists ask for page 1: the outbox (request 31, "%@/Api/Notice/GetSendList" with
// `senderId`) and then the inbox (32, "%@/Api/Notice/GetReceiveList" with `userId`), each with
// `pageIndex` and `pageSize` "10", the user default `UserIdKey` left out when absent, no
// session token. Answers are filed under their number plus 100 ("131" outbox, "132" inbox);
// every message of a fresh answer starts unread on the screen. Each list keeps its own page
// counter and its own "more pages" flag (its latest page brought 10 rows): the footer shows the
// flag of the list on view after every answer and every tab switch, so an answer of the other
// list never hides or shows it for this one. Opening a message pushes MessageDetailsView,
// marks the row read ("已经查看") and posts the read mark (33, "%@/Api/Notice/SetIsReaded" with
// `userId` and `contentId`), whose answer is not read.
//
// Opened from a notification (`isFromPushWay` set before the view loads) it has no back button
// and the fixed title "我的消息". The screen owns its tab buttons and indicator; the rows and
// request objects live in `dataDict`.
#pragma once

#include <memory>
#include <string>

#include "core/PushWayScreen.h"
#include "core/schoolcardViewController.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"

namespace info {

class MyNewsView : public core::schoolcardViewController, public core::PushWayScreen {
public:
    static constexpr int kSendList = 31;
    static constexpr int kReceiveList = 32;
    static constexpr int kReadMark = 33;

    // 0 inbox, 1 outbox.
    int isSendReceive() const { return isSendReceive_; }
    // "132" inbox, "131" outbox.
    const std::string& listDataKey() const { return listDataKey_; }
    int receiveListPageIndex() const { return receiveListPageIndex_; }
    int sendListPageIndex() const { return sendListPageIndex_; }
    const std::shared_ptr<kit::ImageView>& optionsImageView() const { return optionsImageView_; }
    // Whether the latest page of the inbox (outbox) was full, so that a pull-up may ask more.
    bool receiveListHasMore() const { return receiveHasMore_; }
    bool sendListHasMore() const { return sendHasMore_; }

    void viewDidLoad() override;

    // Starts request `number`: 31 outbox page, 32 inbox page, 33 read mark.
    virtual void startDownLoad(int number);
    void buttonClicked(kit::Button& button);
    void schoolCardStartDownLoadData() override;

    void downLoadComplete(core::HttpDownLoad& request) override;
    void downLoadFailed(core::HttpDownLoad& request) override;

    int numberOfRowsInSection(kit::TableView& table, int section) override;
    double heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

private:
    bool inbox() const { return isSendReceive_ == 0; }
    // The footer shows the flag of the list on view.
    void showFooterOfShownList();

    int isSendReceive_ = 0;
    std::string listDataKey_ = "132";
    int receiveListPageIndex_ = 1;
    int sendListPageIndex_ = 1;
    bool receiveHasMore_ = true;
    bool sendHasMore_ = true;
    std::shared_ptr<kit::ImageView> optionsImageView_;
};

}  // namespace info
