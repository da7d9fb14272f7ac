#include "card/TrjnHistoryForm.h"

#include "core/AnswerValue.h"
#include "core/FunctionOfClass.h"
#include "core/GroupCellBackground.h"
#include "core/Schoolcard_jbxxCell.h"
#include "core/UserDefaultKeys.h"
#include "kit/base/UserDefaults.h"

namespace card {

namespace {

enum Section { kTypeSection = 0, kDaysSection = 1, kConfirmSection = 2 };

constexpr const char* kCellId = "Schoolcard_jbxxCell";

}  // namespace

std::shared_ptr<TrjnHistoryForm> TrjnHistoryForm::make(const kit::Rect& frame,
                                                       std::weak_ptr<Owner> owner) {
    auto form = std::make_shared<TrjnHistoryForm>();
    form->owner_ = std::move(owner);
    auto table = std::make_shared<kit::TableView>(frame, kit::TableStyle::Plain);
    table->setHidden(true);
    table->setDataSource(form);
    table->setDelegate(form);
    table->setShowsVerticalScrollIndicator(false);
    table->setSeparatorStyle(kit::SeparatorStyle::None);
    table->setBackgroundColor(kit::Color::clear());
    table->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    form->table_ = std::move(table);
    return form;
}

std::optional<std::string> TrjnHistoryForm::storedDay(bool lastDay) {
    kit::OptJson value =
        kit::UserDefaults::standard().object(lastDay ? core::keys::EndDate : core::keys::BeginDate);
    if (!value || value->is_null())
        return std::nullopt;
    return core::textForm(value);
}

std::shared_ptr<core::Schoolcard_jbxxCell> TrjnHistoryForm::dequeueCell(kit::TableView& table) {
    auto cell = table.dequeue<core::Schoolcard_jbxxCell>(kCellId, kit::CellStyle::Subtitle);
    cell->setSelectionStyle(kit::CellSelectionStyle::None);
    cell->setBackgroundColor(kit::Color::clear());
    return cell;
}

int TrjnHistoryForm::numberOfSectionsInTableView(kit::TableView&) {
    return 3;
}

int TrjnHistoryForm::numberOfRowsInSection(kit::TableView&, int section) {
    return section == kDaysSection ? 2 : 1;
}

double TrjnHistoryForm::heightForHeaderInSection(kit::TableView& table, int section) {
    if (section == kTypeSection)
        return 1;
    if (section == kDaysSection)
        return 20;
    // The confirm row sits 270 points above the bottom of the screen.
    const kit::View* screen = table.superview();
    return (screen ? screen->bounds().height() : 0) - table.frame().minY() - 270;
}

double TrjnHistoryForm::heightForFooterInSection(kit::TableView&, int) {
    return 0;
}

std::shared_ptr<kit::View> TrjnHistoryForm::viewForHeaderInSection(kit::TableView&, int) {
    return std::make_shared<kit::View>();
}

std::shared_ptr<kit::View> TrjnHistoryForm::viewForFooterInSection(kit::TableView&, int) {
    return std::make_shared<kit::View>();
}

std::shared_ptr<kit::TableViewCell> TrjnHistoryForm::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    auto cell = dequeueCell(table);
    auto& value = *cell->cardData();
    double height = cell->bounds().height();
    if (path.section == kConfirmSection) {
        cell->textLabel()->setText("");
        cell->setAccessoryType(kit::CellAccessory::None);
        value.setFrame({0, 0, 300, height});
        value.setTextAlignment(kit::TextAlignment::Center);
        value.setTextColor(kit::Color::black());
        value.setFont(kit::Font::systemFont(22));
        value.setText("确 定");
        return cell;
    }
    cell->textLabel()->setFont(kit::Font::systemFont(15));
    cell->setAccessoryType(kit::CellAccessory::DisclosureIndicator);
    value.setFrame({100, 0, 150, height});
    value.setTextAlignment(kit::TextAlignment::Right);
    value.setTextColor(core::FunctionOfClass::colorWithHexColor("#676d6e"));
    value.setFont(kit::Font::systemFont(16));
    if (path.section == kTypeSection) {
        cell->textLabel()->setText("查询类型:");
        value.setText(typeName_);
    } else {
        bool last = path.row == 1;
        cell->textLabel()->setText(last ? "结束时间:" : "起始时间:");
        value.setText(storedDay(last).value_or(""));
    }
    return cell;
}

void TrjnHistoryForm::willDisplayCell(kit::TableView& table, kit::TableViewCell& cell,
                                      const kit::IndexPath& path) {
    kit::Color fill = kit::Color::white();
    if (path.section == kConfirmSection) {
        bool singlePage =
            core::textForm(kit::UserDefaults::standard().object(core::keys::FirstPage)) == "0";
        fill = core::FunctionOfClass::colorWithHexColor(singlePage ? "#266387" : "#079ade");
    }
    core::GroupCellBackground::dress(cell, table, path, {.fill = fill});
}

void TrjnHistoryForm::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& path) {
    auto owner = owner_.lock();
    if (!owner)
        return;
    if (path.section == kTypeSection)
        owner->historyFormTypeTapped();
    else if (path.section == kDaysSection)
        owner->historyFormDayTapped(path.row == 1);
    else
        owner->historyFormConfirmed();
}

}  // namespace card
