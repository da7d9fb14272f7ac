// CarNumberTypeView: the payment-tool picker of the merchant payment (title "支付方式"), on
// core::ViewController.
//
// It asks for the user's tools ("%@/Api/Card/GetPayToolsInfo", request 63: the session token,
// `payType` "", `itemId` the merchant ID) into "CardNumberType_Data" and lists each as
// "%@      %@元" of its name and balance; the row whose text equals `checkmark` carries the check
// mark. A tap moves the mark, hands the tool to the CarNumberTypeDelegate and pops back. A
// failure toasts "连接失败...". `MyTypeBlock` is a stored completion kept for callers and never
// called. The delegate is held weakly.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/HttpDataItem.h"
#include "core/ViewController.h"
#include "kit/ui/TableView.h"

namespace payment {

class CarNumberTypeDelegate {
public:
    virtual ~CarNumberTypeDelegate() = default;
    virtual void CarNumberType(const std::shared_ptr<core::HttpDataItem>& tool) = 0;
};

class CarNumberTypeView : public core::ViewController,
                          public kit::TableViewDataSource,
                          public kit::TableViewDelegate {
public:
    static constexpr int kToolsRequest = 63;
    using TypeBlock = std::function<void(const std::shared_ptr<core::HttpDataItem>&)>;

    CarNumberTypeView();

    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const std::string& schoolcode() const { return schoolcode_; }
    void setSchoolcode(std::string code) { schoolcode_ = std::move(code); }
    const std::optional<std::string>& checkmark() const { return checkmark_; }
    void setCheckmark(std::optional<std::string> mark) { checkmark_ = std::move(mark); }
    const std::string& idString() const { return idString_; }
    void setIdString(std::string id) { idString_ = std::move(id); }
    std::shared_ptr<CarNumberTypeDelegate> carNumberTypeDelegate() const {
        return delegate_.lock();
    }
    void setCarNumberTypeDelegate(std::weak_ptr<CarNumberTypeDelegate> d) {
        delegate_ = std::move(d);
    }
    const TypeBlock& MyTypeBlock() const { return typeBlock_; }
    void setMyTypeBlock(TypeBlock block) { typeBlock_ = std::move(block); }
    core::ItemList tools() const;
    // A tool's row text: "%@      %@元" of its name and balance.
    static std::string rowText(const core::HttpDataItem& tool);

    void viewDidLoad() override;
    void startDownLoad(int number);
    void downLoadComplete(core::HttpDownLoad& request) override;
    void downLoadFailed(core::HttpDownLoad& request) override;

    int numberOfRowsInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

private:
    std::shared_ptr<kit::TableView> tableView_;
    std::string schoolcode_;
    std::optional<std::string> checkmark_;
    std::string idString_;
    std::weak_ptr<CarNumberTypeDelegate> delegate_;
    TypeBlock typeBlock_;
};

}  // namespace payment
