/*
 * Shows columns of rows as scrolling wheels, with the selected row of each in the middle. The data
 * source gives the counts and the delegate the contents and sizes; buildWheel turns them into row
 * views and layoutSubviews places them. A wheel's offset and its selected row are tied by offset =
 * row * height - inset, a formula shared by selecting, snapping and layout. When a wheel stops,
 * its WheelDelegate calls wheelCameToRest, which works the row out from the offset and reports it.
 */
#include "platform/ui/PickerView.h"

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace ui {

// Links one scroll view to its column: it moves the landing point onto a row and tells the picker
// when the wheel has stopped.
class PickerView::WheelDelegate : public ScrollViewDelegate {
public:
    WheelDelegate(PickerView* owner, int component) : owner_(owner), component_(component) {}
    void scrollViewWillEndDragging(ScrollView& sv, Point, Point& target) override
    {
        // Rest on a whole row.
        double h = owner_->rowHeight(component_);
        double inset = sv.contentInset().top;
        // Row 0 is centred at offset -inset, so adding the inset gives the distance from row 0.
        // With height 32 and inset 92, a target of -22 gives 70 / 32 = 2.19, row 2, and the target
        // becomes 64 - 92 = -28.
        double row = std::round((target.y + inset) / h);
        target.y = row * h - inset;
    }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override
    {
        // If the wheel still glides, the report waits for scrollViewDidEndDecelerating; reporting
        // here as well would give the delegate a row in passing.
        if (!decelerate)
            owner_->wheelCameToRest(component_);
    }
    void scrollViewDidEndDecelerating(ScrollView&) override { owner_->wheelCameToRest(component_); }

private:
    PickerView* owner_; // owns the wheel and this delegate
    int component_;
};

struct PickerView::Wheel {
    std::shared_ptr<ScrollView> scroll;
    std::shared_ptr<WheelDelegate> delegate;
    std::vector<std::shared_ptr<View>> rows;
    // -1 means the wheel has no rows.
    int selected = -1;
    double width = 0;
};

// An empty frame keeps its origin and gets the default size.
PickerView::PickerView(const Rect& frame) : View(frame.isEmpty() ? Rect{frame.origin, {320, kHeight}} : frame)
{
    setBackgroundColor(Color::white());
    setClipsToBounds(true);
}

// Defined here because destroying the vector of unique_ptr needs the full definition of Wheel.
PickerView::~PickerView() = default;

std::shared_ptr<PickerView> PickerView::make(const Rect& frame) { return std::make_shared<PickerView>(frame); }

void PickerView::setDataSource(std::weak_ptr<PickerViewDataSource> dataSource)
{
    dataSource_ = std::move(dataSource);
    reloadAllComponents();
}

void PickerView::setDelegate(std::weak_ptr<PickerViewDelegate> delegate)
{
    delegate_ = std::move(delegate);
    reloadAllComponents();
}

double PickerView::rowHeight(int component) const
{
    auto d = delegate_.lock();
    auto* self = const_cast<PickerView*>(this);
    return d ? d->rowHeightForComponent(*self, component).value_or(kDefaultRowHeight) : kDefaultRowHeight;
}

void PickerView::reloadAllComponents()
{
    auto ds = dataSource_.lock();
    int n = ds ? std::max(0, ds->numberOfComponents(*this)) : 0;
    // Clearing wheels_ drops only the picker's own references, so the scroll views are taken out
    // of the view tree first.
    for (auto& w : wheels_)
        w->scroll->removeFromSuperview();
    std::vector<int> previous;
    for (auto& w : wheels_)
        previous.push_back(w->selected);
    wheels_.clear();
    for (int c = 0; c < n; ++c) {
        wheels_.push_back(std::make_unique<Wheel>());
        // Selections carry over by column: going from one column to three keeps the first and
        // starts the others at row 0. buildWheel then limits each to the new row count.
        wheels_.back()->selected = c < static_cast<int>(previous.size()) ? previous[static_cast<std::size_t>(c)] : 0;
        buildWheel(c);
    }
    loaded_ = true;
    setNeedsLayout();
    layoutIfNeeded();
}

// Unlike reloadAllComponents, this keeps the scroll view and its delegate and replaces just the
// rows, so the old row views can be offered for reuse.
void PickerView::reloadComponent(int component)
{
    if (component < 0 || component >= numberOfComponents())
        return;
    buildWheel(component);
    setNeedsLayout();
    layoutIfNeeded();
}

void PickerView::buildWheel(int c)
{
    auto& w = *wheels_[static_cast<std::size_t>(c)];
    auto ds = dataSource_.lock();
    auto d = delegate_.lock();
    int rows = ds ? std::max(0, ds->numberOfRows(*this, c)) : 0;
    // Done on the first build only; a later build of the same wheel keeps its scroll view.
    if (!w.scroll) {
        w.scroll = ScrollView::make();
        w.scroll->setShowsVerticalScrollIndicator(false);
        w.scroll->setDecelerationRate(ScrollView::kDecelerationRateFast);
        w.delegate = std::make_shared<WheelDelegate>(this, c);
        w.scroll->setDelegate(w.delegate);
        addSubview(w.scroll);
    }
    // The old views are held in a local list so that they outlive their removal and can be handed
    // to the delegate as `reusing`.
    auto old = std::move(w.rows);
    w.rows.clear();
    for (auto& v : old)
        v->removeFromSuperview();
    double h = rowHeight(c);
    for (int r = 0; r < rows; ++r) {
        std::shared_ptr<View> reusing = r < static_cast<int>(old.size()) ? old[static_cast<std::size_t>(r)] : nullptr;
        std::shared_ptr<View> view = d ? d->viewForRow(*this, r, c, reusing) : nullptr;
        if (!view) {
            auto label = Label::make();
            label->setText(d ? d->titleForRow(*this, r, c).value_or("?") : "?");
            label->setTextAlignment(TextAlignment::Center);
            label->setFont(Font::systemFont(20));
            view = label;
        }
        // The width is 0 until layoutSubviews knows the column's width; the y set here is kept by
        // it.
        view->setFrame({0, r * h, 0, h});
        w.scroll->addSubview(view);
        w.rows.push_back(view);
    }
    // Row 7 of a wheel that now has 5 rows becomes 4. A wheel that was empty starts at row 0 when
    // it gets rows, and an emptied one goes to -1.
    w.selected = rows == 0 ? -1 : std::clamp(w.selected < 0 ? 0 : w.selected, 0, rows - 1);
}

int PickerView::numberOfRowsInComponent(int component) const
{
    if (component < 0 || component >= numberOfComponents())
        return 0;
    return static_cast<int>(wheels_[static_cast<std::size_t>(component)]->rows.size());
}

int PickerView::selectedRowInComponent(int component) const
{
    if (component < 0 || component >= numberOfComponents())
        return -1;
    return wheels_[static_cast<std::size_t>(component)]->selected;
}

std::shared_ptr<View> PickerView::viewForRow(int row, int component) const
{
    if (component < 0 || component >= numberOfComponents())
        return nullptr;
    auto& rows = wheels_[static_cast<std::size_t>(component)]->rows;
    return row >= 0 && row < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row)] : nullptr;
}

std::shared_ptr<ScrollView> PickerView::wheel(int component) const
{
    if (component < 0 || component >= numberOfComponents())
        return nullptr;
    return wheels_[static_cast<std::size_t>(component)]->scroll;
}

void PickerView::selectRow(int row, int component, bool animated)
{
    if (component < 0 || component >= numberOfComponents())
        return;
    auto& w = *wheels_[static_cast<std::size_t>(component)];
    int rows = static_cast<int>(w.rows.size());
    if (rows == 0)
        return;
    // Stored before scrolling, so selectedRowInComponent gives the new row at once, even while an
    // animation runs.
    w.selected = std::clamp(row, 0, rows - 1);
    double h = rowHeight(component);
    w.scroll->setContentOffset({0, w.selected * h - w.scroll->contentInset().top}, animated);
}

void PickerView::wheelCameToRest(int component)
{
    auto& w = *wheels_[static_cast<std::size_t>(component)];
    int rows = static_cast<int>(w.rows.size());
    if (rows == 0)
        return;
    double h = rowHeight(component);
    // The wheel can rest between rows or beyond its ends, so the nearest row is taken and clamped
    // to the range.
    int row = std::clamp(static_cast<int>(std::lround((w.scroll->contentOffset().y + w.scroll->contentInset().top) / h)),
                         0, rows - 1);
    // Stored before the delegate is called, so a delegate that reads the selection back gets the
    // new row. The report is made even when the row is the same as before.
    w.selected = row;
    if (auto d = delegate_.lock())
        d->didSelectRow(*this, row, component);
}

void PickerView::spinTo(int row, int component)
{
    if (component < 0 || component >= numberOfComponents())
        return;
    auto& w = *wheels_[static_cast<std::size_t>(component)];
    int rows = static_cast<int>(w.rows.size());
    if (rows == 0)
        return;
    row = std::clamp(row, 0, rows - 1);
    double h = rowHeight(component);
    auto& sv = *w.scroll;
    sv.beginDragging();
    // A finger moves opposite to the offset: from row 0 at offset -92 to row 3 at offset 4, with
    // rows of 32, the drag is -96.
    sv.dragTo({0, -(row * h - sv.contentInset().top - sv.contentOffset().y)});
    sv.endDragging({});
}

void PickerView::layoutSubviews()
{
    const Rect b = bounds();
    int n = numberOfComponents();
    if (n == 0)
        return;
    auto d = delegate_.lock();
    double fixed = 0;
    int flexible = 0;
    std::vector<std::optional<double>> widths;
    for (int c = 0; c < n; ++c) {
        auto w = d ? d->widthForComponent(*this, c) : std::nullopt;
        widths.push_back(w);
        if (w)
            fixed += *w;
        else
            ++flexible;
    }
    // Columns without a width share what is left: in 320 points, one fixed at 80 and two free ones
    // get 120 each. Fixed widths over 320 leave a share of 0.
    double share = flexible ? std::max(0.0, b.width() - fixed) / flexible : 0;
    double total = fixed + share * flexible;
    // The columns are centred as a group: two fixed at 80 in 320 start at x = 80. If they are too
    // wide, x is negative and they overhang both sides equally.
    double x = (b.width() - total) / 2;
    for (int c = 0; c < n; ++c) {
        auto& w = *wheels_[static_cast<std::size_t>(c)];
        double width = widths[static_cast<std::size_t>(c)].value_or(share);
        double h = rowHeight(c);
        // Lets the first and last rows reach the middle: (216 - 32) / 2 = 92.
        double inset = (b.height() - h) / 2;
        w.scroll->setFrame({x, 0, width, b.height()});
        w.scroll->setContentInset({inset, 0, inset, 0});
        w.scroll->setContentSize({width, h * static_cast<double>(w.rows.size())});
        for (auto& row : w.rows) {
            // The y comes from buildWheel, so a changed row height needs a reload to space the
            // rows anew.
            Rect f = row->frame();
            row->setFrame({0, f.y(), width, h});
        }
        // A wheel in motion keeps its offset, since a layout pass would otherwise pull it back to
        // the last selected row.
        if (w.selected >= 0 && !w.scroll->isDragging() && !w.scroll->isDecelerating())
            w.scroll->setContentOffset({0, w.selected * h - inset});
        x += width;
    }
}

} // namespace ui
