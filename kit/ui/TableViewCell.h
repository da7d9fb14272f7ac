// TableViewCell: one row of a table: a content view with a text label, a detail label and an
// image view laid out by the cell's style, an accessory on the right, and background views.
//
// Styles: Default (text only), Value1 (text left, grey detail right-aligned on the right),
// Value2 (small blue text in a left column, detail beside it), Subtitle (text over a smaller
// detail). The cell lays out its own labels and image view in layoutSubviews(); subclasses add
// their views to contentView() (or to the cell) and, when they override layoutSubviews(), call
// the base first. A new cell is 320 by 44 points until its table places it.
//
// The background view fills the cell behind the content view; the selected background view is
// shown above it while the cell is selected or highlighted and its selection style is not None.
// When the table draws separators, draw() records the hairline at the cell's bottom (subclasses
// that override draw() call the base).
//
// Deletion: in the table's edit mode a row it may delete shows a delete control (a red round
// button with a white bar) at its left, and the content view is indented by kEditingIndent; a
// tap on the control, or a sideways swipe on the row, makes the table show the confirmation
// button at the cell's right edge (red, white title from the table's delegate); a tap on that
// button commits the deletion through the table. The table sets these; the cell owns the two
// buttons, made when first shown. The table owns the cells it shows and those waiting in
// its reuse queue; prepareForReuse() runs when a queued cell is handed out again.
#pragma once

#include <memory>
#include <string>

#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

namespace kit {

class TableView;

enum class CellStyle { Default, Value1, Value2, Subtitle };
enum class CellAccessory { None, DisclosureIndicator, DetailDisclosureButton, Checkmark };
enum class CellSelectionStyle { None, Blue, Gray, Default };
enum class CellEditingStyle { None, Delete, Insert };

class TableViewCell : public View {
public:
    explicit TableViewCell(CellStyle style = CellStyle::Default,
                           const std::string& reuseIdentifier = "");

    CellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }

    const std::shared_ptr<View>& contentView() const { return contentView_; }
    const std::shared_ptr<Label>& textLabel() const { return textLabel_; }
    // Null in the Default style.
    const std::shared_ptr<Label>& detailTextLabel() const { return detailTextLabel_; }
    // Made on first use; shown when it has an image.
    const std::shared_ptr<ImageView>& imageView();

    CellAccessory accessoryType() const { return accessoryType_; }
    void setAccessoryType(CellAccessory a);
    const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<View> view);
    CellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(CellSelectionStyle s) { selectionStyle_ = s; }
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(std::shared_ptr<View> view);

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated);
    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, bool animated);

    virtual void prepareForReuse() {}

    static constexpr double kEditingIndent = 38;
    // Set by the table: the delete control is shown (edit mode, a row that may be deleted).
    bool showsDeleteControl() const { return showsDeleteControl_; }
    void setShowsDeleteControl(bool on);
    // Null until first shown.
    const std::shared_ptr<Button>& deleteControl() const { return deleteControl_; }
    // Set by the table: the confirmation button with `title` at the right edge, or none.
    void showDeleteConfirmation(const std::string& title);
    void hideDeleteConfirmation();
    bool showsDeleteConfirmation() const { return showsConfirmation_; }
    // Null until first shown.
    const std::shared_ptr<Button>& deleteConfirmationButton() const { return confirmButton_; }

    // The table that shows the cell, or null.
    TableView* tableView() const;

    void layoutSubviews() override;
    void draw(DisplayList& list) override;
    bool tapped(Point p) override;
    std::string describeSelf() const override;

private:
    void updateSelectionLook();

    CellStyle style_;
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    CellAccessory accessoryType_ = CellAccessory::None;
    std::shared_ptr<View> accessoryView_;
    CellSelectionStyle selectionStyle_ = CellSelectionStyle::Blue;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> selectedBackgroundView_;
    std::shared_ptr<View> defaultSelectedBackground_;
    bool selected_ = false;
    bool highlighted_ = false;
    bool editing_ = false;
    std::shared_ptr<Button> deleteControl_;
    std::shared_ptr<Button> confirmButton_;
    bool showsDeleteControl_ = false;
    bool showsConfirmation_ = false;
};

}  // namespace kit
