// OtherLoginView: the list of sign-in methods the server offers, from which the user picks the
// one the sign-in screen then uses; and the callback role OtherLoginTypeDelegate through which the
// choice goes back.
//
// One row per method (its `Name`), the method in use (`checkmark`, a name) marked with a check
// mark. A tap makes the tapped method the one in use, tells `loginTypeDelegate` the method's
// record, and pops this screen. The list holds the very records of the sign-in screen's list
// "Type"; `loginTypeDelegate` is the sign-in screen, not owned.
#pragma once

#include <memory>
#include <string>

#include "core/HttpDataItem.h"
#include "core/MyTableViewController.h"

namespace shell {

class OtherLoginTypeDelegate {
public:
    virtual ~OtherLoginTypeDelegate() = default;
    // The user chose `record` (a sign-in method: obj = Code, obj1 = Name).
    virtual void otherLoginType(const std::shared_ptr<core::HttpDataItem>& record) = 0;
};

class OtherLoginView : public core::MyTableViewController {
public:
    // Title "其他方式登录".
    explicit OtherLoginView(kit::TableStyle style = kit::TableStyle::Plain);

    const std::string& checkmark() const { return checkmark_; }
    void setCheckmark(const std::string& name) { checkmark_ = name; }
    const core::ItemList& dataArray() const { return dataArray_; }
    void setDataArray(core::ItemList list) { dataArray_ = std::move(list); }
    std::shared_ptr<OtherLoginTypeDelegate> loginTypeDelegate() const {
        return loginTypeDelegate_.lock();
    }
    void setLoginTypeDelegate(std::weak_ptr<OtherLoginTypeDelegate> d) {
        loginTypeDelegate_ = std::move(d);
    }

    void viewDidLoad() override;

    int numberOfRowsInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

    // The shown name of a sign-in method: the text form of its `Name`.
    static std::string nameOf(const core::HttpDataItem& record);

private:
    std::string checkmark_;
    core::ItemList dataArray_;
    std::weak_ptr<OtherLoginTypeDelegate> loginTypeDelegate_;
};

}  // namespace shell
