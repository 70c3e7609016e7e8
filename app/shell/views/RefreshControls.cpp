/*
 * Sets the fonts of a list's pull controls and attaches them to the list. Stopping them looks the
 * controls up on the list again, so a caller needs to keep only the list.
 */
#include "app/shell/views/RefreshControls.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace RefreshControls {

void placeHeader(ui::ScrollView& list, const std::shared_ptr<kit::RefreshHeader>& header, double fontSize)
{
    const ui::Font font = ui::Font::systemFont(fontSize);
    header->stateLabel()->setFont(font);
    header->lastUpdatedTimeLabel()->setFont(font);
    kit::setRefreshHeader(list, header);
}

void placeFooter(ui::ScrollView& list, const std::shared_ptr<kit::RefreshFooter>& footer, double fontSize)
{
    footer->stateLabel()->setFont(ui::Font::systemFont(fontSize));
    kit::setRefreshFooter(list, footer);
}

void place(ui::ScrollView& list, const std::shared_ptr<kit::RefreshHeader>& header,
           const std::shared_ptr<kit::RefreshBackFooter>& footer, double fontSize)
{
    placeHeader(list, header, fontSize);
    placeFooter(list, footer, fontSize);
}

void endRefreshing(ui::ScrollView& list, bool header, bool footer)
{
    // A control the list does not have is skipped, and a false flag leaves that control as it is:
    // (list, true, false) stops the header alone.
    if (auto h = kit::refreshHeader(list); h && header)
        h->endRefreshing();
    if (auto f = kit::refreshFooter(list); f && footer)
        f->endRefreshing();
}

} // namespace RefreshControls
