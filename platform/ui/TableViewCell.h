/*
 * Declares the row view that a table shows and recycles, and a simpler view for section headers
 * and footers. A row keeps highlighted, selected and editing as separate states; the one-argument
 * setters forward to virtual two-argument ones, so a single override sees both kinds of call.
 * Content is held through shared pointers, and parts the app may supply are kept apart from the
 * built-in ones. Before a row is handed out again it passes through prepareForReuse, where a
 * subclass can drop what belonged to the earlier row.
 */
#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/View.h"
#include "platform/ui/internal/CellParts.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

// These types appear below only inside shared_ptr, so naming them is enough here. Code that calls
// their methods must include their own headers.
class ImageView;
class Label;
class TableView;

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };
enum class TableViewCellEditingStyle { None, Delete, Insert };

// A row of a table. Subviews go into contentView; the text and detail
// labels and the image view are made on first use and laid out by the style
// unless a subclass lays out itself. Highlight, selection and editing come
// through virtual setters a subclass may override (calling the base).
class TableViewCell : public View {
public:
    TableViewCell(TableViewCellStyle style, std::string reuseIdentifier);
    explicit TableViewCell(std::string reuseIdentifier = {});
    ~TableViewCell() override;
    const char* className() const override { return "TableViewCell"; }

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    TableViewCellStyle style() const { return style_; }
    std::shared_ptr<View> contentView() const { return contentView_; }
    // Not const, because the first call makes the label. Code that only asks whether a label
    // exists should test the field instead.
    std::shared_ptr<Label> textLabel();
    // None for the default style.
    std::shared_ptr<Label> detailTextLabel();
    std::shared_ptr<ImageView> imageView();

    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type);
    // Returns the custom view only. A built-in accessory lives in its own field, so null here does
    // not mean that accessoryType is None. The result refers to the cell's member, so copy it to
    // keep the view past a later set.
    const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<View> view);
    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    // Stores the value and does nothing else: no view is updated by this call.
    void setSelectionStyle(TableViewCellSelectionStyle style) { selectionStyle_ = style; }
    const std::shared_ptr<View>& backgroundView() const { return backdrop_.background(); }
    void setBackgroundView(std::shared_ptr<View> view);
    // Shown over the background while highlighted or selected.
    const std::shared_ptr<View>& selectedBackgroundView() const { return backdrop_.selectedBackground(); }
    void setSelectedBackgroundView(std::shared_ptr<View> view);
    // An unset inset reads as 0, 15, 0, 0. An inset explicitly set to zeros stays zero, which is
    // why the field is optional.
    EdgeInsets separatorInset() const { return separatorInset_ ? *separatorInset_ : EdgeInsets{0, 15, 0, 0}; }
    void setSeparatorInset(std::optional<EdgeInsets> inset);
    EdgeInsets layoutMargins() const { return layoutMargins_; }
    void setLayoutMargins(const EdgeInsets& margins) { layoutMargins_ = margins; }
    int indentationLevel() const { return indentationLevel_; }
    void setIndentationLevel(int level) { indentationLevel_ = level; }

    bool isHighlighted() const { return highlighted_; }
    // Forwards to the virtual overload without animation. A subclass that overrides the
    // two-argument form hides this one by C++ name lookup, and needs a using-declaration to call
    // it on its own type.
    void setHighlighted(bool highlighted) { setHighlighted(highlighted, false); }
    virtual void setHighlighted(bool highlighted, bool animated);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected) { setSelected(selected, false); }
    virtual void setSelected(bool selected, bool animated);
    bool isEditing() const { return editing_; }
    void setEditing(bool editing) { setEditing(editing, false); }
    virtual void setEditing(bool editing, bool animated);
    // Before the cell is handed out again by dequeue.
    virtual void prepareForReuse();

    // The table showing the cell (none while it waits for reuse).
    std::shared_ptr<TableView> tableView() const;

    void layoutSubviews() override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    std::optional<std::string> visibleText() const override;

    // Set by the table.
    void setSeparatorVisible(bool visible, const Color& color);

    static constexpr double kAccessoryWidth = 33;
    static constexpr double kEditingIndent = 38;

private:
    void updateSelectionViews();
    void showAccessory();

    // Has no setter, so a cell keeps the style it was constructed with.
    TableViewCellStyle style_;
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    std::shared_ptr<View> accessoryView_;
    std::shared_ptr<View> builtinAccessory_;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
    detail::CellBackdrop backdrop_;
    std::shared_ptr<View> defaultSelectedBackground_;
    std::shared_ptr<View> separator_;
    std::optional<EdgeInsets> separatorInset_;
    EdgeInsets layoutMargins_{8, 15, 8, 15};
    int indentationLevel_ = 0;
    // Independent of selected_: both may be true at once, and clearing one says nothing about the
    // other.
    bool highlighted_ = false;
    bool selected_ = false;
    bool editing_ = false;
};

// A reusable section header or footer.
class TableViewHeaderFooterView : public View {
public:
    explicit TableViewHeaderFooterView(std::string reuseIdentifier = {});
    const char* className() const override { return "TableViewHeaderFooterView"; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    std::shared_ptr<View> contentView() const { return contentView_; }
    std::shared_ptr<Label> textLabel();
    // A plain field, unlike the cell's backdrop, because this view has no highlighted or selected
    // state to switch backgrounds for.
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    // Empty here, so an override loses nothing if it does not call the base.
    virtual void prepareForReuse() {}
    void layoutSubviews() override;

private:
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<View> backgroundView_;
};

} // namespace ui
