// SchoolTypeView: the campus picker of the electricity and water forms (TypePickerView):
// "%@/Api/PowerFee/GetXiaoQu" (request 24) with only `paytypecode`, the campuses of
// getsXiaoQuData. When the answer gives no campus (an empty list, a refusal, a body that is not
// an envelope) the picker lists one record made on the spot: `obj` the user default `SchCode`,
// `obj1` the user default `SchName` (the school itself). It stays open after a tap, reporting
// each tap to its SchoolTypeDelegate; the user returns with the back button.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/TypePickerView.h"

namespace payment {

class SchoolTypeDelegate {
public:
    virtual ~SchoolTypeDelegate() = default;
    virtual void schoolType(const std::shared_ptr<core::HttpDataItem>& item) = 0;
};

class SchoolTypeView : public core::TypePickerView {
public:
    SchoolTypeView();

    const std::optional<std::string>& paytypecode() const { return paytypecode_; }
    void setPaytypecode(std::optional<std::string> code) { paytypecode_ = std::move(code); }
    std::shared_ptr<SchoolTypeDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SchoolTypeDelegate> d) { delegate_ = std::move(d); }

protected:
    std::optional<core::Form> requestForm() const override;
    core::ItemList listFor(core::ItemList parsed) const override;
    void report(const std::shared_ptr<core::HttpDataItem>& item) override;

private:
    std::optional<std::string> paytypecode_;
    std::weak_ptr<SchoolTypeDelegate> delegate_;
};

}  // namespace payment
