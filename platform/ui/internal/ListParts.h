#pragma once

// Parts that tables and collection views share: queues of views waiting for
// reuse, and the cells in view with the selection. For platform/ui itself.

#include "platform/ui/IndexPath.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace ui::detail {

// Views waiting for reuse, by key, and the factories that make new ones.
template <class Key, class V, class Factory>
class ReuseQueue {
public:
    explicit ReuseQueue(std::size_t limit) : limit_(limit) {}

    void registerFactory(const Key& key, Factory factory) { factories_[key] = std::move(factory); }

    // A waiting view made ready again, else a new one from the key's factory, else none.
    template <class... Args>
    std::shared_ptr<V> dequeue(const Key& key, Args&&... args)
    {
        auto& pool = pools_[key];
        if (!pool.empty()) {
            auto view = pool.back();
            pool.pop_back();
            view->prepareForReuse();
            return view;
        }
        if (auto it = factories_.find(key); it != factories_.end() && it->second)
            return it->second(std::forward<Args>(args)...);
        return nullptr;
    }

    // Keeps the view for a later dequeue: once, and no more than the limit a key.
    void enqueue(const Key& key, const std::shared_ptr<V>& view)
    {
        auto& pool = pools_[key];
        if (pool.size() < limit_ && std::find(pool.begin(), pool.end(), view) == pool.end())
            pool.push_back(view);
    }

private:
    std::size_t limit_;
    std::map<Key, Factory> factories_;
    std::map<Key, std::vector<std::shared_ptr<V>>> pools_;
};

// The cells in view by index path, the selected index paths, and the item a
// touch began on. Cells are told their selection as it changes.
template <class Cell>
class ShownCells {
public:
    using CellPtr = std::shared_ptr<Cell>;

    std::map<IndexPath, CellPtr> visible;
    std::set<IndexPath> selected;
    std::optional<IndexPath> touched;

    CellPtr cellAt(const IndexPath& ip) const
    {
        auto it = visible.find(ip);
        return it == visible.end() ? nullptr : it->second;
    }

    std::vector<CellPtr> cells() const
    {
        std::vector<CellPtr> out;
        for (auto& [ip, cell] : visible)
            out.push_back(cell);
        return out;
    }

    std::vector<IndexPath> indexPaths() const
    {
        std::vector<IndexPath> out;
        for (auto& [ip, cell] : visible)
            out.push_back(ip);
        return out;
    }

    std::optional<IndexPath> indexPathOf(const Cell& cell) const
    {
        for (auto& [ip, c] : visible)
            if (c.get() == &cell)
                return ip;
        return std::nullopt;
    }

    // The map is emptied before the first recycle(ip, cell), so that
    // callbacks made while recycling see no stale cells.
    template <class Recycle>
    void dropAll(Recycle&& recycle)
    {
        auto old = std::move(visible);
        visible.clear();
        for (auto& [ip, cell] : old)
            recycle(ip, cell);
    }

    template <class Recycle>
    void drop(const IndexPath& ip, Recycle&& recycle)
    {
        if (auto it = visible.find(ip); it != visible.end()) {
            auto cell = it->second;
            visible.erase(it);
            recycle(ip, cell);
        }
    }

    // Drops the cells of items no longer wanted; each leaves the map before it is recycled.
    template <class Wanted, class Recycle>
    void dropUnwanted(Wanted&& wanted, Recycle&& recycle)
    {
        for (auto it = visible.begin(); it != visible.end();) {
            if (!wanted(it->first)) {
                auto ip = it->first;
                auto cell = it->second;
                it = visible.erase(it);
                recycle(ip, cell);
            } else {
                ++it;
            }
        }
    }

    // Moves a cell already in view to its item's new frame.
    bool reframe(const IndexPath& ip, const Rect& frame)
    {
        auto it = visible.find(ip);
        if (it == visible.end())
            return false;
        it->second->setFrame(frame);
        return true;
    }

    // Shows a newly configured cell: its frame, `prepare(cell)`, its selection, into `host`.
    template <class Prepare>
    void place(View& host, const IndexPath& ip, const CellPtr& cell, const Rect& frame, Prepare&& prepare)
    {
        visible[ip] = cell;
        cell->setFrame(frame);
        prepare(*cell);
        cell->setSelected(selected.count(ip) > 0);
        if (cell->superviewPointer() != &host)
            host.addSubview(cell);
    }

    void markSelected(const IndexPath& ip)
    {
        selected.insert(ip);
        if (auto cell = cellAt(ip))
            cell->setSelected(true);
    }

    // False when the item was not selected.
    bool unmarkSelected(const IndexPath& ip)
    {
        if (!selected.erase(ip))
            return false;
        if (auto cell = cellAt(ip))
            cell->setSelected(false);
        return true;
    }

    // A tap counts only where the touch ended on the item it began on.
    std::optional<IndexPath> touchBegan(const Cell& cell)
    {
        touched = indexPathOf(cell);
        return touched;
    }

    // The item tapped, or none; the cell's highlight goes either way.
    std::optional<IndexPath> touchEnded(Cell& cell)
    {
        auto ip = indexPathOf(cell);
        bool same = ip && touched == ip;
        touched.reset();
        cell.setHighlighted(false);
        return same ? ip : std::nullopt;
    }

    void touchCancelled(Cell& cell)
    {
        cell.setHighlighted(false);
        touched.reset();
    }
};

// Puts `view` at the back of a list as its background, in place of `slot`.
inline void setListBackground(View& list, std::shared_ptr<View>& slot, std::shared_ptr<View> view)
{
    if (slot && slot->superviewPointer() == &list)
        slot->removeFromSuperview();
    slot = std::move(view);
    if (slot) {
        list.insertSubview(slot, 0);
        slot->setFrame(list.bounds());
    }
}

} // namespace ui::detail
