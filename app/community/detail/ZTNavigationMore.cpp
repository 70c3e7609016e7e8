/*
 * Lays out a drop-down menu from one static table and lets callers find and switch its rows by
 * action type. navigationmore makes the view and then runs build, which fills rows_; addTarget,
 * setSelectedForMoreType and row walk that list, so they have an effect only on a built menu. Each
 * row carries its table position as its type, which lets a shared handler tell the actions apart.
 */
#include "app/community/detail/ZTNavigationMore.h"

#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/categories/UIImage+Resize.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <string>

std::shared_ptr<navigationmoreBTN> navigationmoreBTN::navigationmorebtn()
{
    auto button = std::make_shared<navigationmoreBTN>();
    button->setTitleColor(ZTCommonMethod::hexColor(kTitleColor, 1), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(kTitleFontSize));
    // The base class never shows its highlight; kept for the look it would have.
    button->setBackgroundImage(RWColor::imageWithColor(ZTCommonMethod::hexColor(kHighlightColor, 1)),
                               ui::ControlState::Highlighted);
    button->setBackgroundColor(ui::Color::clear());
    button->setTitleEdgeInsets({});
    button->setImageEdgeInsets({0, kImageLeftInset, 0, 0});
    return button;
}

const std::vector<ZTNavigationMore::Item>& ZTNavigationMore::items()
{
    // Positions must stay consecutive from 2, because build places a row by its position but sizes
    // the panel by the number of entries. A gap would push the last row below the panel.
    static const std::vector<Item> table{
        {"zt_navigation_manager_hot", "zt_navigation_manager_hot_s", "热帖", kHot},
        {"zt_navigation_manager_sort", "zt_navigation_manager_resort", kReverseTitle, kOrder},
        {"zt_navigation_manager_jump", "", "跳转", kJump},
        {"zt_navigation_manager_report", "", "举报", kReport},
    };
    return table;
}

std::shared_ptr<ZTNavigationMore> ZTNavigationMore::navigationmore()
{
    auto menu = std::make_shared<ZTNavigationMore>();
    menu->build();
    return menu;
}

void ZTNavigationMore::build()
{
    const ui::Rect app = ui::Screen::main().applicationFrame();
    const double W = app.width();
    const double H = app.height();
    setFrame({0, 0, W, H});
    setBackgroundColor(ui::Color::clear());

    // Its width follows the screen's height, its rows the screen's width.
    const double width = H * 130 / 640;
    // For a frame 360 wide and 640 high the panel is 130 wide with rows of 40, so it sits at x
    // 220, y 30 and is 160 high.
    const double rowHeight = W * 40 / 360;
    const auto& table = items();
    backgroundView_ = ui::ImageView::make(
        {W - width - 10, 30, width, static_cast<double>(table.size()) * rowHeight});
    backgroundView_->setAlpha(kBackgroundAlpha);
    // The panel is only a backdrop: the rows are its siblings, added after it, so they lie above
    // it and its alpha does not fade them.
    backgroundView_->setUserInteractionEnabled(false);
    backgroundView_->setImage(UIImageResize::resizeImageWithInsetEdge(ZTCommonMethod::imageNamed(kBackgroundImage),
                                                                       ui::EdgeInsets::all(10)));
    addSubview(backgroundView_);

    const ui::Point origin = backgroundView_->frame().origin;
    // Positions run from 2: the row of position p is the (p - 2)th.
    for (const Item& item : table) {
        // With rows of 40, position 2 starts at y 30 and position 5 at y 150. The panel's origin
        // is added because the rows are placed in the menu's coordinates, not the panel's.
        const double i = item.position - 2;
        auto row = navigationmoreBTN::navigationmorebtn();
        row->setFrame({origin.x, origin.y + i * rowHeight, width, rowHeight});
        row->setImage(ZTCommonMethod::imageNamed(item.normal), ui::ControlState::Normal);
        row->setImage(ZTCommonMethod::imageNamed(item.selected), ui::ControlState::Selected);
        row->setTitle(std::string(item.title), ui::ControlState::Normal);
        row->setMoreType(item.position);
        row->setIdentifier("moreRow" + std::to_string(item.position));
        addSubview(row);
        rows_.push_back(std::move(row));
    }
}

void ZTNavigationMore::setSelectedForMoreType(int type, bool select)
{
    for (const auto& row : rows_) {
        if (row->moreType() != type)
            continue;
        row->setSelected(select);
        if (type == kOrder)
            row->setTitle(std::string(select ? kNormalTitle : kReverseTitle), ui::ControlState::Normal);
    }
}

// Gives null when no row has that type, so the result needs a check before use.
std::shared_ptr<navigationmoreBTN> ZTNavigationMore::row(int type) const
{
    for (const auto& candidate : rows_)
        if (candidate->moreType() == type)
            return candidate;
    return nullptr;
}
