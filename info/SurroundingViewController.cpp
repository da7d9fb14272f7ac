/*
 * Supplies what paged list screens share: page counting, blank reusable rows, section spacing and
 * the way back. The counter starts at 1 on load, and cellForRowAtIndexPath hands out cleared cells
 * for a subclass to fill, which willDisplayCell dresses just before they show. A page's answer
 * finishes in endPage, directly or through pageFailed.
 */
#include "info/SurroundingViewController.h"

#include "core/BackToMenu.h"
#include "core/GroupCellBackground.h"
#include "core/ScreenRegistry.h"
#include "kit/ui/Image.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/Toast.h"

namespace info {

SurroundingViewController::SurroundingViewController() = default;

void SurroundingViewController::viewDidLoad() {
    core::schoolcardViewController::viewDidLoad();
    pageIndex_ = 1;
    tableView()->setSeparatorStyle(kit::SeparatorStyle::None);
}

void SurroundingViewController::backAction() {
    using core::BackToMenu;
    if (!navigationController())
        return;
    // The root is the fallback for when popToMenu reports false, so at most one of the two pops
    // takes effect.
    if (!BackToMenu::popToMenu(*this, {"CampusAroundView"}, BackToMenu::Search::FromRoot))
        BackToMenu::popToRoot(*this);
}

double SurroundingViewController::heightForHeaderInSection(kit::TableView&, int) {
    return 20;
}

std::shared_ptr<kit::View> SurroundingViewController::viewForHeaderInSection(kit::TableView&, int) {
    return std::make_shared<kit::View>();
}

std::shared_ptr<kit::View> SurroundingViewController::viewForFooterInSection(kit::TableView&, int) {
    return std::make_shared<kit::View>();
}

std::shared_ptr<kit::TableViewCell> SurroundingViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath&) {
    auto cell = table.dequeue<AroundViewCell>(AroundViewCell::kReuseIdentifier);
    cell->setSelectionStyle(kit::CellSelectionStyle::None);
    cell->setAccessoryType(kit::CellAccessory::None);
    // A dequeued cell may still hold another row's content, so whatever a subclass leaves unset
    // must be blanked here.
    cell->imageView()->setImage(nullptr);
    cell->textLabel()->setNumberOfLines(20);
    cell->textLabel()->setText("");
    if (auto& detail = cell->detailTextLabel()) {
        detail->setTextColor(kit::Color::lightGray());
        detail->setFont(kit::Font::systemFont(14));
        detail->setText("");
    }
    return cell;
}

void SurroundingViewController::willDisplayCell(kit::TableView& table, kit::TableViewCell& cell,
                                                const kit::IndexPath& path) {
    core::GroupCellBackground::dress(cell, table, path, {.selected = selectedColor_});
}

std::shared_ptr<kit::Image> SurroundingViewController::icon(const std::string& name, double side) {
    auto image = kit::Image::named(name);
    // A placeholder becomes null, so callers must check the result before using it.
    if (image->isPlaceholder())
        return nullptr;
    return image->imageByScalingToSize({side, side});
}

void SurroundingViewController::endPage() {
    // The spinner may be absent; the refresh still has to be ended.
    if (aiv())
        aiv()->stopAnimating();
    schoolCardEndRefreshing();
}

void SurroundingViewController::pageFailed() {
    // Expects the counter to have been raised before the request: if loading page 3 fails, it
    // returns to 2, and the next raise asks for 3 again.
    --pageIndex_;
    kit::Toast::show(*view(), "连接失败");
    endPage();
}

}  // namespace info
