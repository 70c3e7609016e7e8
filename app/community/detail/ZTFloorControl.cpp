/*
 * Builds a floor's action bar: a background image, a row of buttons and thin separators between
 * them. The type decides which buttons there are and where the bar starts. A touch on a button
 * goes through the bar to the one action set with addTarget, which tells the buttons apart by
 * their `managerType`.
 */
#include "app/community/detail/ZTFloorControl.h"

#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <charconv>

std::shared_ptr<managerBTN> managerBTN::managerbtn()
{
    auto button = std::make_shared<managerBTN>(ui::ButtonType::Custom);
    button->setTitleColor(ui::Color::white(138 / 255.0), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(14));
    button->setBackgroundColor(ui::Color::clear());
    return button;
}

// The table of buttons for a type. The last text of an entry is its place in the row, counted from
// 1, and it also becomes the button's `managerType`.
std::vector<ZTFloorControl::Item> ZTFloorControl::items(std::int32_t type)
{
    std::vector<Item> items{
        {"zt_home_detail_floor_collect", "", "zt_home_detail_floor_collect_s", "收藏", "1"},
        {"zt_home_detail_floor_reply", "", "", "回复", "2"},
        {"zt_home_detail_floor_award", "", "", "打赏", "3"},
    };
    // Deleting is offered for types 1 and 2; other types get three buttons.
    if (type == 1 || type == 2)
        items.push_back({"zt_home_detail_floor_delete", "", "", "删除", "4"});
    return items;
}

std::shared_ptr<ZTFloorControl> ZTFloorControl::shareFloorControl(std::int32_t type)
{
    const auto table = items(type);
    // Three buttons give a bar 203 wide and four give 267.
    const double width = static_cast<double>(table.size()) * 64 + 11;
    // Type 3 starts one button's width further right than the others.
    auto bar = std::make_shared<ZTFloorControl>(ui::Rect{type == 3 ? 64.0 : 0.0, 0, width, 30});
    bar->type_ = type;

    auto background = ui::ImageView::make(bar->bounds());
    background->setImage(ZTCommonMethod::imageNamed(kBackgroundImage).stretchable(4, 10));
    // The background is decoration and takes no touches of its own.
    background->setUserInteractionEnabled(false);
    bar->addSubview(background);

    const ui::Image line = ZTCommonMethod::imageNamed(kLineImage);
    for (std::size_t i = 0; i < table.size(); ++i) {
        auto button = managerBTN::managerbtn();
        // Buttons are 64 wide in steps of 65, leaving a gap of 1 for the separator: they start at
        // 0, 65, 130 and 195.
        button->setFrame({static_cast<double>(i) * 65, 1, 64, 30});
        for (const Item& item : table) {
            // Stays 0 if the text is not a number, which matches no place because places start at
            // 1.
            int position = 0;
            std::from_chars(item.postion.data(), item.postion.data() + item.postion.size(), position);
            // The entry is found by its place, not by its index in the table, so reordering the
            // table leaves the row unchanged.
            if (position != static_cast<int>(i) + 1)
                continue;
            button->setImage(ZTCommonMethod::imageNamed(item.normal), ui::ControlState::Normal);
            button->setImage(ZTCommonMethod::imageNamed(item.selected), ui::ControlState::Selected);
            button->setImage(ZTCommonMethod::imageNamed(item.highted), ui::ControlState::Highlighted);
            button->setTitle(std::string(item.title), ui::ControlState::Normal);
            button->managerType = position;
        }
        // The bar belongs to its owner and outlives none of its items.
        ZTFloorControl* owner = bar.get();
        // The action captures a plain pointer, because a shared one would form a cycle: the bar
        // holds the button, and the button holds the action. The bar's own action is looked up at
        // the touch, so addTarget may be called after the bar is built.
        button->addAction([owner](ui::Control& control) {
            if (auto* item = dynamic_cast<managerBTN*>(&control); item && owner->action_)
                owner->action_(*item);
        }, ui::ControlEvent::TouchUpInside);
        bar->addSubview(button);
        bar->buttons_.push_back(button);
        // No separator follows the last button; three buttons get two, at x 64 and 129.
        if (i + 1 < table.size()) {
            auto separator = ui::ImageView::make(
                {static_cast<double>(i) * 65 + 64, (30 - line.size().height) * 0.5, 1, line.size().height});
            separator->setImage(line);
            bar->addSubview(separator);
            bar->separators_.push_back(separator);
        }
    }
    return bar;
}

// There is one action for the whole bar, and a second call replaces the first.
void ZTFloorControl::addTarget(std::function<void(managerBTN&)> action) { action_ = std::move(action); }

void ZTFloorControl::setSelectedForManagerType(std::int32_t, bool isSelected)
{
    for (const auto& button : buttons_)
        button->setSelected(isSelected);
}
