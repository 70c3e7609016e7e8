#include "platform/ui/TableView.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <numeric>

namespace ui {

namespace {
constexpr std::size_t kPoolLimit = 32;
constexpr double kTitledGroupedHeader = 38;

double sanitize(double h) { return h <= TableView::kNoHeight ? 0 : h; }
} // namespace

double TableView::Section::height() const
{
    return header + footer + std::accumulate(rowHeights.begin(), rowHeights.end(), 0.0);
}

TableView::TableView(const Rect& frame, TableViewStyle style)
    : ScrollView(frame), style_(style),
      sectionHeaderHeight_(style == TableViewStyle::Plain ? 22 : 18),
      sectionFooterHeight_(style == TableViewStyle::Plain ? 22 : 18), cellQueue_(kPoolLimit), headerQueue_(kPoolLimit)
{
    setBackgroundColor(style == TableViewStyle::Plain ? Color::white() : Color::rgb(239, 239, 244));
    setAlwaysBounceVertical(true);
}

TableView::~TableView() = default;

std::shared_ptr<TableView> TableView::make(const Rect& frame, TableViewStyle style)
{
    return std::make_shared<TableView>(frame, style);
}

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource)
{
    dataSource_ = std::move(dataSource);
    loaded_ = false;
    cellsStale_ = true;
    setNeedsLayout();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate)
{
    tableDelegate_ = delegate;
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate));
    if (loaded_) {
        loaded_ = false;
        cellsStale_ = true;
        setNeedsLayout();
    }
}

void TableView::setRowHeight(double height)
{
    rowHeight_ = height;
    if (loaded_) {
        loadGeometry(true);
        setNeedsLayout();
    }
}

void TableView::setSectionHeaderHeight(double height)
{
    sectionHeaderHeight_ = height;
    if (loaded_)
        loadGeometry(true);
}

void TableView::setSectionFooterHeight(double height)
{
    sectionFooterHeight_ = height;
    if (loaded_)
        loadGeometry(true);
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style)
{
    separatorStyle_ = style;
    restyleCells();
}

void TableView::setSeparatorColor(const Color& color)
{
    separatorColor_ = color;
    restyleCells();
}

void TableView::setSeparatorInset(std::optional<EdgeInsets> inset)
{
    separatorInset_ = inset;
    restyleCells();
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) { setEndView(tableHeaderView_, std::move(view)); }

void TableView::setTableFooterView(std::shared_ptr<View> view) { setEndView(tableFooterView_, std::move(view)); }

// The table's header and footer views scroll with the rows and move them.
void TableView::setEndView(std::shared_ptr<View>& slot, std::shared_ptr<View> view)
{
    if (slot && slot->superviewPointer() == this)
        slot->removeFromSuperview();
    slot = std::move(view);
    if (slot)
        addSubview(slot);
    if (loaded_)
        layoutGeometry();
    setNeedsLayout();
}

void TableView::setBackgroundView(std::shared_ptr<View> view)
{
    detail::setListBackground(*this, backgroundView_, std::move(view));
}

void TableView::setEditing(bool editing, bool animated)
{
    editing_ = editing;
    for (auto& [ip, cell] : cells_.visible)
        cell->setEditing(editing, animated);
}

// ---- reuse -----------------------------------------------------------------------

void TableView::registerCell(const std::string& reuseIdentifier, CellFactory factory)
{
    cellQueue_.registerFactory(reuseIdentifier, std::move(factory));
}

void TableView::registerHeaderFooter(const std::string& reuseIdentifier, HeaderFooterFactory factory)
{
    headerQueue_.registerFactory(reuseIdentifier, std::move(factory));
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& reuseIdentifier)
{
    return cellQueue_.dequeue(reuseIdentifier, reuseIdentifier);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& reuseIdentifier, const IndexPath&)
{
    if (auto cell = dequeueReusableCell(reuseIdentifier))
        return cell;
    fnd::logWarning("no cell registered for reuse identifier \"" + reuseIdentifier + "\"; using a plain cell");
    return std::make_shared<TableViewCell>(TableViewCellStyle::Default, reuseIdentifier);
}

std::shared_ptr<TableViewHeaderFooterView> TableView::dequeueReusableHeaderFooterView(const std::string& reuseIdentifier)
{
    return headerQueue_.dequeue(reuseIdentifier, reuseIdentifier);
}

// ---- geometry --------------------------------------------------------------------

void TableView::loadGeometry(bool keepCounts)
{
    auto ds = dataSource_.lock();
    auto d = tableDelegate_.lock();
    auto keep = sharedAs<TableView>();
    if (!keepCounts || sections_.empty()) {
        int n = ds ? std::max(0, ds->numberOfSections(*this)) : 0;
        sections_.assign(static_cast<std::size_t>(n), {});
        for (int s = 0; s < n; ++s)
            sections_[static_cast<std::size_t>(s)].rows = std::max(0, ds->numberOfRows(*this, s));
    }
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        int s = static_cast<int>(i);
        auto& sec = sections_[i];
        bool titled = ds && ds->titleForHeader(*this, s).has_value();
        bool footerTitled = ds && ds->titleForFooter(*this, s).has_value();
        double h = d ? d->heightForHeader(*this, s) : TableViewDelegate::kAutomaticDimension;
        if (h < 0) {
            if (style_ == TableViewStyle::Grouped)
                h = titled ? kTitledGroupedHeader : sectionHeaderHeight_;
            else
                h = titled ? sectionHeaderHeight_ : 0;
        }
        sec.header = sanitize(h);
        double f = d ? d->heightForFooter(*this, s) : TableViewDelegate::kAutomaticDimension;
        if (f < 0) {
            if (style_ == TableViewStyle::Grouped)
                f = sectionFooterHeight_;
            else
                f = footerTitled ? sectionFooterHeight_ : 0;
        }
        sec.footer = sanitize(f);
        sec.rowHeights.assign(static_cast<std::size_t>(sec.rows), rowHeight_);
        if (d)
            for (int r = 0; r < sec.rows; ++r) {
                double rh = d->heightForRow(*this, {s, r});
                sec.rowHeights[static_cast<std::size_t>(r)] = rh < 0 ? rowHeight_ : rh;
            }
    }
    loaded_ = true;
    layoutGeometry();
}

void TableView::layoutGeometry()
{
    double width = bounds().width();
    double y = 0;
    if (tableHeaderView_) {
        Rect f = tableHeaderView_->frame();
        tableHeaderView_->setFrame({0, 0, width, f.height()});
        y = f.height();
    }
    for (auto& sec : sections_) {
        sec.top = y;
        sec.rowsTop = y + sec.header;
        y += sec.height();
    }
    if (tableFooterView_) {
        Rect f = tableFooterView_->frame();
        tableFooterView_->setFrame({0, y, width, f.height()});
        y += f.height();
    }
    ScrollView::setContentSize({width, y});
}

void TableView::ensureLoaded()
{
    if (!loaded_)
        loadGeometry();
}

bool TableView::validIndexPath(const IndexPath& ip) const
{
    return ip.section >= 0 && ip.section < static_cast<int>(sections_.size()) && ip.row >= 0 &&
           ip.row < sections_[static_cast<std::size_t>(ip.section)].rows;
}

int TableView::numberOfSections()
{
    ensureLoaded();
    return static_cast<int>(sections_.size());
}

int TableView::numberOfRowsInSection(int section)
{
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(sections_.size()))
        return 0;
    return sections_[static_cast<std::size_t>(section)].rows;
}

Rect TableView::rectForRow(const IndexPath& ip)
{
    ensureLoaded();
    if (!validIndexPath(ip))
        return {};
    auto& sec = sections_[static_cast<std::size_t>(ip.section)];
    double y = sec.rowsTop;
    for (int r = 0; r < ip.row; ++r)
        y += sec.rowHeights[static_cast<std::size_t>(r)];
    return {0, y, bounds().width(), sec.rowHeights[static_cast<std::size_t>(ip.row)]};
}

Rect TableView::rectForSection(int section)
{
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(sections_.size()))
        return {};
    auto& sec = sections_[static_cast<std::size_t>(section)];
    return {0, sec.top, bounds().width(), sec.height()};
}

Rect TableView::rectForHeaderInSection(int section)
{
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(sections_.size()))
        return {};
    auto& sec = sections_[static_cast<std::size_t>(section)];
    return {0, sec.top, bounds().width(), sec.header};
}

Rect TableView::rectForFooterInSection(int section)
{
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(sections_.size()))
        return {};
    auto& sec = sections_[static_cast<std::size_t>(section)];
    return {0, sec.top + sec.height() - sec.footer, bounds().width(), sec.footer};
}

std::vector<IndexPath> TableView::indexPathsForRowsInRect(const Rect& rect)
{
    ensureLoaded();
    std::vector<IndexPath> out;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        auto& sec = sections_[i];
        if (sec.top >= rect.maxY() || sec.top + sec.height() <= rect.minY())
            continue;
        double y = sec.rowsTop;
        for (int r = 0; r < sec.rows; ++r) {
            double h = sec.rowHeights[static_cast<std::size_t>(r)];
            // A row of no height is in the rectangle when its place is, edges
            // included: it is still configured, and may then report a height.
            const bool in = h > 0 ? y < rect.maxY() && y + h > rect.minY() : y >= rect.minY() && y <= rect.maxY();
            if (in)
                out.push_back({static_cast<int>(i), r});
            y += h;
            if (y > rect.maxY())
                break;
        }
    }
    return out;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p)
{
    auto found = indexPathsForRowsInRect({p.x, p.y, 1, 1e-6});
    // A row of no height is never under a point.
    std::erase_if(found, [this](const IndexPath& ip) { return rectForRow(ip).height() <= 0; });
    if (found.empty() || p.x < 0 || p.x > bounds().width())
        return std::nullopt;
    return found.front();
}

// ---- visible cells ---------------------------------------------------------------

void TableView::styleCell(TableViewCell& cell, const IndexPath&)
{
    cell.setSeparatorVisible(separatorStyle_ != TableViewCellSeparatorStyle::None, separatorColor_);
    if (separatorInset_)
        cell.setSeparatorInset(*separatorInset_);
}

void TableView::restyleCells()
{
    for (auto& [ip, cell] : cells_.visible)
        styleCell(*cell, ip);
}

std::shared_ptr<TableViewCell> TableView::configure(const IndexPath& ip)
{
    auto ds = dataSource_.lock();
    std::shared_ptr<TableViewCell> cell;
    if (ds) {
        ++configureCount_;
        cell = ds->cellForRow(*this, ip);
    }
    if (!cell) {
        fnd::logWarning("the table's data source gave no cell for row " + ip.description());
        cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, std::string());
    }
    return cell;
}

void TableView::recycle(const IndexPath& ip, const std::shared_ptr<TableViewCell>& cell)
{
    if (auto d = tableDelegate_.lock())
        d->didEndDisplayingCell(*this, *cell, ip);
    if (cell->superviewPointer() == this)
        cell->removeFromSuperview();
    cell->setHighlighted(false, false);
    if (!cell->reuseIdentifier().empty())
        cellQueue_.enqueue(cell->reuseIdentifier(), cell);
}

void TableView::recycleHeaderFooter(const std::shared_ptr<View>& view)
{
    if (view->superviewPointer() == this)
        view->removeFromSuperview();
    if (auto hf = std::dynamic_pointer_cast<TableViewHeaderFooterView>(view); hf && !hf->reuseIdentifier().empty())
        headerQueue_.enqueue(hf->reuseIdentifier(), hf);
}

std::shared_ptr<View> TableView::makeHeaderFooter(int section, bool header)
{
    auto d = tableDelegate_.lock();
    auto ds = dataSource_.lock();
    std::shared_ptr<View> view = d ? (header ? d->viewForHeader(*this, section) : d->viewForFooter(*this, section))
                                   : nullptr;
    if (view)
        return view;
    auto title = ds ? (header ? ds->titleForHeader(*this, section) : ds->titleForFooter(*this, section))
                    : std::nullopt;
    if (!title)
        return nullptr;
    auto hf = std::make_shared<TableViewHeaderFooterView>();
    hf->textLabel()->setText(*title);
    if (style_ == TableViewStyle::Plain)
        hf->setBackgroundColor(Color::rgb(247, 247, 247));
    return hf;
}

void TableView::updateVisible()
{
    if (updating_)
        return;
    updating_ = true;
    auto keep = sharedAs<TableView>();
    ensureLoaded();
    auto d = tableDelegate_.lock();
    auto recycleCell = [this](const IndexPath& ip, const std::shared_ptr<TableViewCell>& cell) { recycle(ip, cell); };
    if (cellsStale_) {
        cellsStale_ = false;
        cells_.dropAll(recycleCell);
        for (auto& [s, v] : headers_)
            recycleHeaderFooter(v);
        for (auto& [s, v] : footers_)
            recycleHeaderFooter(v);
        headers_.clear();
        footers_.clear();
    }
    const Rect visibleRect = bounds();
    std::vector<IndexPath> wanted;
    if (visibleRect.height() > 0 && visibleRect.width() > 0)
        wanted = indexPathsForRowsInRect(visibleRect);

    // Rows that left the view go to the pool first, so their cells can serve the new ones.
    cells_.dropUnwanted([&](const IndexPath& ip) { return std::binary_search(wanted.begin(), wanted.end(), ip); },
                        recycleCell);
    for (auto& ip : wanted) {
        if (cells_.reframe(ip, rectForRow(ip)))
            continue;
        auto cell = configure(ip);
        cells_.place(*this, ip, cell, rectForRow(ip), [&](TableViewCell& c) {
            styleCell(c, ip);
            c.setEditing(editing_, false);
        });
        if (d)
            d->willDisplayCell(*this, *cell, ip);
    }

    // Section headers and footers in view; those that left go to the pool first.
    for (int pass = 0; pass < 2; ++pass) {
        bool header = pass == 0;
        auto& shown = header ? headers_ : footers_;
        bool floating = style_ == TableViewStyle::Plain;
        std::map<int, Rect> inView;
        for (std::size_t i = 0; i < sections_.size(); ++i) {
            int s = static_cast<int>(i);
            Rect r = header ? rectForHeaderInSection(s) : rectForFooterInSection(s);
            Rect section = rectForSection(s);
            bool visible = r.height() > 0 &&
                           (floating ? section.maxY() > visibleRect.minY() && section.minY() < visibleRect.maxY()
                                     : r.maxY() > visibleRect.minY() && r.minY() < visibleRect.maxY());
            if (!visible)
                continue;
            if (floating) {
                // Plain headers stay at the top while their section scrolls under
                // them; footers stay at the bottom.
                double top = visibleRect.minY() + contentInset().top;
                double bottom = visibleRect.maxY() - contentInset().bottom;
                if (header)
                    r.origin.y = std::max(r.y(), std::min(top, section.maxY() - r.height()));
                else
                    r.origin.y = std::min(r.y(), std::max(bottom - r.height(), section.minY()));
            }
            inView[s] = r;
        }
        for (auto it = shown.begin(); it != shown.end();) {
            if (!inView.count(it->first)) {
                recycleHeaderFooter(it->second);
                it = shown.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& [s, r] : inView) {
            auto it = shown.find(s);
            std::shared_ptr<View> view = it != shown.end() ? it->second : makeHeaderFooter(s, header);
            if (!view)
                continue;
            view->setFrame(r);
            if (view->superviewPointer() != this)
                addSubview(view);
            else
                bringSubviewToFront(view.get());
            shown[s] = view;
        }
    }
    if (backgroundView_)
        backgroundView_->setFrame(bounds());
    updating_ = false;
}

void TableView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    ensureLoaded();
    if (contentSize().width != bounds().width())
        layoutGeometry();
    updateVisible();
}

void TableView::setFrame(const Rect& frame)
{
    double oldWidth = bounds().width();
    ScrollView::setFrame(frame);
    if (loaded_ && oldWidth != bounds().width())
        layoutGeometry();
}

void TableView::contentOffsetDidChange()
{
    if (loaded_)
        updateVisible();
}

std::shared_ptr<TableViewCell> TableView::cellForRow(const IndexPath& ip)
{
    updateVisible();
    return cells_.cellAt(ip);
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells()
{
    updateVisible();
    return cells_.cells();
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows()
{
    updateVisible();
    return cells_.indexPaths();
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) { return cells_.indexPathOf(cell); }

std::shared_ptr<View> TableView::headerViewForSection(int section)
{
    updateVisible();
    auto it = headers_.find(section);
    return it == headers_.end() ? nullptr : it->second;
}

std::shared_ptr<View> TableView::footerViewForSection(int section)
{
    updateVisible();
    auto it = footers_.find(section);
    return it == footers_.end() ? nullptr : it->second;
}

// ---- updates ---------------------------------------------------------------------

void TableView::reloadData()
{
    loadGeometry();
    cellsStale_ = true;
    cells_.selected.clear();
    pending_ = {};
    setNeedsLayout();
}

void TableView::reloadRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation)
{
    pending_.reloads.insert(pending_.reloads.end(), indexPaths.begin(), indexPaths.end());
    if (updateDepth_ == 0)
        applyUpdates();
}

void TableView::insertRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation)
{
    pending_.inserts.insert(pending_.inserts.end(), indexPaths.begin(), indexPaths.end());
    if (updateDepth_ == 0)
        applyUpdates();
}

void TableView::deleteRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation)
{
    pending_.deletes.insert(pending_.deletes.end(), indexPaths.begin(), indexPaths.end());
    if (updateDepth_ == 0)
        applyUpdates();
}

void TableView::reloadSections(const std::vector<int>&, TableViewRowAnimation)
{
    pending_.sections = true;
    if (updateDepth_ == 0)
        applyUpdates();
}

void TableView::insertSections(const std::vector<int>& sections, TableViewRowAnimation a) { reloadSections(sections, a); }
void TableView::deleteSections(const std::vector<int>& sections, TableViewRowAnimation a) { reloadSections(sections, a); }

void TableView::beginUpdates() { ++updateDepth_; }

void TableView::endUpdates()
{
    if (updateDepth_ == 0)
        return;
    if (--updateDepth_ == 0)
        applyUpdates();
}

void TableView::applyUpdates()
{
    auto pending = std::move(pending_);
    pending_ = {};
    if (!loaded_) {
        // Nothing shown yet: the next layout loads everything.
        setNeedsLayout();
        return;
    }
    auto keep = sharedAs<TableView>();
    auto ds = dataSource_.lock();
    auto fullReload = [&] {
        loadGeometry();
        cellsStale_ = true;
        cells_.selected.clear();
        updateVisible();
    };
    int newSections = ds ? std::max(0, ds->numberOfSections(*this)) : 0;
    if (pending.sections || newSections != static_cast<int>(sections_.size())) {
        fullReload();
        return;
    }
    // Row moves per section: deletions and reloads name old rows, insertions new ones.
    std::vector<std::vector<int>> newToOld(sections_.size());
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        int s = static_cast<int>(i);
        int oldCount = sections_[i].rows;
        int newCount = std::max(0, ds->numberOfRows(*this, s));
        std::set<int> deleted, inserted;
        for (auto& ip : pending.deletes)
            if (ip.section == s)
                deleted.insert(ip.row);
        for (auto& ip : pending.inserts)
            if (ip.section == s)
                inserted.insert(ip.row);
        bool valid = std::all_of(deleted.begin(), deleted.end(), [&](int r) { return r >= 0 && r < oldCount; }) &&
                     std::all_of(inserted.begin(), inserted.end(), [&](int r) { return r >= 0 && r < newCount; }) &&
                     newCount == oldCount - static_cast<int>(deleted.size()) + static_cast<int>(inserted.size());
        if (!valid) {
            fnd::logWarning("table update does not match the data source's row counts in section " +
                            std::to_string(s) + "; reloading the table");
            fullReload();
            return;
        }
        std::vector<int> survivors;
        for (int r = 0; r < oldCount; ++r)
            if (!deleted.count(r))
                survivors.push_back(r);
        auto& map = newToOld[i];
        map.assign(static_cast<std::size_t>(newCount), -1);
        std::size_t next = 0;
        for (int r = 0; r < newCount; ++r)
            if (!inserted.count(r))
                map[static_cast<std::size_t>(r)] = survivors[next++];
    }
    // Old row -> new row.
    std::map<IndexPath, IndexPath> moved;
    for (std::size_t i = 0; i < newToOld.size(); ++i)
        for (std::size_t r = 0; r < newToOld[i].size(); ++r)
            if (newToOld[i][r] >= 0)
                moved[{static_cast<int>(i), newToOld[i][r]}] = {static_cast<int>(i), static_cast<int>(r)};
    std::set<IndexPath> reloads(pending.reloads.begin(), pending.reloads.end());

    auto old = std::move(cells_.visible);
    cells_.visible.clear();
    std::vector<std::pair<IndexPath, std::shared_ptr<TableViewCell>>> gone;
    for (auto& [ip, cell] : old) {
        auto it = moved.find(ip);
        if (it == moved.end() || reloads.count(ip))
            gone.emplace_back(ip, cell);
        else
            cells_.visible[it->second] = cell;
    }
    std::set<IndexPath> selected;
    for (auto& ip : cells_.selected)
        if (auto it = moved.find(ip); it != moved.end())
            selected.insert(it->second);
    cells_.selected = std::move(selected);
    for (auto& [ip, cell] : gone)
        recycle(ip, cell);

    // Heights are asked again; cells of rows that stay are kept as they are.
    for (std::size_t i = 0; i < sections_.size(); ++i)
        sections_[i].rows = static_cast<int>(newToOld[i].size());
    loadGeometry(true);
    updateVisible();
}

// ---- selection -------------------------------------------------------------------

std::optional<IndexPath> TableView::indexPathForSelectedRow() const
{
    if (cells_.selected.empty())
        return std::nullopt;
    return *cells_.selected.begin();
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const
{
    return {cells_.selected.begin(), cells_.selected.end()};
}

void TableView::selectRow(const std::optional<IndexPath>& ip, bool animated, TableViewScrollPosition position)
{
    if (!ip) {
        for (auto s : std::set<IndexPath>(cells_.selected))
            deselect(s, false);
        return;
    }
    ensureLoaded();
    if (!validIndexPath(*ip))
        return;
    select(*ip, false);
    if (position != TableViewScrollPosition::None)
        scrollToRow(*ip, position, animated);
}

void TableView::deselectRow(const IndexPath& ip, bool) { deselect(ip, false); }

void TableView::select(const IndexPath& ip, bool byUser)
{
    auto keep = sharedAs<TableView>();
    auto d = byUser ? tableDelegate_.lock() : nullptr;
    std::optional<IndexPath> target = ip;
    if (d)
        target = d->willSelectRow(*this, ip);
    if (!target || !validIndexPath(*target))
        return;
    if (allowsMultipleSelection_) {
        if (byUser && cells_.selected.count(*target)) {
            deselect(*target, true);
            return;
        }
    } else {
        for (auto other : std::set<IndexPath>(cells_.selected))
            if (other != *target)
                deselect(other, byUser);
    }
    cells_.markSelected(*target);
    if (d)
        d->didSelectRow(*this, *target);
}

void TableView::deselect(const IndexPath& ip, bool byUser)
{
    auto d = byUser ? tableDelegate_.lock() : nullptr;
    std::optional<IndexPath> target = ip;
    if (d)
        target = d->willDeselectRow(*this, ip);
    if (!target || !cells_.unmarkSelected(*target))
        return;
    if (d)
        d->didDeselectRow(*this, *target);
}

void TableView::cellTouchBegan(TableViewCell& cell)
{
    auto ip = cells_.touchBegan(cell);
    if (!ip || !allowsSelection_ || (editing_ && !allowsSelectionDuringEditing_))
        return;
    auto d = tableDelegate_.lock();
    if (!d || d->shouldHighlightRow(*this, *ip))
        cell.setHighlighted(true, false);
}

void TableView::cellTouchCancelled(TableViewCell& cell) { cells_.touchCancelled(cell); }

void TableView::cellTapped(TableViewCell& cell)
{
    auto keep = sharedAs<TableView>();
    auto ip = cells_.touchEnded(cell);
    if (!ip || !allowsSelection_ || (editing_ && !allowsSelectionDuringEditing_))
        return;
    auto d = tableDelegate_.lock();
    if (d && !d->shouldHighlightRow(*this, *ip))
        return;
    select(*ip, true);
}

bool TableView::tapRow(const IndexPath& ip)
{
    ensureLoaded();
    if (!validIndexPath(ip))
        return false;
    scrollToRow(ip, TableViewScrollPosition::None, false);
    auto cell = cellForRow(ip);
    if (!cell)
        return false;
    cellTouchBegan(*cell);
    cellTapped(*cell);
    return true;
}

void TableView::commitEditing(const IndexPath& ip)
{
    auto ds = dataSource_.lock();
    if (!ds || !validIndexPath(ip) || !ds->canEditRow(*this, ip))
        return;
    auto d = tableDelegate_.lock();
    auto style = d ? d->editingStyleForRow(*this, ip) : TableViewCellEditingStyle::Delete;
    if (style != TableViewCellEditingStyle::None)
        ds->commitEditingStyle(*this, style, ip);
}

void TableView::scrollToRow(const IndexPath& ip, TableViewScrollPosition position, bool animated)
{
    ensureLoaded();
    if (!validIndexPath(ip))
        return;
    Rect r = rectForRow(ip);
    Rect b = bounds();
    EdgeInsets in = contentInset();
    double top = r.y() - in.top;
    double bottom = r.maxY() - b.height() + in.bottom;
    double y = b.y();
    switch (position) {
    case TableViewScrollPosition::Top:
        y = top;
        break;
    case TableViewScrollPosition::Bottom:
        y = bottom;
        break;
    case TableViewScrollPosition::Middle:
        y = r.midY() - (b.height() - in.top - in.bottom) / 2 - in.top;
        break;
    case TableViewScrollPosition::None:
        if (r.y() < b.y() + in.top)
            y = top;
        else if (r.maxY() > b.maxY() - in.bottom)
            y = bottom;
        break;
    }
    Point min = minimumContentOffset();
    Point max = maximumContentOffset();
    y = std::clamp(y, min.y, max.y);
    if (y != b.y())
        setContentOffset({b.x(), y}, animated);
}

} // namespace ui
