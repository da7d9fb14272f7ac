#include "shell/ListMenuView.h"

#include "core/AnswerValue.h"
#include "kit/base/UserDefaults.h"
#include "shell/IconImage.h"

namespace shell {

ListMenuView::ListMenuView(Traits traits) : traits_(std::move(traits)) {}

kit::Json ListMenuView::functionList() const {
    kit::OptJson list = dataDict().json(traits_.listKey);
    // A missing entry or one that is not an array reads as an empty list, so callers can take its
    // size and index it without checking the type.
    return list && list->is_array() ? *list : kit::Json::array();
}

void ListMenuView::viewDidLoad() {
    MyViewController::viewDidLoad();
    if (traits_.pushed)
        buildAsPushedMenu(traits_.hidesTabBarOnLoad);
    tableView()->setSeparatorStyle(kit::SeparatorStyle::SingleLine);
}

void ListMenuView::viewWillAppear(bool animated) {
    MyViewController::viewWillAppear(animated);
    auto parent = kit::UserDefaults::standard().string(traits_.group);
    if (traits_.refreshesHeader)
        avatarDisplayInformation();
    dataDict().remove(traits_.listKey);
    // The new list must be stored before reloadData, since the row count and the cells are read
    // from dataDict.
    dataDict().setJson(traits_.listKey, parent ? accessToAata(*parent) : kit::Json::array());
    tableView()->reloadData();
}

int ListMenuView::numberOfRowsInSection(kit::TableView&, int) {
    return static_cast<int>(functionList().size());
}

std::shared_ptr<kit::TableViewCell> ListMenuView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    auto cell = table.dequeue("cell");
    cell->setSelectionStyle(kit::CellSelectionStyle::None);
    cell->setBackgroundColor(kit::Color::clear());
    cell->setAccessoryType(kit::CellAccessory::DisclosureIndicator);
    kit::Json list = functionList();
    if (path.row >= 0 && static_cast<size_t>(path.row) < list.size()) {
        const kit::Json& record = list[static_cast<size_t>(path.row)];
        cell->textLabel()->setText(core::textForm(core::member(record, "name")));
        cell->imageView()->setImage(
            IconImage::scaled(core::textForm(core::member(record, "imageName")), 40, 40));
    }
    return cell;
}

double ListMenuView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return 60;
}

double ListMenuView::heightForHeaderInSection(kit::TableView&, int) {
    return 0;
}

void ListMenuView::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) {
    kit::Json list = functionList();
    if (path.row < 0 || static_cast<size_t>(path.row) >= list.size())
        return;
    setNumber(path.row);
    kit::Rect row = table.rectForRowAtIndexPath(path);
    // 30 is half the row height of 60, which centres the indicator on the row: row 2 starts at
    // 120, so y is 150. The two numbers must change together.
    startIndicatorAt({40, row.y() + 30});
    const kit::Json& record = list[static_cast<size_t>(path.row)];
    if (traits_.signInCheck)
        openFunctionAfterSignInCheck(record);
    else
        openFunctionDirectly(record, aiv());
}

void ListMenuView::downLoadComplete(core::HttpDownLoad& request) {
    // Menus that open functions directly ignore answers arriving here.
    if (traits_.signInCheck)
        signInCheckAnswered(request);
}

}  // namespace shell
