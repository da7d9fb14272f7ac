#include "payment/MerchantListPayCell.h"

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"

namespace payment {

namespace {

std::shared_ptr<kit::Label> makeLabel(kit::View& content, const kit::Rect& frame, double size) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setFont(kit::Font::systemFont(size));
    label->setTextColor(kit::Color::black());
    label->setTextAlignment(kit::TextAlignment::Left);
    content.addSubview(label);
    return label;
}

}  // namespace

MerchantListPayCell::MerchantListPayCell(kit::CellStyle style, const std::string& reuseIdentifier)
    : kit::TableViewCell(style, reuseIdentifier) {
    auto& content = *contentView();
    const double w = content.bounds().width();
    const double h = content.bounds().height();
    titleLabel_ = makeLabel(content, {w / 32, 0, 2 * w / 3, 4 * h / 5}, 16);
    timeLabel_ = makeLabel(content, {w / 32, 0.84 * h, 2 * w / 3, 0.75 * h}, 16);
    rightUpLabel_ = makeLabel(content, {0.74 * w, 0, 0.4 * w, 0.8 * h}, 14);
    rightDownlabel_ = makeLabel(content, {0.74 * w, 0.84 * h, 0.4 * w, 0.75 * h}, 14);
}

std::shared_ptr<MerchantListPayCell> MerchantListPayCell::dequeue(kit::TableView& table) {
    auto cell = table.dequeue<MerchantListPayCell>(kReuseIdentifier);
    cell->setBackgroundColor(kit::Color::clear());
    cell->setAccessoryType(kit::CellAccessory::DisclosureIndicator);
    return cell;
}

void MerchantListPayCell::showMerchantOrder(const core::HttpDataItem& order) {
    titleLabel_->setText(core::textForm(order.slot(core::MerchantPayment::Name)));
    timeLabel_->setText(core::textForm(order.slot(core::MerchantPayment::Date)));
    rightUpLabel_->setText(core::textForm(order.slot(core::MerchantPayment::Amt)) + "元");
    rightUpLabel_->setTextColor(kit::Color::red());
    rightDownlabel_->setText(
        core::truthReading(order.slot(core::MerchantPayment::Status)) ? "支付失败" : "支付成功");
    rightDownlabel_->setTextColor(kit::Color::green());
}

}  // namespace payment
