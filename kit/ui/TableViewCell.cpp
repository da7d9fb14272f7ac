/*
 * Builds one table row from a content view with labels and an optional image, plus optional
 * accessory, background and delete buttons, and places them all in one layout pass. Setters for
 * the accessory and for editing store state and ask for that pass, while changes of selection and
 * backgrounds swap views at once. The cell stores no index path and no table pointer: a tap, a
 * button press or a separator draw finds the table through the superview, and the taps and presses
 * then ask it which row this cell shows now. Selection and deletion themselves are left to the
 * table.
 */
#include "kit/ui/TableViewCell.h"

#include <algorithm>

#include "kit/ui/Screen.h"
#include "kit/ui/TableView.h"

namespace kit {

namespace {

// Used at both ends of the content, and also as the gap between image and text.
constexpr double kMargin = 15;
constexpr double kAccessoryWidth = 33;  // the chevron or check mark and its margins

}  // namespace

// The delete buttons are not made here because their actions need weak_from_this(), which yields
// nothing until a shared_ptr owns the cell.
TableViewCell::TableViewCell(CellStyle style, const std::string& reuseIdentifier)
    : View(Rect(0, 0, 320, 44)), style_(style), reuseIdentifier_(reuseIdentifier) {
    setBackgroundColor(Color::white());
    contentView_ = std::make_shared<View>(bounds());
    contentView_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    addSubview(contentView_);
    textLabel_ = std::make_shared<Label>();
    textLabel_->setFont(Font::systemFont(18));
    contentView_->addSubview(textLabel_);
    // The Default style leaves detailTextLabel_ null. The layout reads it without a check in the
    // other three styles, so each of them must have it.
    if (style != CellStyle::Default) {
        detailTextLabel_ = std::make_shared<Label>();
        contentView_->addSubview(detailTextLabel_);
    }
    switch (style) {
        case CellStyle::Value1:
            textLabel_->setFont(Font::systemFont(17));
            detailTextLabel_->setFont(Font::systemFont(17));
            detailTextLabel_->setTextColor(Color::rgba(0.56, 0.56, 0.58));
            detailTextLabel_->setTextAlignment(TextAlignment::Right);
            break;
        case CellStyle::Value2:
            textLabel_->setFont(Font::boldSystemFont(12));
            textLabel_->setTextColor(Color::rgba(0, 0.478, 1));
            textLabel_->setTextAlignment(TextAlignment::Right);
            detailTextLabel_->setFont(Font::systemFont(14));
            break;
        case CellStyle::Subtitle:
            detailTextLabel_->setFont(Font::systemFont(12));
            break;
        case CellStyle::Default:
            break;
    }
    // Called from a constructor, this runs this class's layout even when a subclass overrides it.
    layoutSubviews();
}

// Asking for the view creates it. Until it has an image the layout gives it an empty frame and the
// text stays at the left margin.
const std::shared_ptr<ImageView>& TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = std::make_shared<ImageView>();
        imageView_->setContentMode(ContentMode::ScaleAspectFit);
        contentView_->addSubview(imageView_);
        setNeedsLayout();
    }
    return imageView_;
}

void TableViewCell::setAccessoryType(CellAccessory a) {
    accessoryType_ = a;
    setNeedsLayout();
}

// Null takes the view away. While a view is set, the layout ignores the accessory type and uses
// the view's own size.
void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
    if (accessoryView_)
        accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    if (accessoryView_)
        addSubview(accessoryView_);
    setNeedsLayout();
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_)
        backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        backgroundView_->setFrame(bounds());
        backgroundView_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        // Index 0 puts it beneath a selection background that is already showing, which
        // updateSelectionLook() would not move.
        insertSubview(backgroundView_, 0);
    }
    updateSelectionLook();
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    if (selectedBackgroundView_)
        selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    // With null, a cell that is still selected falls back to the default grey here.
    updateSelectionLook();
}

// The look changes at once; the animation flag is ignored.
void TableViewCell::setSelected(bool selected, bool) {
    selected_ = selected;
    updateSelectionLook();
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
    highlighted_ = highlighted;
    updateSelectionLook();
}

// The content does not shift because of this flag; the indent follows setShowsDeleteControl().
void TableViewCell::setEditing(bool editing, bool) {
    editing_ = editing;
    setNeedsLayout();
}

void TableViewCell::setShowsDeleteControl(bool on) {
    if (on == showsDeleteControl_)
        return;
    showsDeleteControl_ = on;
    if (on && !deleteControl_) {
        deleteControl_ = std::make_shared<Button>(ButtonType::Custom, Rect{0, 0, 22, 22});
        deleteControl_->setBackgroundColor(Color::rgba(0.93, 0.2, 0.17));
        deleteControl_->setCornerRadius(11);
        deleteControl_->setTitle("\xE2\x88\x92");  // a minus sign
        deleteControl_->titleLabel()->setFont(Font::boldSystemFont(18));
        deleteControl_->setTitleColor(Color::white());
        // The cell owns the button and the button owns this action, so a strong pointer here would
        // be a cycle that keeps the cell alive forever.
        std::weak_ptr<View> weak = weak_from_this();
        deleteControl_->addAction([weak](Control&) {
            auto self = std::dynamic_pointer_cast<TableViewCell>(weak.lock());
            TableView* table = self ? self->tableView() : nullptr;
            if (!table)
                return;
            // Looked up at the press, since the cell may show another row than when the button was
            // made.
            if (auto path = table->indexPathForCell(*self))
                table->showDeleteConfirmationForRowAtIndexPath(*path);
        });
    }
    if (deleteControl_) {
        if (on)
            addSubview(deleteControl_);
        else
            deleteControl_->removeFromSuperview();
    }
    setNeedsLayout();
}

// The button is made once and kept for later, so only the title is set on each call.
void TableViewCell::showDeleteConfirmation(const std::string& title) {
    if (!confirmButton_) {
        confirmButton_ = std::make_shared<Button>(ButtonType::Custom);
        confirmButton_->setBackgroundColor(Color::rgba(0.93, 0.2, 0.17));
        confirmButton_->titleLabel()->setFont(Font::systemFont(15));
        confirmButton_->setTitleColor(Color::white());
        std::weak_ptr<View> weak = weak_from_this();
        confirmButton_->addAction([weak](Control&) {
            // The locked pointer also keeps the cell alive until the action returns, even if the
            // table lets go of it during the deletion.
            auto self = std::dynamic_pointer_cast<TableViewCell>(weak.lock());
            TableView* table = self ? self->tableView() : nullptr;
            if (!table)
                return;
            if (auto path = table->indexPathForCell(*self))
                table->userCommitDelete(*path);
        });
    }
    confirmButton_->setTitle(title);
    showsConfirmation_ = true;
    addSubview(confirmButton_);
    setNeedsLayout();
}

void TableViewCell::hideDeleteConfirmation() {
    if (!showsConfirmation_)
        return;
    showsConfirmation_ = false;
    if (confirmButton_)
        confirmButton_->removeFromSuperview();
    setNeedsLayout();
}

void TableViewCell::updateSelectionLook() {
    // Selection and highlight share one look, so ending a highlight on a selected cell leaves the
    // background in place.
    bool show = (selected_ || highlighted_) && selectionStyle_ != CellSelectionStyle::None;
    std::shared_ptr<View> chosen = selectedBackgroundView_;
    if (!chosen && show) {
        if (!defaultSelectedBackground_) {
            defaultSelectedBackground_ = std::make_shared<View>();
            defaultSelectedBackground_->setBackgroundColor(Color::white(0.85));
        }
        chosen = defaultSelectedBackground_;
    }
    // Takes away the view that lost its place, such as the default grey once a custom view is set.
    // The !show test is needed because a custom view stays chosen even when nothing should show.
    for (auto* v : {selectedBackgroundView_.get(), defaultSelectedBackground_.get()})
        if (v && (v != chosen.get() || !show) && v->superview() == this)
            v->removeFromSuperview();
    if (show && chosen && chosen->superview() != this) {
        chosen->setFrame(bounds());
        chosen->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        // Above the background view, below the content.
        if (backgroundView_ && backgroundView_->superview() == this)
            insertSubviewAbove(chosen, *backgroundView_);
        else
            insertSubview(chosen, 0);
    }
}

TableView* TableViewCell::tableView() const {
    // Only a direct superview counts. A cell without one gets null, and so draws no separator and
    // takes no taps.
    return dynamic_cast<TableView*>(superview());
}

void TableViewCell::layoutSubviews() {
    Rect b = bounds();
    // Right edge of the content. In a cell 320 wide, an accessory view 20 wide sits at 285 and the
    // content ends at 280; an accessory type instead ends it at 287.
    double right = b.width();
    if (accessoryView_) {
        Size a = accessoryView_->frame().size;
        accessoryView_->setFrame(
            {b.width() - kMargin - a.width, (b.height() - a.height) / 2, a.width, a.height});
        right = accessoryView_->frame().x() - 5;
    } else if (accessoryType_ != CellAccessory::None) {
        right = b.width() - kAccessoryWidth;
    }
    double left = showsDeleteControl_ ? kEditingIndent : 0;
    contentView_->setFrame({left, 0, std::max(0.0, right - left), b.height()});
    if (deleteControl_ && showsDeleteControl_)
        deleteControl_->setFrame({8, (b.height() - 22) / 2, 22, 22});
    if (confirmButton_ && showsConfirmation_) {
        // A title 50 wide gives a button of 74, and one 30 wide gets the minimum of 64. The button
        // covers the content instead of narrowing it, hence the move to the front.
        double width = std::max(64.0, Font::systemFont(15).widthOf(confirmButton_->title()) + 24);
        confirmButton_->setFrame({b.width() - width, 0, width, b.height()});
        bringSubviewToFront(*confirmButton_);
    }
    if (backgroundView_)
        backgroundView_->setFrame(b);
    for (auto* v : {selectedBackgroundView_.get(), defaultSelectedBackground_.get()})
        if (v && v->superview() == this)
            v->setFrame(b);

    // Read after the content view got its new frame, because the labels and image are placed in
    // its coordinates.
    double w = contentView_->bounds().width(), h = contentView_->bounds().height();
    double x = kMargin;
    if (imageView_) {
        auto img = imageView_->image();
        if (img) {
            Size s = img->size();
            // Only shrinks, keeping the proportions: 100 by 88 in a row 44 high becomes 50 by 44,
            // and the text then starts at 80.
            if (s.height > h)
                s = {s.width * h / s.height, h};
            imageView_->setFrame({kMargin, (h - s.height) / 2, s.width, s.height});
            x = kMargin + s.width + kMargin;
        } else {
            imageView_->setFrame({});
        }
    }
    double room = std::max(0.0, w - x - kMargin);
    switch (style_) {
        case CellStyle::Default:
            textLabel_->setFrame({x, 0, room, h});
            break;
        case CellStyle::Subtitle: {
            double th = textLabel_->font().lineHeight();
            // An empty detail takes no height, so the title is centred alone. With h 44 and lines
            // of 22 and 15 the title starts at 3.5, without the detail at 11.
            double dh =
                detailTextLabel_->text().empty() ? 0 : detailTextLabel_->font().lineHeight();
            double top = (h - th - dh) / 2;
            textLabel_->setFrame({x, top, room, th});
            detailTextLabel_->setFrame({x, top + th, room, dh});
            break;
        }
        case CellStyle::Value1: {
            // The title takes its width first and the detail gets the rest. With w 320 and a title
            // 100 wide, the detail starts at 125 and is 180 wide; a title that fills the room
            // leaves it 0.
            double tw = std::min(room, textLabel_->font().widthOf(textLabel_->text()));
            textLabel_->setFrame({x, 0, tw, h});
            double dx = x + tw + 10;
            detailTextLabel_->setFrame({dx, 0, std::max(0.0, w - kMargin - dx), h});
            break;
        }
        case CellStyle::Value2: {
            // A fixed column with right-aligned titles lines up the details of successive rows;
            // without an image they start at 88.
            double column = 67;
            textLabel_->setFrame({x, 0, column, h});
            double dx = x + column + 6;
            detailTextLabel_->setFrame({dx, 0, std::max(0.0, w - kMargin - dx), h});
            break;
        }
    }
}

void TableViewCell::draw(DisplayList& list) {
    TableView* table = tableView();
    if (!table || table->separatorStyle() == SeparatorStyle::None)
        return;
    // At a scale of 2 the line is half a point high. It lies inside the cell's bottom edge, and
    // both line styles draw it alike.
    double hairline = 1 / Screen::scale();
    Rect b = bounds();
    double left = table->separatorInset().left;
    list.setFillColor(table->separatorColor());
    list.fillRect(
        {left, b.height() - hairline, b.width() - left - table->separatorInset().right, hairline});
}

// False when the cell is in no table, has no row there, or the table refuses the selection.
bool TableViewCell::tapped(Point) {
    TableView* table = tableView();
    if (!table)
        return false;
    auto path = table->indexPathForCell(*this);
    if (!path)
        return false;
    return table->userSelectRow(*path);
}

std::string TableViewCell::describeSelf() const {
    std::string text = View::describeSelf();
    if (!reuseIdentifier_.empty())
        text += " reuse=" + reuseIdentifier_;
    return text;
}

}  // namespace kit
