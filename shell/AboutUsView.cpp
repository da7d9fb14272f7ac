#include "shell/AboutUsView.h"

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/GetsJSONValues.h"
#include "core/ServerUrl.h"
#include "core/UserDefaultKeys.h"
#include "kit/base/Bundle.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/Font.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"

namespace shell {

namespace {

constexpr const char* kNoContact = "  数据获取失败...";
constexpr int kContactLines = 2;

std::shared_ptr<kit::Label> pageLabel(const kit::Rect& frame, double fontSize,
                                      const kit::Color& color, const std::string& text) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setTextAlignment(kit::TextAlignment::Center);
    label->setFont(kit::Font::systemFont(fontSize));
    label->setTextColor(color);
    label->setBackgroundColor(kit::Color::clear());
    label->setText(text);
    return label;
}

}  // namespace

AboutUsView::AboutUsView() {
    setTitle("关于我们");
}

void AboutUsView::viewDidLoad() {
    core::ViewController::viewDidLoad();
    auto& v = *view();
    double W = v.bounds().width(), H = v.bounds().height();

    scrollView_ = std::make_shared<kit::ScrollView>(v.bounds());
    scrollView_->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    scrollView_->setContentSize({0, 505});
    scrollView_->setShowsVerticalScrollIndicator(false);
    addBelowIndicator(v, scrollView_);

    auto logo = std::make_shared<kit::ImageView>(kit::Rect((W - 114) / 2, 50, 114, 114));
    logo->setImage(kit::Image::named("icon-school.png"));
    scrollView_->addSubview(logo);

    std::string school = kit::UserDefaults::standard().string(core::keys::SchoolName).value_or("");
    scrollView_->addSubview(pageLabel({0, 184, W, 60}, 25, kit::Color::blue(), school));

    auto version = pageLabel({(W - 120) / 2, 254, 120, 60}, 16, kit::Color::orange(),
                             "版本 V" + kit::Bundle::shortVersion() + "    iOS版");
    version->setNumberOfLines(2);
    scrollView_->addSubview(version);

    auto line = std::make_shared<kit::View>(kit::Rect(30, 364, W - 60, 1));
    line->setBackgroundColor(kit::Color::black());
    line->setAutoresizingMask(kit::View::FlexibleWidth);
    scrollView_->addSubview(line);
    centerLabelOriginY_ = line->frame().minY();

    if (aiv())
        aiv()->setCenter({W / 2, H - 90});
    startDownLoad(kContactRequest);
}

void AboutUsView::startDownLoad(int number) {
    startRequest(number, core::serverUrl("%@/Api/System/GetCopyrightContact"), std::nullopt,
                 kContactTag);
}

void AboutUsView::downLoadComplete(core::HttpDownLoad& request) {
    if (aiv())
        aiv()->stopAnimating();
    // The number compared here is the tag handed to startRequest, not the request number given to
    // startDownLoad.
    if (request.number() == kContactTag)
        copyright(core::GetsJSONValues::getsCopyrightContactData(request.dataText()));
}

void AboutUsView::copyright(const core::ItemList& records) {
    if (!scrollView_)
        return;
    double W = view()->bounds().width();
    bool enough = records.size() >= static_cast<size_t>(kContactLines);
    for (int i = 0; i < kContactLines; ++i) {
        std::string text = kNoContact;
        if (enough && records[static_cast<size_t>(i)]) {
            const core::HttpDataItem& record = *records[static_cast<size_t>(i)];
            text = core::textForm(record.slot(core::CopyrightContact::Name)) + " : " +
                   core::textForm(record.slot(core::CopyrightContact::Value));
        }
        double top = centerLabelOriginY_ + 30 + 50 * i;
        auto label = std::make_shared<kit::Label>(kit::Rect(40, top, W - 60, 50));
        label->setNumberOfLines(2);
        label->setBackgroundColor(kit::Color::clear());
        label->setText(text);
        scrollView_->addSubview(label);

        auto icon = std::make_shared<kit::ImageView>(kit::Rect(10, top + 13, 24, 24));
        icon->setImage(kit::Image::named("setting_" + std::to_string(i)));
        scrollView_->addSubview(icon);
    }
}

}  // namespace shell
