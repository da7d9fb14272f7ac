// AboutUsView: the about page, a function of the settings group: the school's logo and name
// (user default `SchName`), the client's version "版本 V%@    iOS版", a separator line and,
// below it, the two contact lines the server supplies.
//
// On load it posts "%@/Api/System/GetCopyrightContact" without form fields (request 0, tag
// 40). Each contact record (Code, ID, Name, Value) gives a line `Name` + " : " + `Value`; only
// the first two are shown, and with fewer than two records both lines read
// "  数据获取失败...". A failed request is the base screen's (toast "连接失败") and draws no
// lines.
//
// The screen owns its scroll view and, through it, every view it shows, and its request
// objects (through `dataDict`). Main thread only.
#pragma once

#include <memory>

#include "core/HttpDataItem.h"
#include "core/ViewController.h"
#include "kit/ui/ScrollView.h"

namespace shell {

class AboutUsView : public core::ViewController {
public:
    static constexpr int kContactRequest = 0;
    static constexpr int kContactTag = 40;

    // Title "关于我们".
    AboutUsView();

    // The base build, then the page and the contact request.
    void viewDidLoad() override;
    void startDownLoad(int number);
    void downLoadComplete(core::HttpDownLoad& request) override;
    // Lays the two contact lines and their icons below the separator.
    void copyright(const core::ItemList& records);

    const std::shared_ptr<kit::ScrollView>& scrollView() const { return scrollView_; }
    // The top of the separator line.
    double centerLabelOriginY() const { return centerLabelOriginY_; }

private:
    std::shared_ptr<kit::ScrollView> scrollView_;
    double centerLabelOriginY_ = 0;
};

}  // namespace shell
