/*
 * Builds the views of a library row in the constructor and adds them to the content view. It sets
 * no texts and no button title or action, so whoever fills the row must do that each time a cell
 * is reused.
 */
#include "info/GetMyBorrowCell.h"

#include "kit/ui/Image.h"

namespace info {

namespace {

std::shared_ptr<kit::Label> rowLabel(int x, int y, int w, int h, double size) {
    auto label =
        std::make_shared<kit::Label>(kit::Rect{static_cast<double>(x), static_cast<double>(y),
                                               static_cast<double>(w), static_cast<double>(h)});
    label->setFont(kit::Font::systemFont(size));
    label->setBackgroundColor(kit::Color::clear());
    return label;
}

}  // namespace

GetMyBorrowCell::GetMyBorrowCell(const std::string& reuseIdentifier)
    : kit::TableViewCell(kit::CellStyle::Default, reuseIdentifier) {
    // The casts drop any fraction and make the divisions below whole-number ones: with a width of
    // 320, w / 6 is 53 and 5 * w / 8 is 200.
    const int w = static_cast<int>(bounds().width());
    const int h = static_cast<int>(bounds().height());

    bookIcon_ = std::make_shared<kit::ImageView>(kit::Rect{static_cast<double>(w / 20),
                                                           static_cast<double>(h / 4),
                                                           static_cast<double>(w / 10), h / 1.1});
    bookIcon_->setImage(kit::Image::named("bookicon.png"));
    title_ = rowLabel(w / 6, h / 4, 5 * w / 8, h / 2, 15);
    // At a height of 44 this starts at 35 and is 17 high, so a row needs a height of at least 52
    // to show it in full.
    author_ = rowLabel(w / 6, 4 * h / 5, 3 * w / 8, 2 * h / 5, 11);
    reBorrow_ = std::make_shared<kit::Button>(
        kit::ButtonType::Custom, kit::Rect{6.5 * w / 8, static_cast<double>(h / 4),
                                           static_cast<double>(w / 7), static_cast<double>(h / 2)});
    time_ = rowLabel(5 * w / 8 + 10, 4 * h / 5, 3 * w / 9, 2 * h / 5, 9);
    time_->setTextColor(kit::Color::gray());

    // The members have different view types, so the list has to name their common base pointer for
    // the loop to compile.
    for (const std::shared_ptr<kit::View>& view : std::initializer_list<std::shared_ptr<kit::View>>{
             bookIcon_, title_, author_, reBorrow_, time_})
        contentView()->addSubview(view);
}

}  // namespace info
