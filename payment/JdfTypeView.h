// JdfTypeView: the electricity fee-type picker (TypePickerView): "%@/Api/PowerFee/GetPayTypeList"
// with an empty form (request 23), the types of getsPayTypeListData. A tap reports the type to the
// JdfTypeDelegate and pops back to the form.
#pragma once

#include <memory>

#include "core/TypePickerView.h"

namespace payment {

class JdfTypeDelegate {
public:
    virtual ~JdfTypeDelegate() = default;
    virtual void jdfType(const std::shared_ptr<core::HttpDataItem>& item) = 0;
};

class JdfTypeView : public core::TypePickerView {
public:
    JdfTypeView();

    std::shared_ptr<JdfTypeDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<JdfTypeDelegate> d) { delegate_ = std::move(d); }

protected:
    void report(const std::shared_ptr<core::HttpDataItem>& item) override;

private:
    std::weak_ptr<JdfTypeDelegate> delegate_;
};

}  // namespace payment
