#pragma once

// The pull-down and pull-up pair most paged lists carry: a header whose
// state and last-updated texts, and a footer (revealed past the last row)
// whose state text, are in one small system font.

#include "platform/kit/Refresh.h"
#include "platform/ui/ScrollView.h"

#include <memory>

namespace RefreshControls {

// Gives the pull-down its font and puts it on the list.
void placeHeader(ui::ScrollView& list, const std::shared_ptr<kit::RefreshHeader>& header, double fontSize);

// The pull-down alone; the target is held weakly.
template <class T>
void addHeader(ui::ScrollView& list, const std::shared_ptr<T>& target, void (T::*refresh)(), double fontSize)
{
    auto header = std::make_shared<kit::RefreshHeader>();
    header->setRefreshingTarget(target, refresh);
    placeHeader(list, header, fontSize);
}

// Gives the pull-up (either kind) its font and puts it on the list.
void placeFooter(ui::ScrollView& list, const std::shared_ptr<kit::RefreshFooter>& footer, double fontSize);

// Gives the controls their font and puts them on the list.
void place(ui::ScrollView& list, const std::shared_ptr<kit::RefreshHeader>& header,
           const std::shared_ptr<kit::RefreshBackFooter>& footer, double fontSize);

// Puts both controls on the list; the target is held weakly.
template <class T>
void add(ui::ScrollView& list, const std::shared_ptr<T>& target, void (T::*refresh)(), void (T::*loadMore)(),
         double fontSize)
{
    auto header = std::make_shared<kit::RefreshHeader>();
    header->setRefreshingTarget(target, refresh);
    auto footer = std::make_shared<kit::RefreshBackFooter>();
    footer->setRefreshingTarget(target, loadMore);
    place(list, header, footer, fontSize);
}

// Stops the list's header and footer where they are refreshing.
void endRefreshing(ui::ScrollView& list, bool header = true, bool footer = true);

} // namespace RefreshControls
