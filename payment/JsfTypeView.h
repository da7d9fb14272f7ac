// JsfTypeView: the water fee-type picker (TypePickerView): "%@/Api/WaterFee/GetPayTypeList" with an
// empty form (request 23), the types of getsPayTypeListData. A tap reports the type to the
// JsfTypeDelegate and pops back to the form.
#pragma once

#include <memory>

#include "core/TypePickerView.h"

namespace payment {

class JsfTypeDelegate {
public:
    virtual ~JsfTypeDelegate() = default;
    virtual void jsfType(const std::shared_ptr<core::HttpDataItem>& item) = 0;
};

class JsfTypeView : public core::TypePickerView {
public:
    JsfTypeView();

    std::shared_ptr<JsfTypeDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<JsfTypeDelegate> d) { delegate_ = std::move(d); }

protected:
    void report(const std::shared_ptr<core::HttpDataItem>& item) override;

private:
    std::weak_ptr<JsfTypeDelegate> delegate_;
};

}  // namespace payment
