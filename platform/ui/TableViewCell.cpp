/*
 * Builds, styles and lays out the row cell of a table and its section header and footer view.
 * Labels and the image view are made when first asked for, so the layout and state code tests each
 * pointer before using it. Setters store a value and ask for layout, and one layout pass then
 * places the accessory, content view, separator and text in that order. Highlight and selection
 * are separate flags that meet in one routine choosing the background to show. Touches go to the
 * enclosing table through shared routing helpers.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include <algorithm>

namespace ui {

namespace {

// The small drawn accessories (chevron, check mark).
class AccessoryMark : public View {
public:
    // The 13 by 13 frame set here is the size the cell's layout keeps; only the position is
    // changed later.
    explicit AccessoryMark(TableViewCellAccessoryType type) : View(Rect{0, 0, 13, 13}), type_(type)
    {
        setOpaque(false);
        setUserInteractionEnabled(false);
    }
    const char* className() const override { return "TableViewCellAccessory"; }
    bool hasCustomDrawing() const override { return true; }
    void draw(GraphicsContext& g, const Rect&) override
    {
        const Rect b = bounds();
        g.setLineWidth(2);
        if (type_ == TableViewCellAccessoryType::Checkmark) {
            g.setStrokeColor(Color::systemBlue());
            // In a 13-point box the check runs from (1, 6.5) down to (5.2, 11), then up to (12,
            // 1).
            g.strokeLine({b.minX() + 1, b.midY()}, {b.minX() + b.width() * 0.4, b.maxY() - 2});
            g.strokeLine({b.minX() + b.width() * 0.4, b.maxY() - 2}, {b.maxX() - 1, b.minY() + 1});
        } else {
            g.setStrokeColor(Color::rgb(199, 199, 204));
            // The chevron goes from (3.5, 1) to its tip at (9.5, 6.5) and back to (3.5, 12).
            g.strokeLine({b.midX() - 3, b.minY() + 1}, {b.midX() + 3, b.midY()});
            g.strokeLine({b.midX() + 3, b.midY()}, {b.midX() - 3, b.maxY() - 1});
        }
    }

private:
    TableViewCellAccessoryType type_;
};

} // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect{0, 0, 320, 44}), style_(style), reuseIdentifier_(std::move(reuseIdentifier))
{
    setBackgroundColor(Color::white());
    contentView_ = View::make(bounds());
    contentView_->setBackgroundColor(Color::clear());
    addSubview(contentView_);
    separator_ = View::make();
    separator_->setUserInteractionEnabled(false);
    separator_->setBackgroundColor(Color::rgb(200, 199, 204));
    separator_->setHidden(true);
    // A child of the cell, not of the content view, so the editing indent and the accessory don't
    // shorten the line. It stays hidden until setSeparatorVisible shows it.
    addSubview(separator_);
}

TableViewCell::TableViewCell(std::string reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, std::move(reuseIdentifier))
{
}

TableViewCell::~TableViewCell() = default;

std::shared_ptr<Label> TableViewCell::textLabel()
{
    if (!textLabel_) {
        textLabel_ = Label::make();
        textLabel_->setFont(style_ == TableViewCellStyle::Subtitle ? Font::systemFont(16) : Font::systemFont(17));
        textLabel_->setBackgroundColor(Color::clear());
        contentView_->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_;
}

// Callers must expect null: the Default style has no detail label. For other styles the first call
// creates the label and later calls return the same one.
std::shared_ptr<Label> TableViewCell::detailTextLabel()
{
    if (style_ == TableViewCellStyle::Default)
        return nullptr;
    if (!detailTextLabel_) {
        detailTextLabel_ = Label::make();
        detailTextLabel_->setBackgroundColor(Color::clear());
        if (style_ == TableViewCellStyle::Subtitle) {
            detailTextLabel_->setFont(Font::systemFont(12));
        } else {
            detailTextLabel_->setFont(Font::systemFont(17));
            detailTextLabel_->setTextColor(Color::rgb(142, 142, 147));
        }
        contentView_->addSubview(detailTextLabel_);
        setNeedsLayout();
    }
    return detailTextLabel_;
}

std::shared_ptr<ImageView> TableViewCell::imageView()
{
    if (!imageView_) {
        imageView_ = ImageView::make();
        contentView_->addSubview(imageView_);
        setNeedsLayout();
    }
    return imageView_;
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type)
{
    accessoryType_ = type;
    showAccessory();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view)
{
    // The old view is detached only while this cell is still its parent. If it has been moved to
    // another cell meanwhile, removing it would take it away from there. This must happen before
    // the slot is overwritten, because showAccessory removes only the built-in mark.
    if (accessoryView_ && accessoryView_->superviewPointer() == this)
        accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    showAccessory();
}

// A custom view wins over the accessory type. The type stays stored, so setting the custom view
// back to null brings the mark back. The mark takes its type at construction, hence a new one on
// each call.
void TableViewCell::showAccessory()
{
    if (builtinAccessory_) {
        builtinAccessory_->removeFromSuperview();
        builtinAccessory_.reset();
    }
    if (accessoryView_) {
        addSubview(accessoryView_);
    } else if (accessoryType_ != TableViewCellAccessoryType::None) {
        builtinAccessory_ = std::make_shared<AccessoryMark>(accessoryType_);
        addSubview(builtinAccessory_);
    }
    setNeedsLayout();
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view) { backdrop_.setBackground(*this, std::move(view)); }

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view)
{
    backdrop_.setSelectedBackground(std::move(view));
    // Refreshes at once, so a cell that is already selected swaps to the new background without
    // waiting for another state change.
    updateSelectionViews();
}

void TableViewCell::setSeparatorInset(std::optional<EdgeInsets> inset)
{
    separatorInset_ = inset;
    setNeedsLayout();
}

void TableViewCell::setSeparatorVisible(bool visible, const Color& color)
{
    separator_->setHidden(!visible);
    separator_->setBackgroundColor(color);
}

void TableViewCell::setHighlighted(bool highlighted, bool)
{
    highlighted_ = highlighted;
    if (textLabel_)
        textLabel_->setHighlighted(highlighted);
    if (detailTextLabel_)
        detailTextLabel_->setHighlighted(highlighted);
    if (imageView_)
        imageView_->setHighlighted(highlighted);
    updateSelectionViews();
}

// Independent of the highlight: when a touch ends and the highlight is cleared, a selected cell
// keeps its background because either flag is enough.
void TableViewCell::setSelected(bool selected, bool)
{
    selected_ = selected;
    updateSelectionViews();
}

void TableViewCell::setEditing(bool editing, bool)
{
    if (editing_ == editing)
        return;
    editing_ = editing;
    setNeedsLayout();
}

// Clears the row's state flags only. Text, image and accessory keep what the previous row set, so
// code configuring a reused cell has to set or clear each of them.
void TableViewCell::prepareForReuse()
{
    highlighted_ = false;
    selected_ = false;
    updateSelectionViews();
}

// Picks the background for the current flags. A view set by the owner is preferred; otherwise a
// grey one is created the first time it is needed and kept for later. A selection style of None
// suppresses both.
void TableViewCell::updateSelectionViews()
{
    bool show = (highlighted_ || selected_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    std::shared_ptr<View> view = backdrop_.selectedBackground();
    if (!view && show) {
        if (!defaultSelectedBackground_) {
            defaultSelectedBackground_ = View::make();
            defaultSelectedBackground_->setBackgroundColor(Color::rgb(217, 217, 217));
            defaultSelectedBackground_->setUserInteractionEnabled(false);
        }
        view = defaultSelectedBackground_;
    }
    // With nothing to show and no custom view, the chosen view is null, so this also takes the
    // grey one down on deselection, as well as when a custom view replaces it.
    if (defaultSelectedBackground_ && view != defaultSelectedBackground_)
        defaultSelectedBackground_->removeFromSuperview();
    backdrop_.show(*this, view, show);
}

std::shared_ptr<TableView> TableViewCell::tableView() const { return detail::enclosingView<TableView>(*this); }

// Works from the outside in: the accessory fixes the right edge, that edge sizes the content view,
// and the labels are then measured against the content view's new bounds. Changing the order would
// measure text with stale widths.
void TableViewCell::layoutSubviews()
{
    const Rect b = bounds();
    backdrop_.layout(*this);
    if (defaultSelectedBackground_ && defaultSelectedBackground_->superviewPointer() == this)
        defaultSelectedBackground_->setFrame(b);

    double left = editing_ ? kEditingIndent : 0;
    double right = b.width();
    std::shared_ptr<View> accessory = accessoryView_ ? accessoryView_ : builtinAccessory_;
    if (accessory && !editing_) {
        Rect f = accessory->frame();
        // In a 320-point cell a 13-point mark lands at x = 292, and the content view ends 5 points
        // before it, at 287.
        double x = b.width() - 15 - f.width();
        accessory->setFrame({x, (b.height() - f.height()) / 2, f.width(), f.height()});
        right = x - 5;
    }
    contentView_->setFrame({left, 0, std::max(0.0, right - left), b.height()});

    EdgeInsets sep = separatorInset();
    separator_->setFrame({sep.left, b.height() - 0.5, std::max(0.0, b.width() - sep.left - sep.right), 0.5});
    // Repeated on every layout because accessories added later would otherwise lie above the line.
    bringSubviewToFront(separator_.get());

    // The style's own layout of the built-in views.
    const Rect c = contentView_->bounds();
    double x = 15 + 10 * indentationLevel_;
    // An image view without an image takes no room, so the text starts where it would with no
    // image view. With a 29-point image and no indentation, text starts at 15 + 29 + 15 = 59.
    if (imageView_ && !imageView_->image().isNull()) {
        Size s = imageView_->image().size();
        imageView_->setFrame({x, (c.height() - s.height) / 2, s.width, s.height});
        x = imageView_->frame().maxX() + 15;
    }
    double width = std::max(0.0, c.width() - x - 15);
    if (textLabel_) {
        Size t = textLabel_->sizeThatFits({width, c.height()});
        if (style_ == TableViewCellStyle::Subtitle && detailTextLabel_ && !detailTextLabel_->text().empty()) {
            Size d = detailTextLabel_->sizeThatFits({width, c.height()});
            // Centres the two labels as one block: in a height of 44, a 20-point title and a
            // 15-point detail give a top of 4.5, with the detail at 24.5. An empty detail fails
            // the test above, and the title is centred alone.
            double top = (c.height() - t.height - d.height) / 2;
            textLabel_->setFrame({x, top, width, t.height});
            detailTextLabel_->setFrame({x, top + t.height, width, d.height});
        } else if (style_ == TableViewCellStyle::Value1 && detailTextLabel_) {
            Size d = detailTextLabel_->sizeThatFits({width, c.height()});
            // The detail is served first, up to the full width, and the title gets the rest less a
            // 10-point gap. With 257 points available and a 60-point detail, the title gets 187;
            // when the detail fills the width, the title shrinks to zero.
            d.width = std::min(d.width, width);
            detailTextLabel_->setFrame({c.width() - 15 - d.width, (c.height() - d.height) / 2, d.width, d.height});
            textLabel_->setFrame({x, (c.height() - t.height) / 2, std::max(0.0, width - d.width - 10), t.height});
        } else {
            textLabel_->setFrame({x, (c.height() - t.height) / 2, width, t.height});
        }
    }
}

void TableViewCell::touchesBegan(const TouchSet&, const Event&) { detail::routeTouchBegan<TableView>(*this); }

void TableViewCell::touchesEnded(const TouchSet& touches, const Event&)
{
    detail::routeTouchEnded<TableView>(*this, touches);
}

void TableViewCell::touchesCancelled(const TouchSet&, const Event&) { detail::routeTouchCancelled<TableView>(*this); }

// Reads the field rather than calling textLabel(), so asking for the text never creates a label. A
// missing label and an empty one both give no value.
std::optional<std::string> TableViewCell::visibleText() const
{
    if (textLabel_ && !textLabel_->text().empty())
        return textLabel_->text();
    return std::nullopt;
}

// ---- header / footer -------------------------------------------------------------

TableViewHeaderFooterView::TableViewHeaderFooterView(std::string reuseIdentifier)
    : View(Rect{0, 0, 320, 22}), reuseIdentifier_(std::move(reuseIdentifier))
{
    contentView_ = View::make(bounds());
    addSubview(contentView_);
}

std::shared_ptr<Label> TableViewHeaderFooterView::textLabel()
{
    if (!textLabel_) {
        textLabel_ = Label::make();
        textLabel_->setFont(Font::systemFont(14));
        textLabel_->setTextColor(Color::rgb(109, 109, 114));
        contentView_->addSubview(textLabel_);
    }
    return textLabel_;
}

void TableViewHeaderFooterView::setBackgroundView(std::shared_ptr<View> view)
{
    if (backgroundView_)
        backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    // Index 0 puts the background behind the content view, which is already a subview. Null just
    // leaves the view without a background.
    if (backgroundView_)
        insertSubview(backgroundView_, 0);
    setNeedsLayout();
}

void TableViewHeaderFooterView::layoutSubviews()
{
    const Rect b = bounds();
    if (backgroundView_)
        backgroundView_->setFrame(b);
    contentView_->setFrame(b);
    if (textLabel_) {
        Size s = textLabel_->sizeThatFits({b.width() - 30, b.height()});
        // Text sits near the bottom edge, 4 points above it, rather than centred: a 17-point label
        // in a 22-point header starts at y = 1.
        textLabel_->setFrame({15, b.height() - s.height - 4, b.width() - 30, s.height});
    }
}

} // namespace ui
