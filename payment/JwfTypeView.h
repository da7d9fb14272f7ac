// JwfTypeView: the network fee-type picker (TypePickerView): "%@/Api/VelNetFee/GetNetFeeType" with
// an empty form (request 20), the types of getsNetFeeTypeData. A tap reports the type to the
// JwfTypeDelegate and pops back to the form.
#pragma once

#include <memory>

#include "core/TypePickerView.h"

namespace payment {

class JwfTypeDelegate {
public:
    virtual ~JwfTypeDelegate() = default;
    virtual void schoolType(const std::shared_ptr<core::HttpDataItem>& item) = 0;
};

class JwfTypeView : public core::TypePickerView {
public:
    JwfTypeView();

    std::shared_ptr<JwfTypeDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<JwfTypeDelegate> d) { delegate_ = std::move(d); }

protected:
    void report(const std::shared_ptr<core::HttpDataItem>& item) override;

private:
    std::weak_ptr<JwfTypeDelegate> delegate_;
};

}  // namespace payment
