// TextView: a scrolling, multi-line text, editable unless told otherwise.
//
// Typing goes through the user-edit operations, which ask the delegate shouldChangeTextInRange
// first (a return key arrives as "\n") and tell it textViewDidChange after a change; setText()
// changes the text without asking. First responder rules are those of TextField. The delegate
// is held without owning it.
#pragma once

#include <memory>
#include <string>

#include "kit/ui/Font.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TextRange.h"

namespace kit {

class TextView;

class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) {}
    virtual bool textViewShouldEndEditing(TextView&) { return true; }
    virtual void textViewDidEndEditing(TextView&) {}
    virtual bool shouldChangeTextInRange(TextView&, TextRange, const std::string&) { return true; }
    virtual void textViewDidChange(TextView&) {}
};

class TextView : public ScrollView {
public:
    explicit TextView(const Rect& frame = {});

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    const Font& font() const { return font_; }
    void setFont(const Font& f) { font_ = f; }
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& c) { textColor_ = c; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { alignment_ = a; }
    bool isEditable() const { return editable_; }
    void setEditable(bool on) { editable_ = on; }
    bool isEditing() const { return editing_; }

    std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextViewDelegate> d) { delegate_ = std::move(d); }

    bool replaceCharacters(TextRange range, const std::string& replacement);
    bool insertText(const std::string& text);
    bool deleteBackward();

    bool canBecomeFirstResponder() const override { return editable_; }
    bool tapped(Point p) override;
    std::string describeSelf() const override;

protected:
    bool shouldBeginEditing() override;
    bool shouldEndEditing() override;
    void firstResponderBegan() override;
    void firstResponderEnded() override;

private:
    void updateContentSize();
    std::string text_;
    Font font_ = Font::systemFont(12);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    bool editable_ = true;
    bool editing_ = false;
    std::weak_ptr<TextViewDelegate> delegate_;
};

}  // namespace kit
