#include "payment/TMRowView.h"

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/UserDefaultKeys.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/TextRange.h"

namespace payment {

namespace {

std::shared_ptr<kit::Label> clearLabel(const kit::Rect& frame, kit::TextAlignment alignment) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setTextColor(kit::Color::black());
    label->setTextAlignment(alignment);
    label->setBackgroundColor(kit::Color::clear());
    return label;
}

std::shared_ptr<kit::Label> panelLabel(const kit::Rect& frame, kit::TextAlignment alignment) {
    auto label = clearLabel(frame, alignment);
    label->setFont(kit::Font::systemFont(14));
    return label;
}

// A value slot's text form, or "" when the member was absent.
std::string textOrEmpty(const kit::OptJson& value) {
    return value ? core::textForm(value) : std::string();
}

}  // namespace

TMRowView::TMRowView(const kit::Rect& frame) : kit::View(frame) {
    titleView_ = std::make_shared<kit::View>(bounds());
    titleView_->setBackgroundColor(kit::Color::clear());
    addSubview(titleView_);
    // The full-size frames are placeholders; setIsOpen gives the three labels their real
    // positions.
    titleLabel_ = clearLabel(bounds(), kit::TextAlignment::Left);
    titleAccLabel_ = clearLabel(bounds(), kit::TextAlignment::Left);
    titleSectionLabel_ = clearLabel(bounds(), kit::TextAlignment::Right);
    titleSectionLabel_->setFont(kit::Font::systemFont(12));
    titleView_->addSubview(titleLabel_);
    titleView_->addSubview(titleAccLabel_);
    titleView_->addSubview(titleSectionLabel_);
}

// Replaces characters and inserts none, so the character count stays the same: "2015/03/07"
// becomes "2015-03-07", with indexes 4 and 7 overwritten.
std::string TMRowView::payTimeText(const std::string& payTime) {
    // Characters are code points; a time is plain ASCII, but a text of any kind is kept whole.
    if (kit::textLength(payTime) < 8)
        return payTime;
    std::string out;
    size_t index = 0;
    for (size_t i = 0; i < payTime.size();) {
        unsigned char c = static_cast<unsigned char>(payTime[i]);
        // The high bits of a UTF-8 lead byte give the length of its sequence: 0xE5 >> 4 is 14, so
        // three bytes are copied together. A stray continuation byte counts as one, so the loop
        // still advances, and append stops at the end of a cut-off sequence.
        size_t length = c < 0x80         ? 1
                        : (c >> 5) == 6  ? 2
                        : (c >> 4) == 14 ? 3
                        : (c >> 3) == 30 ? 4
                                         : 1;
        if (index == 4 || index == 7)
            out += '-';
        else
            out.append(payTime, i, length);
        i += length;
        ++index;
    }
    return out;
}

void TMRowView::setItem(std::shared_ptr<core::HttpDataItem> item) {
    item_ = std::move(item);
    // A null item closes the row; fillTexts then returns at once and the title labels keep their
    // earlier texts.
    setIsOpen(item_ && item_->isOpen());
    fillTexts();
}

// Rebuilds the panel even when the state does not change. The old panel is detached first, so
// repeated calls with true do not stack panels.
void TMRowView::setIsOpen(bool open) {
    isOpen_ = open;
    const double w = bounds().width();
    titleLabel_->setFrame({w / 32, 0, w / 2, 40});
    titleAccLabel_->setFrame({w / 32, 40, w / 2, 30});
    // With w = 320 this label starts at 153.6, while the account label runs from 10 to 170. The
    // overlap relies on clear backgrounds and on the two texts being aligned to opposite sides.
    titleSectionLabel_->setFrame({0.48 * w, 40, w / 2.2, 30});
    if (subTitleView_)
        subTitleView_->removeFromSuperview();
    subTitleView_.reset();
    if (!open)
        return;

    // The panel starts at 70, below the title lines of 40 and 30, and holds three lines of 30.
    subTitleView_ = std::make_shared<kit::ImageView>(kit::Rect{0, 70, w, 90});
    subTitleView_->setBackgroundColor(kit::Color::lightGray());
    subFirstLabel_ = panelLabel({w / 10, 0, w, 30}, kit::TextAlignment::Left);
    subSecondLabel_ = panelLabel({w / 10, 30, w, 30}, kit::TextAlignment::Left);
    subThreeLabel_ = panelLabel({w / 10, 60, w, 30}, kit::TextAlignment::Left);
    rightFirstLabel_ = panelLabel({0.6 * w, 0, w / 3, 30}, kit::TextAlignment::Right);
    rightSecondLabel_ = panelLabel({0.6 * w, 30, w / 3, 30}, kit::TextAlignment::Right);
    rightThreeLabel_ = panelLabel({0.6 * w, 60, w / 3, 30}, kit::TextAlignment::Right);
    for (double y : {13.0, 43.0, 73.0}) {
        // With w = 320 a square ends at 26⅔ + 5 = 31⅔, just before its caption at 32.
        auto square = std::make_shared<kit::View>(kit::Rect{w / 12, y, 5, 5});
        square->setBackgroundColor(kit::Color::yellow());
        subTitleView_->addSubview(square);
    }
    for (const auto& label : {subFirstLabel_, subSecondLabel_, subThreeLabel_, rightFirstLabel_,
                              rightSecondLabel_, rightThreeLabel_})
        subTitleView_->addSubview(label);
    addSubview(subTitleView_);
}

void TMRowView::fillTexts() {
    if (!item_)
        return;
    const core::HttpDataItem& r = *item_;
    bool orders = core::textForm(kit::UserDefaults::standard().object(core::keys::FeeJudgeCode)) ==
                  "FeeOrders";
    titleLabel_->setText(core::textForm(r.slot(core::Fanacey::FeeName)));
    titleAccLabel_->setText(core::textForm(r.slot(core::Fanacey::Account)));
    std::string captions[3], values[3];
    if (orders) {
        titleSectionLabel_->setText(payTimeText(textOrEmpty(r.slot(core::PaidFee::PayTime))));
        captions[0] = "收费人";
        values[0] = core::textForm(r.slot(core::PaidFee::Hander));
        captions[1] = "收费方式";
        values[1] = core::textForm(r.slot(core::PaidFee::PayWay));
        captions[2] = "收费区间";
        values[2] = core::textForm(r.slot(core::PaidFee::Section)) + "元";
    } else {
        titleSectionLabel_->setText(core::textForm(r.slot(core::Fanacey::Section)) + "元");
        captions[0] = "退缴金额";
        values[0] = core::textForm(r.slot(core::Fanacey::TFJE)) + "元";
        captions[1] = "实缴金额";
        values[1] = core::textForm(r.slot(core::Fanacey::SJJE)) + "元";
        captions[2] = "欠费金额";
        values[2] = core::textForm(r.slot(core::Fanacey::QFJE)) + "元";
    }
    if (!subTitleView_)
        return;
    subFirstLabel_->setText(captions[0]);
    subSecondLabel_->setText(captions[1]);
    subThreeLabel_->setText(captions[2]);
    rightFirstLabel_->setText(values[0]);
    rightSecondLabel_->setText(values[1]);
    rightThreeLabel_->setText(values[2]);
}

}  // namespace payment
