// PickerList: the pop-up choice lists of the date pickers (the salary query's years and months,
// the library search's publication year and month): a plain table with a 1-point grey border
// (0.76) and corner radius 3, no vertical scroll indicator, hidden until shown, and a 40-point
// header: blue (0.12, 0.56, 1.0) with a 1-point grey border (0.36) and the centred white title
// shrinking its font to fit.
#pragma once

#include <memory>
#include <string>

#include "kit/ui/TableView.h"

namespace core {

class PickerList {
public:
    static constexpr double kHeaderHeight = 40;

    // A hidden list at `frame`; `greyBackground` gives it the grey 0.96 background.
    static std::shared_ptr<kit::TableView> make(const kit::Rect& frame, bool greyBackground);
    // The header of a list `width` wide reading `title` ("请选择年份").
    static std::shared_ptr<kit::View> header(double width, const std::string& title);
};

}  // namespace core
