/*
 * Declares a scrolling collection whose parts are split by role: a data source gives counts and
 * views, a layout turns counts into frames, and a delegate answers sizing questions and hears
 * about taps. CollectionView connects them, caching the counts and asking the layout which
 * elements meet the visible rectangle. Views that leave it return to queues keyed by reuse
 * identifier, from which the data source dequeues them. The collection holds data source and
 * delegate weakly, so their owner must keep them alive.
 */
#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/internal/CellParts.h"
#include "platform/ui/internal/ListParts.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class CollectionView;

// The kind travels unchanged from the layout's attributes to viewForSupplementaryElement and into
// the reuse key, so layout, registration and data source must use the same string.
inline constexpr std::string_view kCollectionElementKindSectionHeader = "UICollectionElementKindSectionHeader";
inline constexpr std::string_view kCollectionElementKindSectionFooter = "UICollectionElementKindSectionFooter";

// A reusable view of a collection (cells, headers, footers).
class CollectionReusableView : public View {
public:
    explicit CollectionReusableView(const Rect& frame = {}) : View(frame) {}
    const char* className() const override { return "CollectionReusableView"; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    // Set by the dequeue methods and read again when the view is recycled; changing it in between
    // sends the view to another queue.
    void setReuseIdentifier(std::string id) { reuseIdentifier_ = std::move(id); }
    // The element kind of a supplementary view (empty for cells).
    const std::string& elementKind() const { return elementKind_; }
    void setElementKind(std::string kind) { elementKind_ = std::move(kind); }
    // Hook for subclasses to clear state left from an earlier item. The base has nothing to reset,
    // but CollectionViewCell does, so overrides in cells should call it.
    virtual void prepareForReuse() {}

private:
    std::string reuseIdentifier_;
    std::string elementKind_;
};

// Content belongs in contentView, which is resized to fill the cell; the backgrounds are managed
// apart from it by backdrop_.
class CollectionViewCell : public CollectionReusableView {
public:
    explicit CollectionViewCell(const Rect& frame = {});
    const char* className() const override { return "CollectionViewCell"; }
    std::shared_ptr<View> contentView() const { return contentView_; }
    const std::shared_ptr<View>& backgroundView() const { return backdrop_.background(); }
    void setBackgroundView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& selectedBackgroundView() const { return backdrop_.selectedBackground(); }
    void setSelectedBackgroundView(std::shared_ptr<View> view);
    bool isHighlighted() const { return highlighted_; }
    // An override must call this version, which stores the flag and switches the selected
    // background; setSelected works the same way.
    virtual void setHighlighted(bool highlighted);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    void prepareForReuse() override;

    std::shared_ptr<CollectionView> collectionView() const;
    void layoutSubviews() override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

private:
    void updateBackground();
    std::shared_ptr<View> contentView_;
    detail::CellBackdrop backdrop_;
    bool highlighted_ = false;
    bool selected_ = false;
};

// What a layout says about one element. Frames are in content coordinates, and the flow layout
// gives headers and footers row 0 of their section.
struct CollectionViewLayoutAttributes {
    IndexPath indexPath;
    Rect frame;
    // Empty for cells; the element kind for supplementary views.
    std::string kind;
};

// Counts are read when the layout is loaded and then cached, so after the data changes the
// collection must be told through reloadData or one of the update methods. Cells are requested
// only as items become visible.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSections(CollectionView&) { return 1; }
    virtual int numberOfItems(CollectionView&, int section) = 0;
    virtual std::shared_ptr<CollectionViewCell> cellForItem(CollectionView&, const IndexPath&) = 0;
    // Called only for elements the layout reports. Returning null shows nothing in that place.
    virtual std::shared_ptr<CollectionReusableView> viewForSupplementaryElement(CollectionView&, std::string_view /*kind*/,
                                                                                const IndexPath&)
    {
        return nullptr;
    }
};

// The delegate, including the flow layout's per-section and per-item
// answers (none: the layout's own values).
class CollectionViewDelegate : public ScrollViewDelegate {
public:
    // Asked when the touch begins and again when it ends as a tap; a refusal at the end also
    // prevents the selection.
    virtual bool shouldHighlightItem(CollectionView&, const IndexPath&) { return true; }
    virtual bool shouldSelectItem(CollectionView&, const IndexPath&) { return true; }
    // Sent for taps only, not for selectItem or deselectItem, so code that selects items itself
    // must do its own follow-up.
    virtual void didSelectItem(CollectionView&, const IndexPath&) {}
    virtual void didDeselectItem(CollectionView&, const IndexPath&) {}
    // Called once the cell has its frame and its place in the collection, and only for newly
    // placed cells, not for those that stay visible.
    virtual void willDisplayCell(CollectionView&, CollectionViewCell&, const IndexPath&) {}
    virtual void didEndDisplayingCell(CollectionView&, CollectionViewCell&, const IndexPath&) {}

    // The flow layout asks this for each item whenever it is prepared, not just for visible ones,
    // so the answer should be cheap.
    virtual std::optional<Size> sizeForItem(CollectionView&, const IndexPath&) { return std::nullopt; }
    virtual std::optional<EdgeInsets> insetForSection(CollectionView&, int) { return std::nullopt; }
    virtual std::optional<double> minimumLineSpacingForSection(CollectionView&, int) { return std::nullopt; }
    virtual std::optional<double> minimumInteritemSpacingForSection(CollectionView&, int) { return std::nullopt; }
    // Only the extent along the scrolling direction is used: with vertical scrolling the height
    // counts and the view spans the full width. Zero means no header; footers follow the same
    // rule.
    virtual std::optional<Size> referenceSizeForHeader(CollectionView&, int) { return std::nullopt; }
    virtual std::optional<Size> referenceSizeForFooter(CollectionView&, int) { return std::nullopt; }
};

// The collection calls prepare before it queries a layout, and again when its size or the counts
// change. During prepare the counts can be read from the collection, but frames from an earlier
// pass may be out of date. The queries are const and should answer from what prepare stored.
class CollectionViewLayout {
public:
    virtual ~CollectionViewLayout() = default;
    // Recomputes everything from the collection's counts and sizes.
    virtual void prepare(CollectionView& collection) = 0;
    virtual Size contentSize() const = 0;
    // An element with an empty kind becomes a cell, so a custom layout must fill in the kind of
    // each header, footer or other extra view.
    virtual std::vector<CollectionViewLayoutAttributes> attributesInRect(const Rect& rect) const = 0;
    virtual std::optional<CollectionViewLayoutAttributes> attributesForItem(const IndexPath& indexPath) const = 0;
    virtual std::optional<CollectionViewLayoutAttributes> attributesForSupplementary(std::string_view kind,
                                                                                     const IndexPath& indexPath) const = 0;
};

enum class ScrollDirection { Vertical, Horizontal };

// Items in lines (rows when vertical, columns when horizontal): a line takes
// as many items as fit with the minimum spacing between them; the free space
// of a line is shared out between its items (a line of one item centres it);
// items are centred across the line. Per section: header, top inset, lines
// separated by the minimum line spacing, bottom inset, footer. The last line
// of a section of several lines is packed from the leading edge at the
// minimum spacing, so an odd last tile of a grid stays in its column.
class CollectionViewFlowLayout : public CollectionViewLayout {
public:
    // These are plain fields, so assigning one does not recompute anything; the new value counts
    // from the next prepare, for example through reloadData. Delegate answers take precedence over
    // them, except for scrollDirection.
    Size itemSize{50, 50};
    double minimumLineSpacing = 10;
    // A lower bound that decides how many items fit on a line. Spread lines usually end up with
    // wider gaps; packed lines use exactly this one.
    double minimumInteritemSpacing = 10;
    EdgeInsets sectionInset;
    Size headerReferenceSize;
    Size footerReferenceSize;
    ScrollDirection scrollDirection = ScrollDirection::Vertical;

    void prepare(CollectionView& collection) override;
    Size contentSize() const override { return contentSize_; }
    std::vector<CollectionViewLayoutAttributes> attributesInRect(const Rect& rect) const override;
    std::optional<CollectionViewLayoutAttributes> attributesForItem(const IndexPath& indexPath) const override;
    std::optional<CollectionViewLayoutAttributes> attributesForSupplementary(std::string_view kind,
                                                                             const IndexPath& indexPath) const override;

private:
    Size contentSize_;
    // Item frames by section and row. This vector and the two below have the same number of
    // sections, and range checks are made against this one only.
    std::vector<std::vector<Rect>> items_;
    std::vector<Rect> headers_;
    std::vector<Rect> footers_;
};

// Top, CenteredVertically and Bottom change only the vertical offset; Left, CenteredHorizontally
// and Right only the horizontal one. None leaves the choice to scrollRectToVisible.
enum class CollectionViewScrollPosition { None, Top, CenteredVertically, Bottom, Left, CenteredHorizontally, Right };

// A scroll view of cells placed by a layout. As with tables, only items in
// the visible rectangle have cells; dequeue needs a registered class.
class CollectionView : public ScrollView {
public:
    using CellFactory = std::function<std::shared_ptr<CollectionViewCell>()>;
    using SupplementaryFactory = std::function<std::shared_ptr<CollectionReusableView>()>;

    CollectionView(const Rect& frame, std::shared_ptr<CollectionViewLayout> layout);
    ~CollectionView() override;
    // Creates the collection under shared ownership, which updateVisible and cellTapped count on
    // when they take a reference to the collection itself.
    static std::shared_ptr<CollectionView> make(const Rect& frame, std::shared_ptr<CollectionViewLayout> layout);
    const char* className() const override { return "CollectionView"; }

    const std::shared_ptr<CollectionViewLayout>& collectionViewLayout() const { return layout_; }
    void setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout);
    // Null when the current layout is of another type.
    std::shared_ptr<CollectionViewFlowLayout> flowLayout() const;

    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource);
    std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);
    std::shared_ptr<CollectionViewDelegate> collectionDelegate() const { return delegate_.lock(); }
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool v) { allowsSelection_ = v; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool v) { allowsMultipleSelection_ = v; }

    // Register before the first cell is needed, since the factory is consulted by
    // dequeueReusableCell.
    void registerCell(const std::string& reuseIdentifier, CellFactory factory);
    template <class Cell>
    void registerCellClass(const std::string& reuseIdentifier)
    {
        registerCell(reuseIdentifier, [] { return std::make_shared<Cell>(); });
    }
    void registerSupplementary(std::string_view kind, const std::string& reuseIdentifier, SupplementaryFactory factory);
    template <class V>
    void registerSupplementaryClass(std::string_view kind, const std::string& reuseIdentifier)
    {
        registerSupplementary(kind, reuseIdentifier, [] { return std::make_shared<V>(); });
    }
    // A pooled or new cell of the registered class (a plain cell, logged, when none is registered),
    // framed as the layout places the item.
    std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& reuseIdentifier, const IndexPath& indexPath);
    // Gives null when the dequeued cell is not a Cell, which includes the plain cell used for an
    // identifier that was never registered.
    template <class Cell>
    std::shared_ptr<Cell> dequeueReusableCellAs(const std::string& reuseIdentifier, const IndexPath& indexPath)
    {
        return std::dynamic_pointer_cast<Cell>(dequeueReusableCell(reuseIdentifier, indexPath));
    }
    std::shared_ptr<CollectionReusableView> dequeueReusableSupplementaryView(std::string_view kind,
                                                                             const std::string& reuseIdentifier,
                                                                             const IndexPath& indexPath);

    // Recounts at once and clears the selection, while the visible cells are rebuilt with the next
    // update.
    void reloadData();
    void reloadItems(const std::vector<IndexPath>& indexPaths);
    // The index paths do not limit the work: insertItems, deleteItems and reloadSections all
    // recount, rebuild the visible cells and clear the selection.
    void insertItems(const std::vector<IndexPath>& indexPaths);
    void deleteItems(const std::vector<IndexPath>& indexPaths);
    void reloadSections(const std::vector<int>& sections);
    // Change the data and call the update methods inside the callback; the visible cells are
    // rebuilt once, after it returns.
    void performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion = {});

    int numberOfSections();
    int numberOfItemsInSection(int section);

    std::shared_ptr<CollectionViewCell> cellForItem(const IndexPath& indexPath);
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleItems();
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell) const;
    std::optional<IndexPath> indexPathForItemAtPoint(Point point);
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItem(const IndexPath& indexPath);
    std::shared_ptr<CollectionReusableView> supplementaryView(std::string_view kind, const IndexPath& indexPath);

    // In ascending index path order, because the selection is kept in a set, and not in the order
    // of selection.
    std::vector<IndexPath> indexPathsForSelectedItems() const
    {
        return {cells_.selected.begin(), cells_.selected.end()};
    }
    void selectItem(const std::optional<IndexPath>& indexPath, bool animated, CollectionViewScrollPosition position);
    void deselectItem(const IndexPath& indexPath, bool animated);
    void scrollToItem(const IndexPath& indexPath, CollectionViewScrollPosition position, bool animated);

    // ---- test driver: a tap on the item (scrolled into view first).
    bool tapItem(const IndexPath& indexPath);
    // Counts requests to cellForItem of the data source, so it stays the same when an update only
    // moves cells already shown.
    int configureCount() const { return configureCount_; }

    // From cells.
    void cellTouchBegan(CollectionViewCell& cell);
    void cellTapped(CollectionViewCell& cell);
    void cellTouchCancelled(CollectionViewCell& cell);

    void layoutSubviews() override;
    void setFrame(const Rect& frame) override;

protected:
    void contentOffsetDidChange() override;

private:
    void ensureLoaded();
    void loadLayout();
    void updateVisible();
    void recycle(const IndexPath& ip, const std::shared_ptr<CollectionViewCell>& cell);
    void recycleSupplementary(const std::shared_ptr<CollectionReusableView>& view);
    bool valid(const IndexPath& ip) const;

    std::shared_ptr<CollectionViewLayout> layout_;
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> delegate_;
    std::shared_ptr<View> backgroundView_;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;

    detail::ReuseQueue<std::string, CollectionViewCell, CellFactory> cellQueue_;
    // By element kind and reuse identifier.
    detail::ReuseQueue<std::pair<std::string, std::string>, CollectionReusableView, SupplementaryFactory>
        supplementaryQueue_;

    // True while counts_ and the layout's frames are taken as current. Clearing it makes the next
    // ensureLoaded read the data source and prepare the layout again.
    bool loaded_ = false;
    // True when all shown views must be replaced although the frames may be current. It starts
    // true and is cleared by updateVisible, which is also where the old views are recycled.
    bool stale_ = true;
    // True while updateVisible runs, to stop callbacks from entering it a second time.
    bool updating_ = false;
    // Above zero, insertItems and reloadItems leave the visible cells to the outermost batch.
    int batchDepth_ = 0;
    // Item count per section, never negative; its length is the number of sections.
    std::vector<int> counts_;
    // The shown cells by index path, together with the selection, which also covers items scrolled
    // out of view.
    detail::ShownCells<CollectionViewCell> cells_;
    // Headers and footers now shown, keyed by kind and index path because a section's header and
    // footer share the same path.
    std::map<std::pair<std::string, IndexPath>, std::shared_ptr<CollectionReusableView>> supplementary_;
    // Items to configure again at the next update. As a set it folds repeated requests for one
    // item into a single one.
    std::set<IndexPath> reloadPending_;
    int configureCount_ = 0;
};

} // namespace ui
