/*
 * Keeps titles, title colours, images and backgrounds in maps keyed by control state, and shows
 * those of the current state in three subviews. Setting any of them, or a state change, goes
 * through refresh(), which picks the values, fills the subviews and lays them out at once; changed
 * insets only ask for a later layout. sizeThatFits() measures the same values with the same font,
 * so a button of that size shows its title uncut.
 */
#include "kit/ui/Button.h"

#include <algorithm>

namespace kit {

namespace {

Color defaultTitleColor(ButtonType type) {
    return type == ButtonType::Custom ? Color::white() : Color::rgba(0, 0.478, 1);
}

// The result can have a negative size: a width of 8 with 5 on each side gives -2. layoutSubviews
// clamps it to 0 where it limits the image and the text.
Rect insetRect(const Rect& r, const EdgeInsets& e) {
    return {r.x() + e.left, r.y() + e.top, r.width() - e.left - e.right,
            r.height() - e.top - e.bottom};
}

}  // namespace

Button::Button(ButtonType type, const Rect& frame) : Control(frame), type_(type) {
    backgroundView_ = std::make_shared<ImageView>();
    imageView_ = std::make_shared<ImageView>();
    imageView_->setContentMode(ContentMode::Center);
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setFont(Font::systemFont(type == ButtonType::Custom ? 17 : 15));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    // The background is added first so that it lies under the image and the title.
    addSubview(backgroundView_);
    addSubview(imageView_);
    addSubview(titleLabel_);
    if (type == ButtonType::RoundedRect) {
        setBackgroundColor(Color::white());
        setCornerRadius(6);
    }
    refresh();
}

// For Selected and Highlighted together with no entry of their own, Selected's value is used even
// if Highlighted has one. An entry counts even when its value is empty: an empty title set for
// Selected hides the title there instead of falling back to Normal's.
template <class V>
V Button::lookup(const std::map<unsigned, V>& values, unsigned state, V fallback) {
    // The exact state, then its parts in the order Disabled, Selected, Highlighted, then Normal.
    if (auto it = values.find(state); it != values.end())
        return it->second;
    for (unsigned part : {unsigned(Disabled), unsigned(Selected), unsigned(Highlighted)})
        if (state & part)
            if (auto it = values.find(part); it != values.end())
                return it->second;
    if (auto it = values.find(Normal); it != values.end())
        return it->second;
    return fallback;
}

void Button::setTitle(const std::string& title, unsigned state) {
    titles_[state] = title;
    refresh();
}

std::string Button::title(unsigned state) const {
    return lookup(titles_, state, std::string());
}

void Button::setTitleColor(const Color& color, unsigned state) {
    titleColors_[state] = color;
    refresh();
}

Color Button::titleColor(unsigned state) const {
    return lookup(titleColors_, state, defaultTitleColor(type_));
}

void Button::setImage(std::shared_ptr<Image> image, unsigned state) {
    images_[state] = std::move(image);
    refresh();
}

std::shared_ptr<Image> Button::image(unsigned state) const {
    return lookup(images_, state, std::shared_ptr<Image>());
}

void Button::setBackgroundImage(std::shared_ptr<Image> image, unsigned state) {
    backgrounds_[state] = std::move(image);
    refresh();
}

std::shared_ptr<Image> Button::backgroundImage(unsigned state) const {
    return lookup(backgrounds_, state, std::shared_ptr<Image>());
}

void Button::setContentEdgeInsets(const EdgeInsets& e) {
    contentInsets_ = e;
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const EdgeInsets& e) {
    titleInsets_ = e;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const EdgeInsets& e) {
    imageInsets_ = e;
    setNeedsLayout();
}

void Button::stateChanged() {
    refresh();
}

// The subviews are filled before the layout because layoutSubviews measures the label's text and
// the image view's image, not the maps.
void Button::refresh() {
    titleLabel_->setText(currentTitle());
    titleLabel_->setTextColor(currentTitleColor());
    titleLabel_->setHidden(titleLabel_->text().empty());
    imageView_->setImage(currentImage());
    imageView_->setHidden(!imageView_->image());
    backgroundView_->setImage(currentBackgroundImage());
    backgroundView_->setHidden(!backgroundView_->image());
    // Lay out now: a title or image set after the frame must show where the frame says.
    layoutSubviews();
}

void Button::layoutSubviews() {
    Rect b = bounds();
    backgroundView_->setFrame(b);
    Rect content = insetRect(b, contentInsets_);
    Size img = imageView_->image() ? imageView_->image()->size() : Size{};
    img.width = std::min(img.width, std::max(0.0, content.width()));
    img.height = std::min(img.height, std::max(0.0, content.height()));
    const Font& font = titleLabel_->font();
    Size text{titleLabel_->text().empty() ? 0 : font.widthOf(titleLabel_->text()),
              titleLabel_->text().empty() ? 0 : font.lineHeight()};
    // The image takes its width first and the title gets what is left. With content 100 wide, an
    // image of 30 and text of 90, the text is cut to 70.
    text.width = std::min(text.width, std::max(0.0, content.width() - img.width));
    double total = img.width + text.width;
    // Image and title are centred as one block: 30 + 40 in a content width of 100 leaves 15 on
    // each side. Alignments other than Left and Right keep this.
    double x = content.x() + (content.width() - total) / 2;
    if (contentHorizontalAlignment() == HorizontalAlignment::Left)
        x = content.x();
    if (contentHorizontalAlignment() == HorizontalAlignment::Right)
        x = content.maxX() - total;
    // Called once per part with that part's own height, so a tall image and a short title are each
    // aligned by themselves.
    auto placeY = [&](double h) {
        switch (contentVerticalAlignment()) {
            case VerticalAlignment::Top:
                return content.y();
            case VerticalAlignment::Bottom:
                return content.maxY() - h;
            default:
                return content.y() + (content.height() - h) / 2;
        }
    };
    // Each part's own insets shift it: half the difference of opposite insets.
    auto shifted = [](Rect r, const EdgeInsets& e) {
        // A left inset of 10 with a right one of 0 moves the part 5 to the right; equal insets
        // move nothing, and the size never changes.
        return r.offsetBy((e.left - e.right) / 2, (e.top - e.bottom) / 2);
    };
    imageView_->setFrame(shifted({x, placeY(img.height), img.width, img.height}, imageInsets_));
    titleLabel_->setFrame(
        shifted({x + img.width, placeY(text.height), text.width, text.height}, titleInsets_));
}

// The offered size is ignored. The background image is a minimum, outside the content insets: an
// image of 20, a title of 40 and insets of 5 and 5 make 70, but a background 90 wide makes it 90.
// Title and image insets do not count, as they only shift their parts.
Size Button::sizeThatFits(Size) const {
    Size img = currentImage() ? currentImage()->size() : Size{};
    std::string t = currentTitle();
    const Font& font = titleLabel_->font();
    double tw = t.empty() ? 0 : font.widthOf(t), th = t.empty() ? 0 : font.lineHeight();
    Size bg = currentBackgroundImage() ? currentBackgroundImage()->size() : Size{};
    double w = img.width + tw + contentInsets_.left + contentInsets_.right;
    double h = std::max(img.height, th) + contentInsets_.top + contentInsets_.bottom;
    return {std::max(w, bg.width), std::max(h, bg.height)};
}

// Describes the current state only, so the same button can read differently when selected or
// disabled.
std::string Button::describeSelf() const {
    std::string text = View::describeSelf();
    if (!currentTitle().empty())
        text += " \"" + currentTitle() + "\"";
    if (currentImage())
        text += " image=" + currentImage()->name();
    if (currentBackgroundImage())
        text += " background=" + currentBackgroundImage()->name();
    return text;
}

}  // namespace kit
