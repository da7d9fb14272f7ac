/*
 * Builds three tiles and captions once per cell and refills them for whichever row the cell is
 * reused for. rowCount and showRow share the same three-per-row arithmetic, so they must change
 * together.
 */
#include "shell/HomePageCell.h"

#include "core/AnswerValue.h"
#include "shell/IconImage.h"

namespace shell {

HomePageCell::HomePageCell(kit::CellStyle style, const std::string& reuseIdentifier)
    : kit::TableViewCell(style, reuseIdentifier) {
    double w = bounds().width();
    // Four margins and three tiles fill the width exactly: 12w/32 + 15w/24 = w. At 320 the margin
    // is 30 and the tile about 66.7. Each caption reaches half a margin past its tile on both
    // sides, which keeps it centred.
    double m = 3 * w / 32;  // margin
    double t = 5 * w / 24;  // tile width
    for (int i = 0; i < 3; ++i) {
        auto tile = std::make_shared<kit::Button>(kit::ButtonType::Custom,
                                                  kit::Rect(i * t + (i + 1) * m, 9, t, 66));
        auto caption = std::make_shared<kit::Label>(kit::Rect(m / 2 + i * (t + m), 83, t + m, 20));
        caption->setBackgroundColor(kit::Color::clear());
        caption->setTextAlignment(kit::TextAlignment::Center);
        caption->setFont(kit::Font::systemFont(16));
        contentView()->addSubview(tile);
        contentView()->addSubview(caption);
        buttons_[i] = tile;
        labels_[i] = caption;
    }
    setBackgroundColor(kit::Color::clear());
    setSelectionStyle(kit::CellSelectionStyle::None);
}

int HomePageCell::rowCount(size_t count) {
    // 7 records give 9 / 3 = 3 rows, 6 give 2, and none give 0.
    return static_cast<int>((count + 2) / 3);
}

void HomePageCell::showRow(const kit::Json& records, int row) {
    size_t count = records.is_array() ? records.size() : 0;
    for (int i = 0; i < 3; ++i) {
        // Row 2 of 7 records covers indexes 6 to 8 with tags 7 to 9; only the first is shown.
        size_t index = static_cast<size_t>(3 * row + i);
        auto& tile = buttons_[i];
        auto& caption = labels_[i];
        tile->setTag(static_cast<int>(index) + 1);
        // A reused cell may have hidden tiles of an earlier short row: every tile is decided.
        bool shown = index < count;
        tile->setHidden(!shown);
        caption->setHidden(!shown);
        if (!shown)
            continue;
        const kit::Json& record = records[index];
        tile->setImage(IconImage::named(core::textForm(core::member(record, "imageName"))));
        caption->setText(core::textForm(core::member(record, "name")));
    }
}

}  // namespace shell
