/*
 * Describes the share platforms as dictionaries and turns each into a tile on a grid. init makes
 * the view and runs build once, which takes its width from the screen and leaves the total size in
 * contentSize_. items_ and itemViews_ keep the same order, so one index serves both.
 */
#include "app/shell/kit/ZTShareView.h"

#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Screen.h"

#include <cmath>

std::shared_ptr<ZTShareView> ZTShareView::init()
{
    auto view = std::make_shared<ZTShareView>();
    view->build();
    return view;
}

void ZTShareView::build()
{
    // Without this entry the other three move up one place and still start at the first column.
    if (!ZTCommonMethod::isLite())
        items_.push_back({{"name", "Twitter"}, {"image", "zt_share_twitter"}, {"sharetype", "20006"}});
    items_.push_back({{"name", "短信"}, {"image", "zt_share_sms"}, {"sharetype", "20007"}});
    items_.push_back({{"name", "邮件"}, {"image", "zt_share_email"}, {"sharetype", "20008"}});
    items_.push_back({{"name", "复制链接"}, {"image", "zt_share_link"}, {"sharetype", "20009"}});

    const double width = ui::Screen::main().applicationFrame().width();
    // The spare width is split into five equal gaps, one before each column and one after the
    // last. At a width of 320 that is (320 - 240) / 5 = 16, with tiles at x = 16, 92, 168 and 244.
    const double gap = (width - kItemWidth * kPerRow) / (kPerRow + 1);
    double itemHeight = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto item = ZTShareItem::initWithItemWidth(kItemWidth, kIconWidth);
        item->setItemDic(items_[i]);
        // std::stoi throws on text that does not start with a number, so each entry above needs a
        // numeric "sharetype".
        item->setShareType(std::stoi(items_[i]["sharetype"]));
        itemHeight = item->itemSize().height;
        const double column = static_cast<double>(i % kPerRow);
        const double row = std::floor(static_cast<double>(i / kPerRow));
        item->setFrame({gap + (gap + kItemWidth) * column, row * (itemHeight + kRowGap) + kRowGap, kItemWidth, itemHeight});
        addSubview(item);
        itemViews_.push_back(std::move(item));
    }
    // The cast comes before the division so that a part-filled row counts as a whole one: 3 tiles
    // give ceil(0.75) = 1 row, 5 would give 2.
    const double rows = std::ceil(static_cast<double>(items_.size()) / kPerRow);
    contentSize_ = {width, (itemHeight + kRowGap) * rows + kRowGap};
}
