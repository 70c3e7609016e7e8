/*
 * Splits the strip's width into equal cells, one for each of four fixed names, and fills them with
 * counters from an account. The name is the key between the two halves: it is stored on the cell
 * when the cell is built, and setAccount later reads it back to look up the number. A tap goes
 * from the cell's recognizer to tapMethod, which keeps the cell's tag, its index in the name list.
 */
#include "app/messages/member/ZTUserStatView.h"

#include "app/messages/member/NumberLabel.h"
#include "app/service/entity/ZTAccountEntity.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

ZTUserStatView::ZTUserStatView() : ZTUserStatView(ui::Rect{}) {}

ZTUserStatView::ZTUserStatView(const ui::Rect& frame) : ui::View(frame), statLists_{"话题", "回复", "关注", "粉丝"} {}

std::shared_ptr<ZTUserStatView> ZTUserStatView::make(const ui::Rect& frame)
{
    return std::make_shared<ZTUserStatView>(frame);
}

void ZTUserStatView::createContent()
{
    setBackgroundColor(ui::Color::white());
    const auto n = static_cast<float>(statLists_.size());
    const double w = bounds().width(), h = bounds().height();
    // The n cells and the n - 1 one-point gaps together fill the width. At w = 360 and n = 4 a
    // cell is 357 / 4 = 89.25 wide, the cells start at 0, 90.25, 180.5 and 270.75, and the last
    // ends at 360.
    const double m = static_cast<float>((w - n + 1) / n);
    const double separator = ui::Screen::main().applicationFrame().width() * 20 / 360;
    const ui::Image line = ui::Image::withColor(ZTCommonMethod::hexColor(kSeparatorColor, 1));
    auto self = sharedAs<ZTUserStatView>();
    for (std::size_t i = 0; i < statLists_.size(); ++i) {
        const double x = static_cast<double>(i) * (m + 1);
        auto separatorView = ui::ImageView::make(line);
        // Each line sits in the point just before its cell, so the one for i = 0 lands at x = -1,
        // outside the strip's bounds.
        separatorView->setFrame({x - 1, (h - separator) / 2, 1, separator});
        addSubview(separatorView);
        auto cell = NumberLabel::make({x, 0, m, h});
        cell->setName(statLists_[i]);
        cell->setTag(static_cast<int>(i));
        auto tap = std::make_shared<ui::TapGestureRecognizer>();
        tap->addTarget(self, &ZTUserStatView::tapMethod);
        cell->addGestureRecognizer(tap);
        addSubview(cell);
    }
    isContentShow_ = true;
}

int ZTUserStatView::number(const ZTAccountEntity* account, const std::string& name)
{
    // A null account and an account without its stat both count as 0.
    const ZTUserStatEntity* stat = account ? account->stat.get() : nullptr;
    if (!stat)
        return 0;
    if (name == "话题")
        return stat->created_topic_count;
    if (name == "回复")
        return stat->user_post_count;
    if (name == "关注")
        return stat->following_count;
    if (name == "粉丝")
        return stat->follower_count;
    return 0;
}

void ZTUserStatView::setAccount(const std::shared_ptr<ZTAccountEntity>& account)
{
    account_ = account;
    // The layout is taken from the bounds at this moment, so the frame has to be set before the
    // first account arrives.
    if (!isContentShow_)
        createContent();
    // The separators are subviews too; the cast skips them, as they are not NumberLabel.
    for (const auto& view : subviews())
        if (auto cell = std::dynamic_pointer_cast<NumberLabel>(view))
            cell->setNumber(number(account.get(), cell->name()));
}

void ZTUserStatView::tapMethod(ui::TapGestureRecognizer& recognizer)
{
    if (auto view = recognizer.view())
        tappedTag_ = view->tag();
}
