#include "shell/HomeView.h"

#include "core/AnswerValue.h"
#include "core/UserDefaultKeys.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "shell/IconImage.h"

namespace shell {

namespace {

// The frame is in the page's coordinates; icon and caption are relative to the tile, because they
// are added as its subviews. The kind decides only the caption's font handling and alignment.
struct TileLook {
    kit::Rect frame;
    kit::Rect icon;
    kit::Rect caption;
    enum class Caption { Fitted, Medium, Small } kind;
};

// Tile colours of records 1 to 9.
const kit::Color kTileColours[9] = {
    kit::Color::rgba(0.44, 0.75, 0.84), kit::Color::rgba(0.21, 0.53, 0.85),
    kit::Color::rgba(0.93, 0.47, 0.93), kit::Color::rgba(0.78, 0.73, 0.05),
    kit::Color::rgba(0.24, 0.84, 0.24), kit::Color::rgba(0.46, 0.71, 0.93),
    kit::Color::rgba(0.81, 0.13, 0.85), kit::Color::rgba(0.87, 0.84, 0.07),
    kit::Color::rgba(0.16, 0.64, 0.64),
};

// The nine tiles in a panel of width W and height P: on the left three equal tiles and two
// taller ones, on the right two tall tiles over two small ones side by side.
std::vector<TileLook> tileLooks(double W, double P) {
    // The sizes are solved from the totals. Across, two columns, a gap of 2 and edges of 3 make W.
    // Down the left, 3a + 2 * 1.25a = 5.5a, plus edges of 3 and four gaps of 1.5, make P; down the
    // right, u + u + 0.8u plus edges and two gaps make P. With W = 320 and P = 452, c is 156, a is
    // 80 and u about 158. Changing a gap means changing the constants here as well as the offsets
    // below.
    double c = (W - 8) / 2;
    double a = (P - 12) / 5.5;
    double u = (P - 9) / 2.8;
    std::vector<TileLook> looks;
    for (int i = 0; i < 3; ++i)
        looks.push_back({{3, 3 + i * (a + 1.5), c, a},
                         {c / 8, a / 5, c / 5, c / 6},
                         {2 * c / 5, a / 4, 3 * c / 5, a / 2},
                         TileLook::Caption::Fitted});
    double tall = 1.25 * a;
    kit::Rect tallIcon(c / 8, tall / 4, c / 5, c / 6);
    kit::Rect tallCaption(2 * c / 5, tall / 4, 3 * c / 5, tall / 2);
    looks.push_back({{3, 3 * a + 7.5, c, tall}, tallIcon, tallCaption, TileLook::Caption::Fitted});
    looks.push_back({{3, 4.25 * a + 9, c, tall}, tallIcon, tallCaption, TileLook::Caption::Fitted});
    kit::Rect rightIcon(1.75 * c / 5, 0.9 * u / 3, 1.5 * c / 5, u / 3);
    kit::Rect rightCaption(c / 5, 1.9 * u / 3, 3 * c / 5, u / 3);
    looks.push_back({{c + 5, 3, c, u}, rightIcon, rightCaption, TileLook::Caption::Medium});
    looks.push_back({{c + 5, u + 4.5, c, u}, rightIcon, rightCaption, TileLook::Caption::Medium});
    // The two small tiles share one column with a gap of 2: for c = 156 each is 77 wide, and the
    // second runs from 240 to 317, leaving the edge of 3.
    double s = (c - 2) / 2;
    kit::Rect smallIcon(1.75 * s / 5, 0.72 * u / 3, 1.5 * s / 5, 0.8 * u / 3);
    kit::Rect smallCaption(c / 16, 1.52 * u / 3, 2 * c / 5, 0.8 * u / 3);
    looks.push_back(
        {{c + 5, 2 * u + 6, s, 0.8 * u}, smallIcon, smallCaption, TileLook::Caption::Small});
    looks.push_back({{c + 5 + 2 + s, 2 * u + 6, s, 0.8 * u},
                     smallIcon,
                     smallCaption,
                     TileLook::Caption::Small});
    return looks;
}

}  // namespace

void HomeView::viewWillAppear(bool animated) {
    MyViewController::viewWillAppear(animated);
    auto parent = kit::UserDefaults::standard().string("CardManage");
    avatarDisplayInformation();
    std::string look = kit::UserDefaults::standard().string(core::keys::FirstPage).value_or("");
    if (look == "1" || look == "2") {
        setAllFunctionArray(accessToAata("Home"));
        tableView()->setHidden(true);
        creatButtonUI();
        return;
    }
    // A group ID that was never stored gives an empty menu.
    setAllFunctionArray(parent ? accessToAata(*parent) : kit::Json::array());
    if (page_) {
        page_->removeFromSuperview();
        page_.reset();
    }
    tableView()->setHidden(false);
    tableView()->reloadData();
}

void HomeView::creatButtonUI() {
    // The old page leaves the view before the pointer is replaced, or it would remain there
    // beneath the new one.
    if (page_)
        page_->removeFromSuperview();
    auto& v = *view();
    double W = v.bounds().width(), H = v.bounds().height();
    page_ = std::make_shared<kit::View>(kit::Rect(0, kStripHeight, W, H - kStripHeight));
    page_->setBackgroundColor(kit::Color::rgba(0.31, 0.30, 0.29));
    page_->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    v.addSubview(page_);

    const kit::Json& records = allFunctionArray();
    auto looks = tileLooks(W, page_->bounds().height());
    // The shorter of the layout and the list sets the end: five records leave the right column
    // empty, and records past the ninth get no tile. The colour table needs an entry for every
    // tile in the layout.
    for (size_t i = 0; i < looks.size() && i < records.size(); ++i) {
        const TileLook& look = looks[i];
        auto tile = std::make_shared<kit::Button>(kit::ButtonType::Custom, look.frame);
        tile->setBackgroundColor(kTileColours[i]);
        tile->setTag(kFirstTileTag + static_cast<int>(i));
        tile->addTarget(this, &HomeView::btnClick);

        auto icon = std::make_shared<kit::ImageView>(look.icon);
        // An icon name the bundle lacks leaves the icon empty here.
        icon->setImage(
            IconImage::namedOrNone(core::textForm(core::member(records[i], "imageName"))));
        tile->addSubview(icon);

        auto caption = std::make_shared<kit::Label>(look.caption);
        caption->setText(core::textForm(core::member(records[i], "name")));
        caption->setTextColor(kit::Color::white());
        caption->setBackgroundColor(kit::Color::clear());
        switch (look.kind) {
            // The five left tiles keep a long name on the tile by shrinking the text, down to half
            // size; the others use a fixed font.
            case TileLook::Caption::Fitted:
                caption->setAdjustsFontSizeToFitWidth(true);
                caption->setMinimumScaleFactor(0.5);
                caption->setTextAlignment(kit::TextAlignment::Left);
                break;
            case TileLook::Caption::Medium:
                caption->setFont(kit::Font::systemFont(15));
                caption->setTextAlignment(kit::TextAlignment::Center);
                break;
            case TileLook::Caption::Small:
                caption->setFont(kit::Font::systemFont(12));
                caption->setTextAlignment(kit::TextAlignment::Center);
                break;
        }
        tile->addSubview(caption);
        page_->addSubview(tile);
    }
}

void HomeView::btnClick(kit::Button& sender) {
    // Tag 104 is the record at index 4. The range check covers a list that no longer matches the
    // tiles on the page.
    int index = sender.tag() - kFirstTileTag;
    const kit::Json& records = allFunctionArray();
    if (index < 0 || static_cast<size_t>(index) >= records.size())
        return;
    setNumber(index);
    openFunctionDirectly(records[static_cast<size_t>(index)], nullptr);
}

}  // namespace shell
