/*
 * Keeps a scrolling collection of items on screen while holding views only for those that meet the
 * visible rectangle. loadLayout reads the counts from the data source, lets the layout compute its
 * frames and sets the content size. updateVisible then compares the layout's attributes for
 * bounds() with what is shown, recycles what has left and asks the data source for what has come
 * in. The flags loaded_ and stale_ say whether counts and frames, or the shown views, must be
 * rebuilt. Cells pass their touches back to the collection, which keeps the selection and informs
 * the delegate.
 */
#include "platform/ui/CollectionView.h"

#include "platform/foundation/Log.h"

#include <algorithm>

namespace ui {

namespace {
constexpr std::size_t kPoolLimit = 48;
// Tolerance for rounding when a line is filled. Three items of (320 - 20) / 3 with a spacing of 10
// should fill 320 exactly, but their floating-point sum may land a hair above it and push the
// third item to a new line.
constexpr double kFitSlack = 1e-6;

// An empty kind marks the attributes as those of a cell, and updateVisible tells cells from
// supplementary views by that alone.
CollectionViewLayoutAttributes attributes(const IndexPath& ip, const Rect& frame, std::string_view kind = {})
{
    CollectionViewLayoutAttributes a;
    a.indexPath = ip;
    a.frame = frame;
    if (!kind.empty())
        a.kind.assign(kind.data(), kind.size());
    return a;
}

// Strict comparisons: rectangles that merely share an edge do not intersect. A frame without width
// or height never matches, which keeps absent headers and footers out of the results.
bool intersects(const Rect& a, const Rect& b)
{
    return a.width() > 0 && a.height() > 0 && a.minX() < b.maxX() && a.maxX() > b.minX() && a.minY() < b.maxY() &&
           a.maxY() > b.minY();
}
} // namespace

// ---- cell ------------------------------------------------------------------------

CollectionViewCell::CollectionViewCell(const Rect& frame) : CollectionReusableView(frame)
{
    contentView_ = View::make(bounds());
    contentView_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    addSubview(contentView_);
}

void CollectionViewCell::setBackgroundView(std::shared_ptr<View> view)
{
    backdrop_.setBackground(*this, std::move(view));
}

void CollectionViewCell::setSelectedBackgroundView(std::shared_ptr<View> view)
{
    backdrop_.setSelectedBackground(std::move(view));
    updateBackground();
}

void CollectionViewCell::setHighlighted(bool highlighted)
{
    highlighted_ = highlighted;
    updateBackground();
}

void CollectionViewCell::setSelected(bool selected)
{
    selected_ = selected;
    updateBackground();
}

// Writes the fields directly instead of calling the virtual setters, so a subclass that overrides
// setHighlighted or setSelected is not notified here and must reset its own look in its own
// prepareForReuse.
void CollectionViewCell::prepareForReuse()
{
    highlighted_ = false;
    selected_ = false;
    updateBackground();
}

void CollectionViewCell::updateBackground()
{
    // Highlight and selection share one background, so it stays up while either flag is set;
    // clearing the highlight of a selected cell does not hide it.
    backdrop_.show(*this, backdrop_.selectedBackground(), highlighted_ || selected_);
}

std::shared_ptr<CollectionView> CollectionViewCell::collectionView() const
{
    return detail::enclosingView<CollectionView>(*this);
}

// The backdrop and the content view are both refitted to the cell on each layout pass, so a frame
// set on contentView_ from outside does not last.
void CollectionViewCell::layoutSubviews()
{
    backdrop_.layout(*this);
    contentView_->setFrame(bounds());
}

void CollectionViewCell::touchesBegan(const TouchSet&, const Event&)
{
    detail::routeTouchBegan<CollectionView>(*this);
}

void CollectionViewCell::touchesEnded(const TouchSet& touches, const Event&)
{
    detail::routeTouchEnded<CollectionView>(*this, touches);
}

void CollectionViewCell::touchesCancelled(const TouchSet&, const Event&)
{
    detail::routeTouchCancelled<CollectionView>(*this);
}

// ---- flow layout -----------------------------------------------------------------

void CollectionViewFlowLayout::prepare(CollectionView& cv)
{
    // The delegate is locked once and held for the whole pass. Each of its answers is optional,
    // and an empty one falls back to the layout's own field.
    auto d = cv.collectionDelegate();
    const bool vertical = scrollDirection == ScrollDirection::Vertical;
    const Size box = cv.bounds().size;
    // Along: the scrolling direction; across: the other.
    const double acrossTotal = vertical ? box.width : box.height;
    // Reading the count may call ensureLoaded. When prepare runs from loadLayout, loaded_ is
    // already true, so this returns the cached count and does not load again.
    int sections = cv.numberOfSections();
    // The three vectors are sized together, one entry per section, and the lookups below rely on
    // their lengths being equal.
    items_.assign(static_cast<std::size_t>(sections), {});
    headers_.assign(static_cast<std::size_t>(sections), {});
    footers_.assign(static_cast<std::size_t>(sections), {});
    // Everything below is computed as along and across; only this helper turns the pair into x and
    // y, so both scroll directions share one algorithm.
    auto rect = [&](double along, double across, double alongSize, double acrossSize) {
        return vertical ? Rect{across, along, acrossSize, alongSize} : Rect{along, across, alongSize, acrossSize};
    };
    double along = 0;
    for (int s = 0; s < sections; ++s) {
        auto i = static_cast<std::size_t>(s);
        EdgeInsets inset = d ? d->insetForSection(cv, s).value_or(sectionInset) : sectionInset;
        double lineSpacing = d ? d->minimumLineSpacingForSection(cv, s).value_or(minimumLineSpacing) : minimumLineSpacing;
        double itemSpacing =
            d ? d->minimumInteritemSpacingForSection(cv, s).value_or(minimumInteritemSpacing) : minimumInteritemSpacing;
        Size header = d ? d->referenceSizeForHeader(cv, s).value_or(headerReferenceSize) : headerReferenceSize;
        Size footer = d ? d->referenceSizeForFooter(cv, s).value_or(footerReferenceSize) : footerReferenceSize;

        double headerAlong = vertical ? header.height : header.width;
        if (headerAlong > 0)
            headers_[i] = rect(along, 0, headerAlong, acrossTotal);
        along += headerAlong;
        along += vertical ? inset.top : inset.left;
        const double acrossStart = vertical ? inset.left : inset.top;
        // The room for items in one line, after both insets across the scrolling direction.
        // Headers and footers ignore the insets and span acrossTotal.
        const double available = acrossTotal - acrossStart - (vertical ? inset.right : inset.bottom);

        int count = cv.numberOfItemsInSection(s);
        auto& frames = items_[i];
        frames.assign(static_cast<std::size_t>(count), {});
        // The line being collected: item index and size. Frames can only be set once the line is
        // complete, since the gap and the centring depend on all its items.
        std::vector<std::pair<int, Size>> line;
        double used = 0;
        bool firstLine = true;
        // The last line of several is packed from the leading edge at the
        // minimum spacing; every other line shares out its free space.
        auto flush = [&](bool lastLine) {
            if (line.empty())
                return;
            // A section with a single line counts as first and last at once and is spread, not
            // packed. With 170 available, items of 50 and spacing 10, four items make a line of
            // three with gap (170 - 150) / 2 = 10, then a packed line with the fourth at 0.
            const bool packed = lastLine && !firstLine;
            // Line spacing goes only between lines, so a section with one line adds none and the
            // insets alone set the distance to header and footer.
            if (!firstLine)
                along += lineSpacing;
            firstLine = false;
            double sum = 0, lineAlong = 0;
            for (auto& [index, size] : line) {
                sum += vertical ? size.width : size.height;
                lineAlong = std::max(lineAlong, vertical ? size.height : size.width);
            }
            // A spread line ignores itemSpacing and divides what is left: two items of 50 in 320
            // get a gap of 220 and start at 0 and 270. The size check also avoids dividing by zero
            // for a single item.
            double gap = packed               ? itemSpacing
                         : line.size() > 1 ? (available - sum) / static_cast<double>(line.size() - 1)
                                           : 0;
            // One unpacked item is centred: a 50 wide item in 320 starts at 135. An item wider
            // than the line gives a negative remainder and overhangs equally on both sides, so 120
            // in 100 starts at -10.
            double pos = line.size() == 1 && !packed ? acrossStart + (available - sum) / 2 : acrossStart;
            for (auto& [index, size] : line) {
                double a = vertical ? size.height : size.width;
                double c = vertical ? size.width : size.height;
                // Smaller items are centred within the thickest one of the line: beside an item 50
                // high, one 30 high is moved down by 10.
                frames[static_cast<std::size_t>(index)] = rect(along + (lineAlong - a) / 2, pos, a, c);
                pos += c + gap;
            }
            along += lineAlong;
            line.clear();
            used = 0;
        };
        for (int item = 0; item < count; ++item) {
            Size size = d ? d->sizeForItem(cv, {s, item}).value_or(itemSize) : itemSize;
            double c = vertical ? size.width : size.height;
            // Tests against the minimum spacing, not the final gap. With 170 available and items
            // of 50, used goes 50, 110, 170; a fourth item would need 230 and starts a new line.
            // An item too large for any line is still accepted when the line is empty, so each
            // line makes progress.
            if (!line.empty() && used + itemSpacing + c > available + kFitSlack)
                flush(false);
            used += (line.empty() ? 0 : itemSpacing) + c;
            line.emplace_back(item, size);
        }
        // Places the items still collected. In an empty section the line is empty and this does
        // nothing, so only header, insets and footer add to the length.
        flush(true);
        along += vertical ? inset.bottom : inset.right;
        double footerAlong = vertical ? footer.height : footer.width;
        if (footerAlong > 0)
            footers_[i] = rect(along, 0, footerAlong, acrossTotal);
        along += footerAlong;
    }
    // Across the scrolling direction the content is exactly as large as the collection; only the
    // other dimension grows with the items.
    contentSize_ = vertical ? Size{box.width, along} : Size{along, box.height};
}

// Tests the frames of all sections one by one, so the cost grows with the total number of items
// and not with the number visible. Results come in section order: header, items, footer.
std::vector<CollectionViewLayoutAttributes> CollectionViewFlowLayout::attributesInRect(const Rect& r) const
{
    std::vector<CollectionViewLayoutAttributes> out;
    for (std::size_t s = 0; s < items_.size(); ++s) {
        int section = static_cast<int>(s);
        if (intersects(headers_[s], r))
            out.push_back(attributes({section, 0}, headers_[s], kCollectionElementKindSectionHeader));
        for (std::size_t i = 0; i < items_[s].size(); ++i)
            if (intersects(items_[s][i], r))
                out.push_back(attributes({section, static_cast<int>(i)}, items_[s][i]));
        if (intersects(footers_[s], r))
            out.push_back(attributes({section, 0}, footers_[s], kCollectionElementKindSectionFooter));
    }
    return out;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::attributesForItem(const IndexPath& ip) const
{
    if (ip.section < 0 || ip.section >= static_cast<int>(items_.size()))
        return std::nullopt;
    auto& frames = items_[static_cast<std::size_t>(ip.section)];
    if (ip.row < 0 || ip.row >= static_cast<int>(frames.size()))
        return std::nullopt;
    return attributes(ip, frames[static_cast<std::size_t>(ip.row)]);
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::attributesForSupplementary(
    std::string_view kind, const IndexPath& ip) const
{
    if (ip.section < 0 || ip.section >= static_cast<int>(items_.size()))
        return std::nullopt;
    auto s = static_cast<std::size_t>(ip.section);
    // Any kind other than the header kind is answered with the footer frame. Only the section of
    // the path picks the frame; its row is passed through unchecked.
    const Rect& r = kind == kCollectionElementKindSectionHeader ? headers_[s] : footers_[s];
    // A header or footer of no extent counts as absent, so callers get no attributes rather than
    // an empty frame.
    if (r.width() <= 0 || r.height() <= 0)
        return std::nullopt;
    return attributes(ip, r, kind);
}

// ---- collection view -------------------------------------------------------------

CollectionView::CollectionView(const Rect& frame, std::shared_ptr<CollectionViewLayout> layout)
    : ScrollView(frame), layout_(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>()),
      cellQueue_(kPoolLimit), supplementaryQueue_(kPoolLimit)
{
    setBackgroundColor(Color::black());
}

CollectionView::~CollectionView() = default;

std::shared_ptr<CollectionView> CollectionView::make(const Rect& frame, std::shared_ptr<CollectionViewLayout> layout)
{
    return std::make_shared<CollectionView>(frame, std::move(layout));
}

// A null layout is ignored, so layout_ is never null; the constructor keeps the same rule by
// falling back to a flow layout. Shown cells are kept and only moved to their new frames at the
// next update.
void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout)
{
    if (!layout)
        return;
    layout_ = std::move(layout);
    if (loaded_) {
        loadLayout();
        setNeedsLayout();
    }
}

std::shared_ptr<CollectionViewFlowLayout> CollectionView::flowLayout() const
{
    return std::dynamic_pointer_cast<CollectionViewFlowLayout>(layout_);
}

// Nothing is read from the new source here. Clearing loaded_ makes the next access count again,
// and stale_ makes the next update replace each shown view, since those were filled by the
// previous source.
void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource)
{
    dataSource_ = std::move(dataSource);
    loaded_ = false;
    stale_ = true;
    setNeedsLayout();
}

// The delegate supplies sizes and insets, so a change invalidates the frames. The cells stay,
// because their content comes from the data source; hence stale_ is left alone.
void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate)
{
    delegate_ = delegate;
    // The base class keeps its own reference to the same object for the scrolling callbacks, so
    // both must be set together.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate));
    if (loaded_) {
        loaded_ = false;
        setNeedsLayout();
    }
}

void CollectionView::setBackgroundView(std::shared_ptr<View> view)
{
    detail::setListBackground(*this, backgroundView_, std::move(view));
}

void CollectionView::registerCell(const std::string& reuseIdentifier, CellFactory factory)
{
    cellQueue_.registerFactory(reuseIdentifier, std::move(factory));
}

void CollectionView::registerSupplementary(std::string_view kind, const std::string& reuseIdentifier,
                                           SupplementaryFactory factory)
{
    supplementaryQueue_.registerFactory({std::string(kind), reuseIdentifier}, std::move(factory));
}

// A waiting view already carries the identifier (and kind) it was queued under.
std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& reuseIdentifier,
                                                                        const IndexPath& indexPath)
{
    auto cell = cellQueue_.dequeue(reuseIdentifier);
    if (!cell) {
        fnd::logWarning("no collection cell registered for \"" + reuseIdentifier + "\"; using a plain cell");
        cell = std::make_shared<CollectionViewCell>();
    }
    // recycle queues the cell under this identifier, so it must be set for a newly made cell too.
    cell->setReuseIdentifier(reuseIdentifier);
    // The cell comes with its item's frame, so the data source fills it for the size it will have.
    if (loaded_)
        if (auto attributes = layout_->attributesForItem(indexPath))
            cell->setFrame(attributes->frame);
    return cell;
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryView(
    std::string_view kind, const std::string& reuseIdentifier, const IndexPath&)
{
    auto view = supplementaryQueue_.dequeue({std::string(kind), reuseIdentifier});
    if (!view) {
        fnd::logWarning("no supplementary view registered for \"" + reuseIdentifier + "\"; using a plain view");
        view = std::make_shared<CollectionReusableView>();
    }
    view->setReuseIdentifier(reuseIdentifier);
    // Kind and identifier together form the queue key in recycleSupplementary; a view lacking
    // either is not pooled.
    view->setElementKind(std::string(kind));
    return view;
}

void CollectionView::ensureLoaded()
{
    if (!loaded_)
        loadLayout();
}

// Counts are cached here, so the data source must already reflect a change when this runs. Without
// a live data source there are no sections, and negative answers count as zero.
void CollectionView::loadLayout()
{
    auto ds = dataSource_.lock();
    int n = ds ? std::max(0, ds->numberOfSections(*this)) : 0;
    counts_.assign(static_cast<std::size_t>(n), 0);
    for (int s = 0; s < n; ++s)
        counts_[static_cast<std::size_t>(s)] = std::max(0, ds->numberOfItems(*this, s));
    // Set before prepare, because the layout asks for the counts through methods that call
    // ensureLoaded; with the flag still false they would load again and recurse without end.
    loaded_ = true;
    layout_->prepare(*this);
    ScrollView::setContentSize(layout_->contentSize());
}

int CollectionView::numberOfSections()
{
    ensureLoaded();
    return static_cast<int>(counts_.size());
}

int CollectionView::numberOfItemsInSection(int section)
{
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(counts_.size()))
        return 0;
    return counts_[static_cast<std::size_t>(section)];
}

// Checks against the cached counts without loading them, so callers run ensureLoaded first.
bool CollectionView::valid(const IndexPath& ip) const
{
    return ip.section >= 0 && ip.section < static_cast<int>(counts_.size()) && ip.row >= 0 &&
           ip.row < counts_[static_cast<std::size_t>(ip.section)];
}

void CollectionView::recycle(const IndexPath& ip, const std::shared_ptr<CollectionViewCell>& cell)
{
    // The delegate hears of it while the cell is still in place, before it is detached and handed
    // to the queue.
    if (auto d = delegate_.lock())
        d->didEndDisplayingCell(*this, *cell, ip);
    // A cell that has since been moved into another view is left there.
    if (cell->superviewPointer() == this)
        cell->removeFromSuperview();
    // A cell can scroll away in the middle of a touch; without this it could go into the queue
    // still highlighted.
    cell->setHighlighted(false);
    cellQueue_.enqueue(cell->reuseIdentifier(), cell);
}

void CollectionView::recycleSupplementary(const std::shared_ptr<CollectionReusableView>& view)
{
    if (view->superviewPointer() == this)
        view->removeFromSuperview();
    if (view->elementKind().empty() || view->reuseIdentifier().empty())
        return;
    supplementaryQueue_.enqueue({view->elementKind(), view->reuseIdentifier()}, view);
}

void CollectionView::updateVisible()
{
    // Data source and delegate calls below may ask for cellForItem or visibleCells, which come
    // back here. The nested call returns at once, and those callers see the cells as they stand in
    // mid-update.
    if (updating_)
        return;
    updating_ = true;
    // Holds a reference to the collection so that a callback dropping the last outside one cannot
    // destroy it before the update ends.
    auto keep = sharedAs<CollectionView>();
    ensureLoaded();
    auto ds = dataSource_.lock();
    auto d = delegate_.lock();
    auto recycleCell = [this](const IndexPath& ip, const std::shared_ptr<CollectionViewCell>& cell) {
        recycle(ip, cell);
    };
    // Old views go back to the queues before new ones are requested, so the data source can
    // dequeue them again in this same pass. The same holds for the pending and unwanted ones
    // below.
    if (stale_) {
        stale_ = false;
        cells_.dropAll(recycleCell);
        // The map is emptied before the views are recycled, so it holds no entry for a view that
        // is already in the queue.
        auto oldSupp = std::move(supplementary_);
        supplementary_.clear();
        for (auto& [key, view] : oldSupp)
            recycleSupplementary(view);
    }
    for (auto& ip : reloadPending_)
        cells_.drop(ip, recycleCell);
    reloadPending_.clear();

    // The origin of bounds() is the scroll offset, so this rectangle is in content coordinates, as
    // the layout's frames are.
    const Rect visibleRect = bounds();
    auto attributes = layout_->attributesInRect(visibleRect);
    std::set<IndexPath> wantedItems;
    std::set<std::pair<std::string, IndexPath>> wantedSupp;
    for (auto& a : attributes) {
        if (a.kind.empty())
            wantedItems.insert(a.indexPath);
        else
            wantedSupp.insert({a.kind, a.indexPath});
    }
    cells_.dropUnwanted([&](const IndexPath& ip) { return wantedItems.count(ip) > 0; }, recycleCell);
    for (auto it = supplementary_.begin(); it != supplementary_.end();) {
        if (!wantedSupp.count(it->first)) {
            // Copied before the erase, which would otherwise release the map's reference to the
            // view while it is still needed.
            auto view = it->second;
            it = supplementary_.erase(it);
            recycleSupplementary(view);
        } else {
            ++it;
        }
    }
    for (auto& a : attributes) {
        if (a.kind.empty()) {
            // An item already shown only gets its new frame; the data source is not asked again
            // and the delegate hears nothing.
            if (cells_.reframe(a.indexPath, a.frame))
                continue;
            std::shared_ptr<CollectionViewCell> cell;
            if (ds) {
                ++configureCount_;
                cell = ds->cellForItem(*this, a.indexPath);
            }
            // A plain cell stands in when the data source returns none or is gone, so each visible
            // item has a cell.
            if (!cell)
                cell = std::make_shared<CollectionViewCell>();
            cells_.place(*this, a.indexPath, cell, a.frame, [](CollectionViewCell&) {});
            if (d)
                d->willDisplayCell(*this, *cell, a.indexPath);
        } else {
            std::pair<std::string, IndexPath> key{a.kind, a.indexPath};
            auto it = supplementary_.find(key);
            if (it != supplementary_.end()) {
                it->second->setFrame(a.frame);
                continue;
            }
            // A null view is allowed and not remembered, so the data source is asked again on each
            // update while the element is visible.
            auto view = ds ? ds->viewForSupplementaryElement(*this, a.kind, a.indexPath) : nullptr;
            if (!view)
                continue;
            view->setFrame(a.frame);
            if (view->superviewPointer() != this)
                addSubview(view);
            supplementary_[key] = view;
        }
    }
    if (backgroundView_)
        backgroundView_->setFrame(bounds());
    updating_ = false;
}

void CollectionView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    ensureLoaded();
    updateVisible();
}

// Only a change of size recomputes the frames; a mere move keeps them. The cached counts stay in
// use. With items of 50 and spacing 10, widening from 320 to 380 turns lines of five into lines of
// six.
void CollectionView::setFrame(const Rect& frame)
{
    Size old = bounds().size;
    ScrollView::setFrame(frame);
    if (loaded_ && old != bounds().size) {
        layout_->prepare(*this);
        ScrollView::setContentSize(layout_->contentSize());
    }
}

// Before the first load there is nothing to update; the pending layout pass will load and fill the
// collection.
void CollectionView::contentOffsetDidChange()
{
    if (loaded_)
        updateVisible();
}

// Counts and content size are current on return, while the shown cells are replaced at the next
// update. The selection is dropped because its index paths may now name other items.
void CollectionView::reloadData()
{
    loadLayout();
    stale_ = true;
    cells_.selected.clear();
    setNeedsLayout();
}

// Counts and frames are not read again here. The paths are only recorded while a batch is open,
// and the outermost performBatchUpdates applies them.
void CollectionView::reloadItems(const std::vector<IndexPath>& indexPaths)
{
    reloadPending_.insert(indexPaths.begin(), indexPaths.end());
    if (batchDepth_ == 0)
        updateVisible();
}

void CollectionView::insertItems(const std::vector<IndexPath>&)
{
    // The rows after the change move: every shown item is configured again.
    if (!loaded_)
        return;
    // The paths passed in are not used: the counts are read afresh, so the data source must be
    // changed before this call.
    loadLayout();
    stale_ = true;
    cells_.selected.clear();
    if (batchDepth_ == 0)
        updateVisible();
}

void CollectionView::deleteItems(const std::vector<IndexPath>& indexPaths) { insertItems(indexPaths); }
void CollectionView::reloadSections(const std::vector<int>& sections)
{
    (void)sections;
    // Handled as a full change, whatever sections are named: counts are reread, shown views are
    // replaced and the selection is cleared.
    insertItems({});
}

void CollectionView::performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion)
{
    // Counts nesting, so that only the outermost call rebuilds the visible cells, once for all
    // changes made inside.
    ++batchDepth_;
    if (updates)
        updates();
    --batchDepth_;
    if (batchDepth_ == 0) {
        // Loads again even if the updates already did, which picks up new sizes when they only
        // called reloadItems. The completion then runs synchronously, before this function
        // returns.
        if (loaded_) {
            loadLayout();
            updateVisible();
        }
        if (completion)
            completion(true);
    }
}

// Updates first, so the answer matches the current scroll offset even when no layout pass has run
// yet. An item outside the visible rectangle normally has no cell.
std::shared_ptr<CollectionViewCell> CollectionView::cellForItem(const IndexPath& ip)
{
    updateVisible();
    return cells_.cellAt(ip);
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells()
{
    updateVisible();
    return cells_.cells();
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems()
{
    updateVisible();
    return cells_.indexPaths();
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) const
{
    return cells_.indexPathOf(cell);
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point p)
{
    ensureLoaded();
    // A small square around the point narrows the search, then the half-open test decides. At x =
    // 50, between items spanning 0 to 50 and 50 to 100, the second one is found.
    for (auto& a : layout_->attributesInRect({p.x - 0.5, p.y - 0.5, 1, 1}))
        if (a.kind.empty() && a.frame.minX() <= p.x && p.x < a.frame.maxX() && a.frame.minY() <= p.y &&
            p.y < a.frame.maxY())
            return a.indexPath;
    return std::nullopt;
}

std::optional<CollectionViewLayoutAttributes> CollectionView::layoutAttributesForItem(const IndexPath& ip)
{
    ensureLoaded();
    return layout_->attributesForItem(ip);
}

std::shared_ptr<CollectionReusableView> CollectionView::supplementaryView(std::string_view kind, const IndexPath& ip)
{
    updateVisible();
    auto it = supplementary_.find({std::string(kind), ip});
    return it == supplementary_.end() ? nullptr : it->second;
}

// Selection made by code does not inform the delegate; only cellTapped does. No index path means
// clearing the whole selection.
void CollectionView::selectItem(const std::optional<IndexPath>& ip, bool animated, CollectionViewScrollPosition position)
{
    if (!ip) {
        // Iterates over a copy, because deselectItem changes the set being walked. The loops
        // further down do the same.
        for (auto s : std::set<IndexPath>(cells_.selected))
            deselectItem(s, false);
        return;
    }
    ensureLoaded();
    if (!valid(*ip))
        return;
    if (!allowsMultipleSelection_)
        for (auto s : std::set<IndexPath>(cells_.selected))
            deselectItem(s, false);
    cells_.markSelected(*ip);
    if (position != CollectionViewScrollPosition::None)
        scrollToItem(*ip, position, animated);
}

void CollectionView::deselectItem(const IndexPath& ip, bool) { cells_.unmarkSelected(ip); }

// Each position sets one axis and leaves the other at its current offset. For an item from 500 to
// 550 in a 200 high collection, Top asks for 500, CenteredVertically for 425 and Bottom for 350.
void CollectionView::scrollToItem(const IndexPath& ip, CollectionViewScrollPosition position, bool animated)
{
    auto a = layoutAttributesForItem(ip);
    if (!a)
        return;
    Rect r = a->frame;
    Rect b = bounds();
    Point o = b.origin;
    switch (position) {
    case CollectionViewScrollPosition::Top:
        o.y = r.y();
        break;
    case CollectionViewScrollPosition::CenteredVertically:
        o.y = r.midY() - b.height() / 2;
        break;
    case CollectionViewScrollPosition::Bottom:
        o.y = r.maxY() - b.height();
        break;
    case CollectionViewScrollPosition::Left:
        o.x = r.x();
        break;
    case CollectionViewScrollPosition::CenteredHorizontally:
        o.x = r.midX() - b.width() / 2;
        break;
    case CollectionViewScrollPosition::Right:
        o.x = r.maxX() - b.width();
        break;
    case CollectionViewScrollPosition::None:
        scrollRectToVisible(r, animated);
        return;
    }
    Point min = minimumContentOffset();
    Point max = maximumContentOffset();
    // Keeps items near an end from scrolling past the content: the last item asked for at the top
    // stops at the maximum offset.
    o = {std::clamp(o.x, min.x, max.x), std::clamp(o.y, min.y, max.y)};
    setContentOffset(o, animated);
}

void CollectionView::cellTouchBegan(CollectionViewCell& cell)
{
    auto ip = cells_.touchBegan(cell);
    if (!ip || !allowsSelection_)
        return;
    auto d = delegate_.lock();
    if (!d || d->shouldHighlightItem(*this, *ip))
        cell.setHighlighted(true);
}

void CollectionView::cellTouchCancelled(CollectionViewCell& cell) { cells_.touchCancelled(cell); }

// The order is fixed: permission first, then the old selection is removed and reported, then the
// new one is marked and reported, so didSelectItem sees the final selection.
void CollectionView::cellTapped(CollectionViewCell& cell)
{
    auto keep = sharedAs<CollectionView>();
    auto ip = cells_.touchEnded(cell);
    if (!ip || !allowsSelection_)
        return;
    auto d = delegate_.lock();
    // An item that may not be highlighted cannot be selected by a tap either; shouldSelectItem is
    // asked only after the first answer is yes.
    if (d && (!d->shouldHighlightItem(*this, *ip) || !d->shouldSelectItem(*this, *ip)))
        return;
    // With multiple selection a second tap toggles the item off. With single selection a tap on
    // the selected item keeps it and reports didSelectItem again.
    if (allowsMultipleSelection_ && cells_.selected.count(*ip)) {
        deselectItem(*ip, false);
        if (d)
            d->didDeselectItem(*this, *ip);
        return;
    }
    if (!allowsMultipleSelection_)
        for (auto other : std::set<IndexPath>(cells_.selected))
            if (other != *ip) {
                deselectItem(other, false);
                if (d)
                    d->didDeselectItem(*this, other);
            }
    cells_.markSelected(*ip);
    if (d)
        d->didSelectItem(*this, *ip);
}

bool CollectionView::tapItem(const IndexPath& ip)
{
    ensureLoaded();
    if (!valid(ip))
        return false;
    // Only items in the visible rectangle have cells, so the item is scrolled in without animation
    // before its cell is looked up.
    scrollToItem(ip, CollectionViewScrollPosition::None, false);
    auto cell = cellForItem(ip);
    if (!cell)
        return false;
    // Goes through the same two steps as a real touch, so the delegate's vetoes and the selection
    // rules apply. The result is true even if the delegate refused the selection.
    cellTouchBegan(*cell);
    cellTapped(*cell);
    return true;
}

} // namespace ui
