/*
 * Runs a list with a scrolling category bar, where each category has its own rows, page counter
 * and request number. The category answer builds the bar and starts the first row request; row
 * answers are stored in dataDict under a key derived from the request number, and the table shows
 * the list named by listDataKey_. Subclasses supply the row request and may replace the parser,
 * cell texts and details path. Category position p ties together button tag p, request
 * kRowRequestBase + p and list key kRowListBase + p.
 */
#include "info/ListQueryViewController.h"

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/FunctionOfClass.h"
#include "core/GetsJSONValues.h"
#include "core/ServerUrl.h"
#include "core/UserDefaultKeys.h"
#include "info/DetailsView.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Toast.h"

namespace info {

using core::FunctionOfClass;

// Each separator closes a part, so "a=1&b=2" gives a, 1, b, 2, and "a==b" gives an empty middle
// part. The last part is added after the loop, so even an empty text yields one empty part.
ListParameters ListParameters::split(const std::string& text) {
    ListParameters out;
    std::string part;
    for (char c : text) {
        if (c == '=' || c == ' ' || c == '&') {
            out.parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    out.parts.push_back(part);
    return out;
}

ListParameters ListParameters::current() {
    kit::OptJson value = kit::UserDefaults::standard().object(core::keys::ParAs);
    // No stored value gives no parts at all, unlike an empty text, which gives one. listKind is
    // therefore absent here but "" there.
    if (!value)
        return {};
    return split(value->is_string() ? value->get<std::string>() : core::textForm(value));
}

std::optional<std::string> ListParameters::listKind() const {
    if (parts.empty())
        return std::nullopt;
    return parts.back();
}

// The second part: "1" in "a=1&b=2". It is absent when the text has no separator.
std::optional<std::string> ListParameters::systemCode() const {
    if (parts.size() < 2)
        return std::nullopt;
    return parts[1];
}

bool ListParameters::isNews() const {
    auto kind = listKind();
    return kind && (*kind == "XWW" || *kind == "NewsNotice");
}

// The key starts at category 0, so currentCategory can turn it into a number before any button is
// tapped.
ListQueryViewController::ListQueryViewController() : listDataKey_(std::to_string(kRowListBase)) {}

void ListQueryViewController::viewDidLoad() {
    core::schoolcardViewController::viewDidLoad();
    auto table = tableView();
    kit::Rect frame = table->frame();
    table->setFrame({0, frame.origin.y, view()->bounds().size.width, frame.size.height});
    table->setSeparatorStyle(kit::SeparatorStyle::SingleLine);
    addFooter();
    startListQueryLoad(kCategoryRequest);
}

void ListQueryViewController::startListQueryLoad(int number) {
    ListParameters parameters = ListParameters::current();
    core::Form form;
    // With four or more parts listKind always has a value, so it can be dereferenced here.
    if (parameters.parts.size() >= 4)
        form["typeCode"] = *parameters.listKind();
    else
        form["typeCode"] = "XWW";
    std::string url = core::serverUrl(parameters.isNews() ? "%@//Api/News/GetCategory"
                                                          : "%@/Api/VelNotice/GetChildType");
    // This request is set up by hand rather than through startRequest, so that its answer goes to
    // HttpListQueryComplete and isn't taken for a page of rows.
    auto request = dataDict().request(number);
    request->setListQueryDelegate(sharedAs<core::HttpListQueryDelegate>());
    request->downLoadWithUrl(url, form, number);
}

// Does nothing here; a subclass overrides it to request rows, or the list stays empty.
void ListQueryViewController::startDownLoad(int) {}

// ListCode and typeCode_ must both be set before startDownLoad, because the row request takes its
// page counter and category code from them. With no categories no bar is built, and rows are still
// requested with an empty code.
void ListQueryViewController::HttpListQueryComplete(core::HttpDownLoad& request) {
    core::ItemList categories = core::GetsJSONValues::getsCardTypeData(request.dataText());
    if (!categories.empty()) {
        generateList(categories);
        dataDict().setList("ListCode", categories);
        typeCode_ = core::textForm(categories.front()->slot(core::CodeName::Code));
    } else {
        typeCode_ = "";
    }
    startDownLoad(kRowRequestBase);
}

void ListQueryViewController::HttpListQueryFailed(core::HttpDownLoad&) {
    kit::Toast::show(*view(), "栏目获取失败");
}

// Places the bar at the top and takes its height from the table. The buttons are kept in dataDict
// so that a later tap can recolour them all.
void ListQueryViewController::generateList(const core::ItemList& categories) {
    double width = view()->bounds().size.width;
    int count = static_cast<int>(categories.size());
    auto bar = std::make_shared<kit::ScrollView>(kit::Rect{0, 0, width, kBarHeight});
    bar->setBackgroundColor(kit::Color::lightText());
    bar->setShowsVerticalScrollIndicator(false);
    auto table = tableView();
    kit::Rect frame = table->frame();
    table->setFrame({frame.origin.x, kBarHeight, frame.size.width, frame.size.height - kBarHeight});

    // Four buttons fill the width, each with a 1-point gap: at 320 wide a button is 79 and they
    // start at 0, 80, 160 and 240. A fifth starts at 320 and is reached by scrolling.
    double w = width * 0.25 - 1;
    bar->setContentSize({w * count, kBarHeight});
    ButtonList buttons;
    for (int i = 0; i < count; ++i) {
        auto button = std::make_shared<kit::Button>(kit::ButtonType::Custom,
                                                    kit::Rect{(w + 1) * i, 0, w, kBarHeight});
        // The tag is the category's position, from which listButtonClicked derives the list key,
        // code and request number.
        button->setTag(i);
        button->setTitle(core::textForm(categories[i]->slot(core::CodeName::Name)));
        button->titleLabel()->setFont(kit::Font::named("Thonburi", 15));
        button->setTitleColor(i == 0 ? kit::Color::red() : kit::Color::black());
        button->setBackgroundImage(nullptr);
        button->setBackgroundImage(nullptr, kit::Control::Selected);
        button->addTarget(this, &ListQueryViewController::listButtonClicked);
        bar->addSubview(button);
        buttons.push_back(button);
        if (i > 0) {
            auto line = std::make_shared<kit::View>(kit::Rect{w * i, 0, 1, kBarHeight});
            line->setBackgroundColor(kit::Color::lightGray());
            bar->addSubview(line);
        }
    }
    auto bottom = std::make_shared<kit::View>(kit::Rect{0, kBarHeight - 1, w * count, 1});
    bottom->setBackgroundColor(kit::Color::lightGray());
    bar->addSubview(bottom);

    optionsImageView_ = std::make_shared<kit::ImageView>(kit::Image::named("options"));
    // Added after the buttons and lines so that the marker lies on top of them.
    bar->addSubview(optionsImageView_);
    if (!buttons.empty())
        placeIndicator(*buttons.front());

    addBelowIndicator(*view(), bar);
    listBar_ = bar;
    dataDict().setObject("ListButton", std::make_shared<ButtonList>(std::move(buttons)));
}

// Puts a 5-point strip along the button's lower edge: a button ending at y 40 gets it at y 35.
void ListQueryViewController::placeIndicator(const kit::Button& under) {
    if (!optionsImageView_)
        return;
    kit::Rect f = under.frame();
    optionsImageView_->setFrame({f.origin.x, f.maxY() - 5, f.size.width, 5});
}

// Returns a copy of the list, but the entries are shared, so colour changes reach the buttons on
// screen. Before the bar exists the list is empty.
ListQueryViewController::ButtonList ListQueryViewController::buttons() const {
    auto held = dataDict().object<ButtonList>("ListButton");
    return held ? *held : ButtonList();
}

void ListQueryViewController::listButtonClicked(kit::Button& button) {
    auto table = tableView();
    table->setContentOffset({0, 0}, false);
    placeIndicator(button);
    for (auto& b : buttons())
        b->setTitleColor(kit::Color::black());
    button.setTitleColor(kit::Color::red());

    int position = button.tag();
    // The key changes before anything else is asked, since the page counter, the table's rows and
    // currentCategory all depend on it.
    listDataKey_ = std::to_string(kRowListBase + position);
    std::string code = counterKey(position);
    // Tapping the current category again only scrolls to the top and reloads. For another one,
    // rows already held are shown without a request; otherwise the table is hidden until the
    // answer comes.
    if (code != typeCode_) {
        typeCode_ = code;
        if (!dataDict().listOrEmpty(listDataKey_).empty()) {
            aiv()->stopAnimating();
            table->setHidden(false);
        } else {
            aiv()->startAnimating();
            table->setHidden(true);
            startDownLoad(kRowRequestBase + position);
        }
    }
    // A short page in the category shown before may have hidden the footer, so it is shown again
    // here.
    if (footer())
        footer()->setHidden(false);
    table->reloadData();
}

void ListQueryViewController::downLoadComplete(core::HttpDownLoad& request) {
    // The category comes from the request number, not from the screen, because the user may have
    // switched while the request ran. A late answer thus lands in its own list.
    int position = request.number() - kRowRequestBase;
    // This relies on kRowListBase being exactly 100 above kRowRequestBase; the pull-up subtracts
    // the same 100. Change the two bases only together with both lines.
    std::string key = std::to_string(request.number() + 100);
    core::ItemList rows = rowsOfAnswer(request.dataText());
    if (!rows.empty()) {
        // Later pages are appended, so the list grows in the order in which the answers arrive.
        dataDict().appendList(key, rows);
    } else {
        kit::Toast::show(*view(), "没有您要查询的记录了");
        FunctionOfClass::pageIndex(pageCounters_, counterKey(position), false);
    }
    if (position == currentCategory()) {
        // Ten is the page size the subclasses ask for, so fewer rows mean the last page. With
        // exactly 20 notices the second page keeps the footer, and the third, being empty, shows
        // the toast and hides it.
        if (footer())
            footer()->setHidden(rows.size() < 10);
        aiv()->stopAnimating();
        tableView()->setHidden(false);
    }
    schoolCardEndRefreshing();
}

void ListQueryViewController::downLoadFailed(core::HttpDownLoad& request) {
    int position = request.number() - kRowRequestBase;
    FunctionOfClass::pageIndex(pageCounters_, counterKey(position), false);
    // Only a failure in the category on screen hides the table; the footer's refresh is ended
    // below in either case.
    if (position == currentCategory()) {
        aiv()->stopAnimating();
        tableView()->setHidden(true);
    }
    if (footer())
        footer()->endRefreshing();
}

void ListQueryViewController::schoolCardStartDownLoadData() {
    // The counter is updated before startDownLoad, which reads the page through currentPageIndex.
    FunctionOfClass::pageIndex(pageCounters_, counterKey(currentCategory()), true);
    startDownLoad(std::stoi(listDataKey_) - 100);
}

int ListQueryViewController::currentCategory() const {
    return std::stoi(listDataKey_) - kRowListBase;
}

// Counters are kept by category code, so returning to a category goes on from its own page.
// Without categories, or for a position out of range, the key falls back to typeCode_ or "".
std::string ListQueryViewController::counterKey(int position) const {
    const core::ItemList* categories = dataDict().list("ListCode");
    if (categories && position >= 0 && position < static_cast<int>(categories->size()))
        return core::textForm((*categories)[position]->slot(core::CodeName::Code));
    return typeCode_.value_or("");
}

std::string ListQueryViewController::currentPageIndex() {
    return FunctionOfClass::pageIndex(pageCounters_, counterKey(currentCategory()));
}

core::ItemList ListQueryViewController::rowsOfAnswer(const std::string& body) const {
    return core::GetsJSONValues::getsContentsData(body);
}

void ListQueryViewController::fillCell(ListQueryCell& cell, const core::HttpDataItem& row) const {
    cell.content()->setText(core::textForm(row.slot(core::Content::Title)));
    // publisherOf is virtual, so a subclass can change where the name comes from without replacing
    // the whole cell text.
    cell.publisher()->setText("发布人: " + core::textForm(publisherOf(row)));
    cell.time()->setText(core::textForm(row.slot(core::Content::StrCreateTime)));
}

kit::OptJson ListQueryViewController::publisherOf(const core::HttpDataItem& row) const {
    return row.slot(core::Content::Writer);
}

std::string ListQueryViewController::detailsUrlFor(const core::HttpDataItem& row) const {
    return "notice/detail?id=" + core::textForm(row.slot(core::Content::ID));
}

int ListQueryViewController::numberOfRowsInSection(kit::TableView&, int) {
    const core::ItemList* rows = dataDict().list(listDataKey_);
    return rows ? static_cast<int>(rows->size()) : 0;
}

double ListQueryViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

std::shared_ptr<kit::TableViewCell> ListQueryViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    auto cell = table.dequeue<ListQueryCell>(ListQueryCell::kReuseIdentifier);
    const core::ItemList* rows = dataDict().list(listDataKey_);
    if (rows && path.row >= 0 && path.row < static_cast<int>(rows->size()))
        fillCell(*cell, *(*rows)[path.row]);
    return cell;
}

void ListQueryViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                      const kit::IndexPath& path) {
    // Deselecting comes first, so the highlight clears even when the row has no record and nothing
    // opens.
    table.deselectRowAtIndexPath(path, true);
    const core::ItemList* rows = dataDict().list(listDataKey_);
    if (!rows || path.row < 0 || path.row >= static_cast<int>(rows->size()))
        return;
    auto details = std::make_shared<DetailsView>();
    // The path must be set before the push, because the details screen reads it once, when its
    // view loads.
    details->setDetailsUrl(detailsUrlFor(*(*rows)[path.row]));
    if (auto nav = navigationController())
        nav->pushViewController(details, true);
}

}  // namespace info
