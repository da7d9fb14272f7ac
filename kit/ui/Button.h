// Button: a control with a title, an image and a background image for each state.
//
// Values are set per state (Normal, Highlighted, Selected, Disabled, or a combination); a state
// without its own value shows the Normal one. The button shows the values of its current state
// in its subviews: the background image stretched over the bounds, then the image and the title
// side by side, centred (or aligned by contentHorizontalAlignment) in the bounds less
// contentEdgeInsets, each moved by its own edge insets. A custom button has white titles and no
// look of its own; a rounded-rect button has blue titles on white with rounded corners. Taps
// send TouchUpInside.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "kit/ui/Control.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"

namespace kit {

enum class ButtonType { Custom, RoundedRect, System, DetailDisclosure, ContactAdd };

class Button : public Control {
public:
    explicit Button(ButtonType type = ButtonType::Custom, const Rect& frame = {});

    ButtonType buttonType() const { return type_; }

    void setTitle(const std::string& title, unsigned state = Normal);
    std::string title(unsigned state = Normal) const;
    std::string currentTitle() const { return title(state()); }
    void setTitleColor(const Color& color, unsigned state = Normal);
    Color titleColor(unsigned state = Normal) const;
    Color currentTitleColor() const { return titleColor(state()); }
    void setImage(std::shared_ptr<Image> image, unsigned state = Normal);
    std::shared_ptr<Image> image(unsigned state = Normal) const;
    std::shared_ptr<Image> currentImage() const { return image(state()); }
    void setBackgroundImage(std::shared_ptr<Image> image, unsigned state = Normal);
    std::shared_ptr<Image> backgroundImage(unsigned state = Normal) const;
    std::shared_ptr<Image> currentBackgroundImage() const { return backgroundImage(state()); }

    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ImageView>& backgroundImageView() const { return backgroundView_; }

    const EdgeInsets& contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(const EdgeInsets& e);
    const EdgeInsets& titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(const EdgeInsets& e);
    const EdgeInsets& imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(const EdgeInsets& e);

    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override;
    std::string describeSelf() const override;

protected:
    void stateChanged() override;

private:
    template <class V>
    static V lookup(const std::map<unsigned, V>& values, unsigned state, V fallback);
    void refresh();

    ButtonType type_;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, Color> titleColors_;
    std::map<unsigned, std::shared_ptr<Image>> images_;
    std::map<unsigned, std::shared_ptr<Image>> backgrounds_;
    std::shared_ptr<ImageView> backgroundView_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<Label> titleLabel_;
    EdgeInsets contentInsets_, titleInsets_, imageInsets_;
};

}  // namespace kit
