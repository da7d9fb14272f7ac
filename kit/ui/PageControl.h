// PageControl: a row of dots, one per page, the current one highlighted.
//
// The current page always lies within the pages (0 when there are none). A tap on the right
// half of the control moves to the next page, on the left half to the previous one, and sends
// ValueChanged when the page changed.
#pragma once

#include "kit/ui/Control.h"

namespace kit {

class PageControl : public Control {
public:
    explicit PageControl(const Rect& frame = {});

    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int n);
    int currentPage() const { return current_; }
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool on) { hidesForSinglePage_ = on; }
    const Color& pageIndicatorTintColor() const { return dotColor_; }
    void setPageIndicatorTintColor(const Color& c) { dotColor_ = c; }
    const Color& currentPageIndicatorTintColor() const { return currentColor_; }
    void setCurrentPageIndicatorTintColor(const Color& c) { currentColor_ = c; }

    bool tapped(Point p) override;
    std::string describeSelf() const override;

private:
    int pages_ = 0;
    int current_ = 0;
    bool hidesForSinglePage_ = false;
    Color dotColor_ = Color::white(1, 0.2);
    Color currentColor_ = Color::white();
};

}  // namespace kit
